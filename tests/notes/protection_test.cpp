/*
 * Tests turning note protection on, off, and changing its password. Each test first stores kNotes
 * through storeNotes, either as plain hex or enciphered under a password, then queues typed
 * answers on m_prompt and runs one conversion. The checks then read back the stored notes, the
 * UsePass setting, the kept password, the progress reports and the messages shown. The cases cover
 * successful conversions, refused, wrong or cancelled passwords that leave the profile byte for
 * byte, notes that do not decipher, plain notes left over under protection, and a profile whose
 * lock cannot be taken.
 */
#include "notes/protection.h"

#include "notes/cipher.h"
#include "notesfixture.h"
#include "support/tempfolder.h"

#include <map>
#include <string>
#include <vector>

namespace tamcal::test {
namespace {

using Protection = NotesFixture;

// Builds the expected enciphered value by putting the password in front of the note and
// enciphering under the same password. For example, "old" and "last" become CryptText("oldlast",
// "old").
std::string enciphered(const std::string &password, const std::string &note)
{
    return CryptText(password + note, password);
}

// Three notes keyed by month, day, year and a trailing T, so 03142004T is shown as 3/14/2004 in
// messages. Every progress report must therefore give a total of 3. One note holds a CRLF line
// break.
const std::map<std::string, std::string> kNotes{
    {"01022004T", "first\r\nline"}, {"07042004T", "fourth of July"}, {"12312009T", "last"}};

// Stores kNotes in the plain form, or enciphered under `password`, with protection to match.
void storeNotes(const std::string &password)
{
    // An empty password selects the plain form, which is the note in hex.
    for (const auto &[key, note] : kNotes)
        ASSERT_TRUE(WriteIni("Days", key,
                             password.empty() ? HexCode(note, false) : enciphered(password, note),
                             AppSettings.IniPath));
    ASSERT_TRUE(
        WriteIni("Main", "UsePass", password.empty() ? "False" : "True", AppSettings.IniPath));
    // Keeps the in-memory setting in step with the UsePass value just written to the profile.
    AppSettings.UsePass = !password.empty();
}

struct ConversionCase
{
    const char *name;
    std::string before; // the notes' password, empty for the plain form
    // The answers to the password prompts, taken in order; std::nullopt answers a prompt with
    // Cancel.
    std::vector<std::optional<std::string>> typed;
    std::string after;
    bool (*convert)(UserPrompt &, const ConversionProgress &);
};

TEST_F(Protection, EveryNoteTakesTheNewFormAndTheKeptPasswordFollows)
{
    // Turning protection on types the new password twice. Turning it off types the old one once.
    // Changing it types the old one, then the new one twice.
    const std::vector<ConversionCase> cases{
        {"on", "", {"new", "new"}, "new", turnProtectionOn},
        {"off", "old", {"old"}, "", turnProtectionOff},
        {"change", "old", {"old", "new", "new"}, "new", changePassword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        chooseOlderForm();
        storeNotes(c.before);
        ASSERT_TRUE(WriteIni("Main", "ping", HexCode(c.before, false), AppSettings.IniPath));
        m_keeper.kept[AppSettings.IniPath] = c.before;
        m_prompt.passwords = {c.typed.begin(), c.typed.end()};
        std::vector<std::size_t> progress;
        // Every report must give the total of 3, and the last one must have done equal to 3.
        EXPECT_TRUE(c.convert(m_prompt, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, kNotes.size());
            progress.push_back(done);
        }));
        EXPECT_TRUE(m_prompt.messages.empty());
        for (const auto &[key, note] : kNotes)
            EXPECT_EQ(stored("Days", key),
                      c.after.empty() ? HexCode(note, false) : enciphered(c.after, note))
                << key;
        EXPECT_EQ(stored("Main", "UsePass"), c.after.empty() ? "False" : "True");
        EXPECT_EQ(stored("Main", "ping"), "<absent>") << "a kept password leaves the profile";
        EXPECT_EQ(m_keeper.keptPassword(AppSettings.IniPath),
                  c.after.empty() ? std::nullopt : std::optional(c.after));
        EXPECT_EQ(AppSettings.UsePass, !c.after.empty());
        if (!c.after.empty()) {
            EXPECT_EQ(CurrentPassword, c.after);
        }
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), kNotes.size());
    }
}

TEST_F(Protection, NoSavedPasswordIsAddedByAConversion)
{
    storeNotes("");
    // No ping entry is written beforehand, and none may appear after the conversion.
    m_prompt.passwords = {"new", "new"};
    ASSERT_TRUE(turnProtectionOn(m_prompt));
    EXPECT_EQ(stored("Main", "ping"), "<absent>");
}

TEST_F(Protection, NewPasswordMustBeTypedTwiceAlikeAndNotBeginWith737)
{
    chooseOlderForm();
    storeNotes("");
    // "7371" is refused for beginning with 737, and "first"/"frist" are refused as different. Only
    // the third attempt, "second" typed twice, is taken, which gives exactly two messages in this
    // order.
    m_prompt.passwords = {"7371", "first", "frist", "second", "second"};
    ASSERT_TRUE(turnProtectionOn(m_prompt));
    ASSERT_EQ(m_prompt.messages.size(), 2u);
    EXPECT_EQ(m_prompt.messages[0].title, "Password Refused");
    EXPECT_EQ(m_prompt.messages[1].title, "Passwords Differ");
    EXPECT_EQ(stored("Days", "07042004T"), enciphered("second", "fourth of July"));
}

TEST_F(Protection, WrongOrCancelledPasswordLeavesTheProfileByteForByte)
{
    struct Case
    {
        const char *name;
        std::vector<std::optional<std::string>> typed;
        bool (*convert)(UserPrompt &, const ConversionProgress &);
        std::size_t messages;
    };
    // A wrong password shows one message, while cancelling at any prompt shows none. In every case
    // the conversion reports false.
    const std::vector<Case> cases{
        {"off, wrong password", {"Old"}, turnProtectionOff, 1},
        {"off, cancelled", {std::nullopt}, turnProtectionOff, 0},
        {"change, wrong old password", {"olds"}, changePassword, 1},
        {"change, new one cancelled", {"old", std::nullopt}, changePassword, 0},
        {"change, confirmation cancelled", {"old", "new", std::nullopt}, changePassword, 0},
    };
    storeNotes("old");
    // Read once: since no case may write, every case is compared against the same bytes.
    const std::string before = readBytes(AppSettings.IniPath);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the messages and queued answers left by the previous case.
        m_prompt = {};
        m_prompt.passwords = {c.typed.begin(), c.typed.end()};
        EXPECT_FALSE(c.convert(m_prompt, {}));
        ASSERT_EQ(m_prompt.messages.size(), c.messages);
        if (c.messages)
            expectMessage(m_prompt.messages[0], kPasswordIncorrect);
        EXPECT_EQ(readBytes(AppSettings.IniPath), before);
        EXPECT_TRUE(AppSettings.UsePass);
    }
}

// A profile with notes under two passwords, as an old hand edit may leave it.
TEST_F(Protection, NotesThatDoNotOpenStayAsTheyWereAndAreNamed)
{
    chooseOlderForm();
    storeNotes("old");
    const std::string stray = enciphered("other", "kept");
    // This note is enciphered under "other", so "old" cannot open it. The empty note after it is
    // kept as it is and is not named in the message.
    ASSERT_TRUE(WriteIni("Days", "03142004T", stray, AppSettings.IniPath));
    ASSERT_TRUE(WriteIni("Days", "03152004T", "", AppSettings.IniPath));
    m_prompt.passwords = {"old"};
    ASSERT_TRUE(turnProtectionOff(m_prompt));
    ASSERT_EQ(m_prompt.messages.size(), 1u);
    // The message counts only the stray note and names it by its date; the last field is a message
    // count of 1.
    expectMessage(m_prompt.messages[0],
                  {"1 note could not be deciphered with this password and stayed as they "
                   "were: 3/14/2004.",
                   "Notes Left As They Were", MsgButtons::Ok, MsgIcon::Exclamation, 1});
    EXPECT_EQ(stored("Days", "03142004T"), stray);
    EXPECT_EQ(stored("Days", "03152004T"), "");
    // The notes that did open still take the plain form.
    EXPECT_EQ(stored("Days", "07042004T"), HexCode("fourth of July", false));
}

TEST_F(Protection, APlainNoteLeftOverUnderProtectionIsEnciphered)
{
    chooseOlderForm();
    storeNotes("old");
    // A hex note left in a protected profile is enciphered under the new password instead of being
    // skipped.
    ASSERT_TRUE(WriteIni("Days", "03142004T", HexCode("plain", false), AppSettings.IniPath));
    m_prompt.passwords = {"old", "new", "new"};
    ASSERT_TRUE(changePassword(m_prompt));
    EXPECT_EQ(stored("Days", "03142004T"), enciphered("new", "plain"));
}

TEST_F(Protection, AProfileThatCannotBeReplacedIsReportedAndKept)
{
    storeNotes("");
    const std::string before = readBytes(AppSettings.IniPath);
    // A folder where the lock file belongs: the lock cannot be taken.
    std::filesystem::remove(AppSettings.IniPath + ".lock");
    std::filesystem::create_directory(AppSettings.IniPath + ".lock");
    m_prompt.passwords = {"new", "new"};
    // The conversion fails before anything is written: the profile bytes and UsePass both stay as
    // they were.
    EXPECT_FALSE(turnProtectionOn(m_prompt));
    ASSERT_EQ(m_prompt.messages.size(), 1u);
    EXPECT_EQ(m_prompt.messages[0].title, "Not Saved!");
    EXPECT_NE(m_prompt.messages[0].text.find("the profile is as it was"), std::string::npos);
    EXPECT_EQ(readBytes(AppSettings.IniPath), before);
    EXPECT_FALSE(AppSettings.UsePass);
}

} // namespace
} // namespace tamcal::test

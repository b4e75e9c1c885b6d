/*
 * Tests how DecryptNote and EncryptNote use the run's password: when the dialog appears and which
 * password each request starts from, when "Password is Incorrect" and the offer to save the
 * password appear, and when a password may encipher. A password enciphers only after it opens a
 * stored note, or after it is typed twice on a profile with none. passwordRequests records the
 * password known at each request. startRun resets the shared CurrentPassword, AskSavePassword and
 * settings for each case. chooseOlderForm makes the stored values computable with protectedValue.
 */
#include "notes/password.h"

#include "notes/cipher.h"
#include "notes/daynotes.h"
#include "notesfixture.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace tamcal::test {
namespace {

using PasswordSession = NotesFixture;

// Builds the older stored form directly: the password followed by the note, passed through
// CryptText under the password.
std::string protectedValue(const std::string &password, const std::string &note)
{
    return CryptText(password + note, password);
}

// A cancelled dialog leaves the known password as it was, so the second request also starts from
// it.
TEST_F(PasswordSession, AskPasswordKeepsThePasswordWhenCancelled)
{
    CurrentPassword = "old";
    m_prompt.passwords = {std::nullopt, "new"};
    AskPassword(m_prompt);
    EXPECT_EQ(CurrentPassword, "old");
    AskPassword(m_prompt);
    EXPECT_EQ(CurrentPassword, "new");
    EXPECT_EQ(m_prompt.passwordRequests, (std::vector<std::string>{"old", "old"}));
}

TEST_F(PasswordSession, KnownPasswordDeciphersWithoutAsking)
{
    CurrentPassword = "Pass";
    EXPECT_EQ(DecryptNote(protectedValue("Pass", "line\r\nnext"), m_prompt), "line\r\nnext");
    EXPECT_TRUE(m_prompt.passwordRequests.empty());
    EXPECT_TRUE(m_prompt.messages.empty());
}

// The first password typed is right, so no offer to save it is made and the offer stays open for
// the run.
TEST_F(PasswordSession, FirstPasswordRightDeciphersWithoutOffer)
{
    m_prompt.passwords = {"Pass"};
    EXPECT_EQ(DecryptNote(protectedValue("Pass", "note"), m_prompt), "note");
    EXPECT_EQ(m_prompt.passwordRequests, std::vector<std::string>{""});
    EXPECT_TRUE(m_prompt.messages.empty());
    EXPECT_TRUE(AskSavePassword);
}

TEST_F(PasswordSession, CancelledFirstPromptReturnsEmptyWithoutMessage)
{
    EXPECT_EQ(DecryptNote(protectedValue("Pass", "note"), m_prompt), "");
    EXPECT_EQ(m_prompt.passwordRequests.size(), 1u);
    EXPECT_TRUE(m_prompt.messages.empty());
    EXPECT_EQ(CurrentPassword, "");
}

TEST_F(PasswordSession, EmptyStoredValueAsksNothing)
{
    EXPECT_EQ(DecryptNote("", m_prompt), "");
    EXPECT_TRUE(m_prompt.passwordRequests.empty());
}

// A wrong known password followed by a right typed one opens the note and brings the offer. Yes
// keeps the password in the secret store under the profile's path, and No keeps nothing.
TEST_F(PasswordSession, WrongThenRightOffersToSaveOncePerRun)
{
    struct Case
    {
        const char *name;
        MsgAnswer answer;
        std::map<std::string, std::string> kept;
    };
    const std::vector<Case> cases = {
        {"yes keeps it in the secret store", MsgAnswer::Yes, {{AppSettings.IniPath, "Pass"}}},
        {"no keeps nothing", MsgAnswer::No, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        CurrentPassword = "wrong";
        m_prompt.passwords = {"Pass", "Pass"};
        m_prompt.answers = {c.answer};
        EXPECT_EQ(DecryptNote(protectedValue("Pass", "note"), m_prompt), "note");
        ASSERT_EQ(m_prompt.messages.size(), 1u);
        expectMessage(m_prompt.messages[0], kSavePasswordOffer);
        EXPECT_EQ(m_prompt.passwordRequests, std::vector<std::string>{"wrong"});
        EXPECT_FALSE(AskSavePassword);
        EXPECT_EQ(m_keeper.kept, c.kept);
        // The password is never written to the profile's ping key.
        EXPECT_EQ(stored("Main", "ping"), "<absent>") << "never in the profile";

        // The same sequence again still asks once, but AskSavePassword is now false, so no second
        // offer appears.
        CurrentPassword = "wrong";
        m_prompt.passwordRequests.clear();
        EXPECT_EQ(DecryptNote(protectedValue("Pass", "again"), m_prompt), "again");
        EXPECT_EQ(m_prompt.passwordRequests, std::vector<std::string>{"wrong"});
        EXPECT_EQ(m_prompt.messages.size(), 1u) << "the offer comes once per run";
    }
}

// With no password known, the first typed one fails and the second request starts from it. After
// the second failure the note stays empty, one message is shown, and the last password typed is
// kept. If the second dialog is cancelled, the first one is kept. Letter case counts.
TEST_F(PasswordSession, WrongTwiceSaysIncorrectAndKeepsTheFailedPassword)
{
    struct Case
    {
        const char *name;
        std::optional<std::string> second;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"second password wrong too", "alsoWrong", "alsoWrong"},
        {"second prompt cancelled", std::nullopt, "wrong"},
        {"letter case differs", "pass", "pass"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        m_prompt.passwords = {"wrong", c.second};
        EXPECT_EQ(DecryptNote(protectedValue("Pass", "note"), m_prompt), "");
        ASSERT_EQ(m_prompt.messages.size(), 1u);
        expectMessage(m_prompt.messages[0], kPasswordIncorrect);
        EXPECT_EQ(m_prompt.passwordRequests, (std::vector<std::string>{"", "wrong"}));
        EXPECT_EQ(CurrentPassword, c.kept);
    }
}

// The person asked for a setting to be kept; when the profile cannot take it they
// are told why, after the question that asked for it.
TEST_F(PasswordSession, SettingsThatCannotBeKeptAreTold)
{
    // The profile sits in a folder that does not exist, so every write to it fails.
    AppSettings.IniPath = AppSettings.AppFolder + "gone/tamcal.ini";
    const std::string cause = "\r\n\r\nThe profile " + AppSettings.IniPath +
                              " could not be written (locking it through " + AppSettings.IniPath +
                              ".lock): No such file or directory.";
    // The offer's Yes goes to the secret store, not the profile, so no failure is reported at that
    // point.
    CurrentPassword = "wrong";
    m_prompt.passwords = {"Pass"};
    m_prompt.answers = {MsgAnswer::Yes};
    EXPECT_EQ(DecryptNote(protectedValue("Pass", "note"), m_prompt), "note");
    // The password is now cleared and the store emptied. With no typed answer queued, the save
    // finds no password and kNotSaved appears. Yes turns protection off in memory, but writing
    // that to the profile fails, so a third message names the cause.
    AppSettings.UsePass = true;
    CurrentPassword.clear();
    m_keeper.kept.clear();
    m_prompt.answers = {MsgAnswer::Yes};
    EXPECT_EQ(EncryptNote("note", m_prompt), std::nullopt);
    EXPECT_FALSE(AppSettings.UsePass);
    expectMessages(
        {kSavePasswordOffer,
         kNotSaved,
         {"Password protection is off for now, but the profile still says it is on." + cause,
          "Not Saved!", MsgButtons::Ok, MsgIcon::Exclamation, 1}});
}

// A value without the cipher marker would be enciphered by the check, and its result,
// which starts with "737", would pass for a password that is a prefix of the marker.
TEST_F(PasswordSession, PlainHexValueFailsTheCheckForEveryPassword)
{
    // The passwords include prefixes of the cipher marker, and none of them opens the unprotected
    // value.
    for (const std::string password : {"7", "73", "737", "Pass"}) {
        SCOPED_TRACE(password);
        CurrentPassword = password;
        m_prompt = {};
        EXPECT_EQ(DecryptNote(HexCode("note", false), m_prompt), "");
        ASSERT_EQ(m_prompt.messages.size(), 1u);
        expectMessage(m_prompt.messages[0], kPasswordIncorrect);
    }
}

TEST_F(PasswordSession, SavedPasswordIsUsedForSavingButNotForReading)
{
    chooseOlderForm();
    // The ping key holds the saved password, hex-coded. With no protected note to check it
    // against, EncryptNote takes it without asking.
    ASSERT_TRUE(WriteIni("Main", "ping", HexCode("Pass", false), AppSettings.IniPath));
    const auto value = EncryptNote("note", m_prompt);
    EXPECT_EQ(value, protectedValue("Pass", "note"));
    EXPECT_EQ(CurrentPassword, "Pass");
    EXPECT_TRUE(m_prompt.passwordRequests.empty());

    // Reading does not use the saved password: with the known one cleared, the note is only opened
    // after a dialog.
    CurrentPassword.clear();
    m_prompt.passwords = {"Pass"};
    EXPECT_EQ(DecryptNote(*value, m_prompt), "note");
    EXPECT_EQ(m_prompt.passwordRequests.size(), 1u);
}

TEST_F(PasswordSession, EncipheredFormHoldsPasswordAndNote)
{
    chooseOlderForm();
    CurrentPassword = "Pass";
    const std::string note = "two\r\nlines \xE9";
    const auto value = EncryptNote(note, m_prompt);
    ASSERT_TRUE(value);
    // The older form holds three marker characters plus two characters for each byte of password
    // and note: a 4-byte password and an 8-byte note give 3 + 2 × 12 = 27.
    EXPECT_EQ(value->size(), 3 + 2 * (CurrentPassword.size() + note.size()));
    EXPECT_EQ(CryptText(*value, "Pass"), "Pass" + note);
    EXPECT_TRUE(m_prompt.messages.empty());
}

TEST_F(PasswordSession, EmptyNoteIsNotEncipheredAndAsksNothing)
{
    EXPECT_EQ(EncryptNote("", m_prompt), std::nullopt);
    EXPECT_TRUE(m_prompt.passwordRequests.empty());
    EXPECT_TRUE(m_prompt.messages.empty());
}

// With nothing stored to check it against, the first password of a profile is
// typed twice; one slip would otherwise lock every note saved under it.
TEST_F(PasswordSession, FirstPasswordOfAProfileIsTypedTwice)
{
    // Shown when the confirmation differs from the typed password. Nothing is saved, and the
    // person types both again.
    const Message differ{"The two passwords are not the same, so nothing was stored.\r\n\r\n"
                         "Type the new password again, then once more to confirm it.",
                         "Passwords Differ", MsgButtons::Ok, MsgIcon::Exclamation, 1};
    struct Case
    {
        const char *name;
        std::deque<std::optional<std::string>> passwords; // typed, confirmed, ...
        std::optional<std::string> value;
        std::vector<Message> messages;
        int confirmations;
    };
    const std::vector<Case> cases = {
        {"the same twice", {"Pass", "Pass"}, protectedValue("Pass", "note"), {}, 1},
        {"a slip, then the same twice",
         {"Pass", "Pas", "Pass", "Pass"},
         protectedValue("Pass", "note"),
         {differ},
         2},
        {"confirmation cancelled", {"Pass"}, std::nullopt, {kNotSaved}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        chooseOlderForm();
        m_prompt.passwords = c.passwords;
        // Answers are queued for the messages that may appear. kNotSaved is declined, so
        // protection stays on.
        m_prompt.answers = {MsgAnswer::Ok, MsgAnswer::No};
        EXPECT_EQ(EncryptNote("note", m_prompt), c.value);
        expectMessages(c.messages);
        // A slip costs one more confirmation: four passwords typed give two confirmations.
        EXPECT_EQ(m_prompt.confirmations, c.confirmations);
    }
}

// A password that has not opened a stored note is checked against one before it
// enciphers anything: a typo must never become the password of new notes.
TEST_F(PasswordSession, TypedPasswordMustOpenAStoredNoteBeforeItEnciphers)
{
    struct Case
    {
        const char *name;
        std::deque<std::optional<std::string>> passwords;
        std::optional<std::string> value;
        std::vector<Message> messages;
        std::vector<std::string> requests;
    };
    // The stored note under the right password checks the typed one, so no confirmation is asked.
    // Two wrong passwords end with only "Password is Incorrect". Cancelling after a wrong one adds
    // kNotSaved.
    const std::vector<Case> cases = {
        {"right at once", {"hunter2"}, protectedValue("hunter2", "note"), {}, {""}},
        {"wrong, then right",
         {"hunter", "hunter2"},
         protectedValue("hunter2", "note"),
         {kPasswordIncorrect},
         {"", "hunter"}},
        {"wrong twice", {"hunter", "hunter3"}, std::nullopt, {kPasswordIncorrect}, {"", "hunter"}},
        {"wrong, then cancelled",
         {"hunter"},
         std::nullopt,
         {kPasswordIncorrect, kNotSaved},
         {"", "hunter"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        chooseOlderForm();
        AppSettings.UsePass = true;
        ASSERT_TRUE(
            WriteIni("Days", "07042004T", protectedValue("hunter2", "old"), AppSettings.IniPath));
        m_prompt.passwords = c.passwords;
        m_prompt.answers = {MsgAnswer::Ok, MsgAnswer::No};
        EXPECT_EQ(EncryptNote("note", m_prompt), c.value);
        expectMessages(c.messages);
        EXPECT_EQ(m_prompt.passwordRequests, c.requests);
        EXPECT_EQ(m_prompt.confirmations, 0);
    }
}

// The person's sequence: a wrong password twice while reading, then a save. The
// rejected password is not used; the save asks again and checks the new one.
TEST_F(PasswordSession, RejectedPasswordIsNeverUsedToEncipher)
{
    struct Case
    {
        const char *name;
        std::deque<std::optional<std::string>> atSave;
        std::optional<std::string> value;
        std::size_t messages; // after the read's own "Password is Incorrect"
    };
    const std::vector<Case> cases = {
        {"right password at the save", {"hunter2"}, protectedValue("hunter2", "new"), 0},
        {"cancelled at the save", {}, std::nullopt, 1},
        {"the typo again, twice", {"hunter", "hunter"}, std::nullopt, 1},
    };
    const std::string stored = protectedValue("hunter2", "old");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        chooseOlderForm();
        // The read rejects the typo twice and leaves the note empty. The save must then start its
        // own request from the rejected password rather than use it.
        m_prompt.passwords = {"hunter", "hunter"};
        EXPECT_EQ(DecryptNote(stored, m_prompt), "");
        ASSERT_TRUE(WriteIni("Days", "07042004T", stored, AppSettings.IniPath));
        m_prompt.passwords = c.atSave;
        m_prompt.passwordRequests.clear();
        m_prompt.messages.clear();
        m_prompt.answers = {MsgAnswer::No};
        EXPECT_EQ(EncryptNote("new", m_prompt), c.value);
        ASSERT_FALSE(m_prompt.passwordRequests.empty()) << "the save asks again";
        EXPECT_EQ(m_prompt.passwordRequests[0], "hunter");
        EXPECT_EQ(m_prompt.messages.size(), c.messages);
    }
}

TEST_F(PasswordSession, SavedPasswordIsTakenOnlyWhenItOpensTheNotes)
{
    // ping is the saved password. hasNote stores a note under the right password, and isTaken says
    // whether EncryptNote uses ping without asking.
    struct Case
    {
        const char *name;
        std::string ping;
        bool hasNote; // a note under "hunter2" is stored
        bool isTaken;
    };
    // A saved password is taken when it opens the stored note, or when there is no note and it
    // does not begin with the cipher marker. Otherwise one dialog is shown, no answer is queued,
    // nothing is enciphered and no password is known.
    const std::vector<Case> cases = {
        {"opens the stored note", "hunter2", true, true},
        {"stale", "hunter", true, false},
        {"no note to check it against", "anything", false, true},
        {"begins with the cipher marker", "737abc", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        chooseOlderForm();
        ASSERT_TRUE(WriteIni("Main", "ping", HexCode(c.ping, false), AppSettings.IniPath));
        if (c.hasNote) {
            ASSERT_TRUE(WriteIni("Days", "07042004T", protectedValue("hunter2", "old"),
                                 AppSettings.IniPath));
        }
        m_prompt.answers = {MsgAnswer::No};
        const auto value = EncryptNote("note", m_prompt);
        EXPECT_EQ(value.has_value(), c.isTaken);
        EXPECT_EQ(m_prompt.passwordRequests.size(), c.isTaken ? 0u : 1u);
        EXPECT_EQ(CurrentPassword, c.isTaken ? c.ping : "");
    }
}

// With protection on, no password known and no answer to the dialog, the save fails with
// kNotSaved. Yes turns protection off and writes False. No keeps it on, and the emptied profile
// has no UsePass key.
TEST_F(PasswordSession, NoPasswordOffersToTurnProtectionOff)
{
    struct Case
    {
        const char *name;
        MsgAnswer answer;
        bool usePass;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {"yes turns it off at once", MsgAnswer::Yes, false, "False"},
        {"no keeps it on", MsgAnswer::No, true, "<absent>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        AppSettings.UsePass = true;
        m_prompt.answers = {c.answer};
        EXPECT_EQ(EncryptNote("note", m_prompt), std::nullopt);
        EXPECT_EQ(m_prompt.passwordRequests.size(), 1u);
        ASSERT_EQ(m_prompt.messages.size(), 1u);
        expectMessage(m_prompt.messages[0], kNotSaved);
        EXPECT_EQ(AppSettings.UsePass, c.usePass);
        EXPECT_EQ(stored("Main", "UsePass"), c.stored);
    }
}

// The older form cannot hold a text whose password and note together begin with its
// marker: the save is refused with what to change. The sealed form holds any note.
TEST_F(PasswordSession, MarkerClashIsRefusedOnlyInTheOlderForm)
{
    const Message refused{
        "This note cannot be kept in the form older versions read: your password followed by "
        "the note begins with \"737\", and that form cannot hold such a note.\r\n\r\n"
        "Change the first characters of the note, or turn off \"Compatible with older "
        "versions\" in the Settings window. The note is still in the editor.",
        "Not Saved!", MsgButtons::Ok, MsgIcon::Exclamation, 1};
    struct Case
    {
        const char *password;
        const char *note;
    };
    // In each case the password followed by the note begins with "737": "737abc" + "note", "7" +
    // "37 note" and "73" + "7".
    for (const auto &c : {Case{"737abc", "note"}, Case{"7", "37 note"}, Case{"73", "7"}}) {
        SCOPED_TRACE(c.password);
        startRun();
        chooseOlderForm();
        CurrentPassword = c.password;
        EXPECT_EQ(encipherNote(c.note, "07042004T", m_prompt).cause, SaveCause::NotEnciphered);
        expectMessages({refused});

        // A fresh run without the OlderForm key saves in the sealed form, and the same note saves
        // and reads back without a message.
        startRun();
        useQuickKeys();
        AppSettings.UsePass = true;
        CurrentPassword = c.password;
        EXPECT_TRUE(WriteDayNote("7/4/2004", c.note, m_prompt));
        EXPECT_TRUE(m_prompt.messages.empty());
        EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt), c.note);
    }
}

} // namespace
} // namespace tamcal::test

#include "notes/daynotes.h"
#include "notes/notesecret.h"
#include "notes/password.h"
#include "notes/protection.h"
#include "notes/storedform.h"

#include "notes/cipher.h"
#include "notesfixture.h"

#include <string>
#include <vector>

namespace tamcal::test {
namespace {

using SealedNotes = NotesFixture;

const NoteSecret &quickSecret()
{
    static const NoteSecret secret("Pass", KeyParameters{{1, 2, 3}, 1, 8192});
    return secret;
}

TEST(StoredForm, TheThreeFormsAreToldApartByTheirStart)
{
    struct Case
    {
        const char *value;
        StoredForm form;
    };
    const std::vector<Case> cases = {
        {"616263", StoredForm::Plain}, {"737465", StoredForm::Plain}, // "ste"
        {"737AB", StoredForm::Older},  {"S1AAAA", StoredForm::Sealed},
        {"s1AAAA", StoredForm::Plain}, {"", StoredForm::Plain},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(storedFormOf(c.value), c.form);
    }
}

TEST(SealedForm, TheSameNoteSealedTwiceGivesTwoValuesThatBothOpen)
{
    const auto first = protectedValue("note", "07042004T", quickSecret(), false);
    const auto second = protectedValue("note", "07042004T", quickSecret(), false);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(storedFormOf(*first), StoredForm::Sealed);
    EXPECT_EQ(noteUnder(*first, "07042004T", quickSecret()), "note");
    EXPECT_EQ(noteUnder(*second, "07042004t", quickSecret()), "note") << "keys match in any case";
}

// Two notes of one diary combined tell nothing. In the older form the two
// values XORed give the two texts XORed, the keystream being the same; sealed
// values of the same text share no more characters than chance would give.
TEST(SealedForm, TwoNotesShareNoKeystream)
{
    const std::string a = "the same text for both days, written twice over";
    const std::string b = "another text of just the same length as the one";
    const auto xorOf = [](const std::string &x, const std::string &y) {
        std::string result(x.size(), '\0');
        for (std::size_t i = 0; i < x.size(); ++i)
            result[i] = char(x[i] ^ y[i]);
        return result;
    };
    const std::string olderA = CryptText(a, "Pass");
    const std::string olderB = CryptText(b, "Pass");
    const auto bytesOf = [](const std::string &older) { return HexCode(older.substr(3), true); };
    EXPECT_EQ(xorOf(bytesOf(olderA), bytesOf(olderB)), xorOf(a, b)) << "the older form leaks";

    const auto sealedA = protectedValue(a, "07042004T", quickSecret(), false);
    const auto sealedB = protectedValue(a, "07052004T", quickSecret(), false);
    ASSERT_TRUE(sealedA && sealedB);
    std::size_t same = 0;
    for (std::size_t i = kSealedMarker.size(); i < sealedA->size(); ++i)
        same += (*sealedA)[i] == (*sealedB)[i];
    EXPECT_LT(same, sealedA->size() / 8) << "a repeated keystream would match all along";
}

TEST(SealedForm, AlteredCutMovedOrWronglyKeyedValuesDoNotOpen)
{
    const std::string value = *protectedValue("a note", "07042004T", quickSecret(), false);
    std::string altered = value;
    altered[10] = altered[10] == 'A' ? 'B' : 'A';
    const NoteSecret otherPassword("pass", quickSecret().parameters());
    const NoteSecret otherSalt("Pass", KeyParameters{{9}, 1, 8192});
    struct Case
    {
        const char *name;
        std::string value;
        std::string day;
        const NoteSecret &secret;
    };
    const std::vector<Case> cases = {
        {"one character changed", altered, "07042004T", quickSecret()},
        {"cut short", value.substr(0, value.size() - 1), "07042004T", quickSecret()},
        {"moved to another day", value, "07052004T", quickSecret()},
        {"another password", value, "07042004T", otherPassword},
        {"another profile's salt", value, "07042004T", otherSalt},
        {"not base64", "S1!!!!", "07042004T", quickSecret()},
        {"marker only", "S1", "07042004T", quickSecret()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(noteUnder(c.value, c.day, c.secret), std::nullopt);
    }
}

// A person's sequence: a note saved under protection, its value moved to another
// day or changed by hand, then read: locked with the usual word, never garbage.
TEST_F(SealedNotes, ATamperedValueReadsAsLocked)
{
    useQuickKeys();
    AppSettings.UsePass = true;
    m_prompt.passwords = {"Pass", "Pass"};
    ASSERT_TRUE(WriteDayNote("7/4/2004", "fourth", m_prompt));
    const std::string value = stored("Days", "07042004T");
    EXPECT_EQ(storedFormOf(value), StoredForm::Sealed);
    EXPECT_EQ(stored("Main", "KeySalt").size(), 32u);
    EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt), "fourth");
    ASSERT_TRUE(WriteIni("Days", "07052004T", value, AppSettings.IniPath));
    m_prompt.passwords = {"Pass"};
    EXPECT_EQ(ReadDayNote("7/5/2004", m_prompt), kUnreadableNote);
    std::string altered = value;
    altered.back() = altered.back() == 'A' ? 'B' : 'A';
    ASSERT_TRUE(WriteIni("Days", "07042004T", altered, AppSettings.IniPath));
    m_prompt.passwords = {"Pass"};
    EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt), kUnreadableNote);
}

// The first password of a run is checked against the sealed check value before
// anything is stored, even when no sealed note exists yet.
TEST_F(SealedNotes, TheCheckValueRefusesAWrongFirstPassword)
{
    useQuickKeys();
    AppSettings.UsePass = true;
    m_prompt.passwords = {"Pass", "Pass"};
    ASSERT_TRUE(WriteDayNote("7/4/2004", "note", m_prompt));
    ASSERT_TRUE(WriteDayNote("7/4/2004", "", m_prompt));
    ASSERT_NE(stored("Main", kKeyCheckEntry), "<absent>");

    CurrentPassword.clear();
    m_prompt = {};
    m_prompt.passwords = {"wrong", "wrong"};
    EXPECT_EQ(WriteDayNote("7/5/2004", "new", m_prompt).cause, SaveCause::PasswordRefused);
    EXPECT_EQ(stored("Days", "07052004T"), "<absent>");
    EXPECT_EQ(m_prompt.confirmations, 0) << "a profile with a check value is not new";

    m_prompt.passwords = {"Pass"};
    EXPECT_TRUE(WriteDayNote("7/5/2004", "new", m_prompt));
    EXPECT_EQ(ReadDayNote("7/5/2004", m_prompt), "new");
}

// Turning protection on through the conversions, then reading every note back:
// a few hundred notes come back exactly, each sealed under its own day.
TEST_F(SealedNotes, TurningProtectionOnSealsEveryNoteAndGivesItBack)
{
    useQuickKeys();
    std::vector<std::pair<std::string, std::string>> notes;
    for (int d = 1; d <= 300; ++d) {
        const std::string day = "1/" + std::to_string(d % 28 + 1) + "/" + std::to_string(1700 + d);
        notes.push_back({day, "note " + std::to_string(d) + "\r\n\xE9t\xE9"});
        ASSERT_TRUE(WriteDayNote(day, notes.back().second, m_prompt));
    }
    m_prompt.passwords = {"secret", "secret"};
    ASSERT_TRUE(turnProtectionOn(m_prompt));
    for (const auto &[key, value] : ReadIniSection("Days", AppSettings.IniPath))
        EXPECT_EQ(storedFormOf(value), StoredForm::Sealed) << key;
    CurrentPassword.clear();
    m_prompt = {};
    m_prompt.passwords = {"secret"};
    for (const auto &[day, note] : notes)
        ASSERT_EQ(ReadDayNote(day, m_prompt), note) << day;
    EXPECT_EQ(m_prompt.passwordRequests.size(), 1u);
}

// An older profile: once its password opens a note, the person is offered, once a
// run, to seal every note; "Yes" seals them in one write after a safety copy.
TEST_F(SealedNotes, OlderNotesAreSealedWhenThePersonAgrees)
{
    const Message offer{
        "Some notes are still kept in the older form, which anyone who has the profile file "
        "can read without the password.\r\n\r\nSeal every note under your password now?",
        "Protect Older Notes?", MsgButtons::YesNo, MsgIcon::Question, 1};
    // Cancel is the answer of a prompt that asks no one, as the hover preview's:
    // the offer then waits for a person.
    for (const MsgAnswer answer : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(int(answer));
        startRun();
        useQuickKeys();
        AppSettings.UsePass = true;
        AskResealNotes = true;
        const std::string older = CryptText("Passold", "Pass");
        ASSERT_TRUE(WriteIni("Days", "07042004T", older, AppSettings.IniPath));
        ASSERT_TRUE(
            WriteIni("Days", "07052004T", CryptText("Otherx", "Other"), AppSettings.IniPath));
        m_prompt.passwords = {"Pass"};
        m_prompt.answers = {answer};
        EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt), "old");
        ASSERT_FALSE(m_prompt.messages.empty());
        expectMessage(m_prompt.messages[0], offer);
        EXPECT_EQ(AskResealNotes, answer == MsgAnswer::Cancel);
        const bool isSealed = answer == MsgAnswer::Yes;
        EXPECT_EQ(storedFormOf(stored("Days", "07042004T")),
                  isSealed ? StoredForm::Sealed : StoredForm::Older);
        EXPECT_EQ(storedFormOf(stored("Days", "07052004T")), StoredForm::Older)
            << "a note that does not open stays as it is";
        EXPECT_EQ(m_prompt.messages.size(), isSealed ? 2u : 1u) << "the day left is named";
        EXPECT_EQ(std::filesystem::exists(m_folder.path() / "backups"), isSealed);
        AskResealNotes = false;
        EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt), "old");
    }
}

// A password kept by an older version in the profile opens the notes, then leaves
// the profile for the secret store in the write of the note being saved.
TEST_F(SealedNotes, APasswordKeptInTheProfileMovesToTheSecretStore)
{
    chooseOlderForm();
    AppSettings.UsePass = true;
    ASSERT_TRUE(WriteIni("Days", "07042004T", CryptText("Passold", "Pass"), AppSettings.IniPath));
    ASSERT_TRUE(WriteIni("Main", "ping", HexCode("Pass", false), AppSettings.IniPath));
    EXPECT_TRUE(WriteDayNote("7/5/2004", "new", m_prompt));
    EXPECT_TRUE(m_prompt.passwordRequests.empty());
    EXPECT_EQ(stored("Main", "ping"), "<absent>");
    EXPECT_EQ(m_keeper.kept[AppSettings.IniPath], "Pass");

    startRun();
    chooseOlderForm();
    AppSettings.UsePass = true;
    m_keeper.reason = "no secret store";
    ASSERT_TRUE(WriteIni("Main", "ping", HexCode("Pass", false), AppSettings.IniPath));
    EXPECT_TRUE(WriteDayNote("7/5/2004", "new", m_prompt));
    EXPECT_EQ(stored("Main", "ping"), "<absent>") << "never left beside the notes";
    ASSERT_EQ(m_prompt.messages.size(), 1u);
    EXPECT_EQ(m_prompt.messages[0].title, "Password Not Kept");
}

TEST_F(SealedNotes, WithoutASecretStoreThereIsNoOfferButAReasonOnce)
{
    m_keeper.reason = "the session bus does not answer";
    AppSettings.UsePass = true;
    CurrentPassword = "wrong";
    m_prompt.passwords = {"Pass"};
    const std::string value = CryptText("Passnote", "Pass");
    EXPECT_EQ(DecryptNote(value, m_prompt), "note");
    ASSERT_EQ(m_prompt.messages.size(), 1u);
    expectMessage(m_prompt.messages[0],
                  {"Your password cannot be kept for the next run: the desktop's secret store "
                   "does not answer (the session bus does not answer).",
                   "Password Not Kept", MsgButtons::Ok, MsgIcon::Exclamation, 1});
    CurrentPassword = "wrong";
    m_prompt.passwords = {"Pass"};
    EXPECT_EQ(DecryptNote(value, m_prompt), "note");
    EXPECT_EQ(m_prompt.messages.size(), 1u);
}

} // namespace
} // namespace tamcal::test

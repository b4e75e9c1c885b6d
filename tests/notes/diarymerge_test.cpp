/*
 * Tests how another copy of the diary is merged into the profile. planMerge compares the other
 * copy's day values with the profile's and applyMerge writes the result, reporting how many days
 * were added, how many kept both texts and which could not be opened. The helpers store
 * unprotected notes as hex-coded values in the "Days" section and build an OtherDiary from a map
 * of day keys to texts. Results are read back through ReadDayNote, so they are compared as the
 * person reads them. startRun empties the profile between table cases, and SealedMerge starts each
 * test from a password-protected profile holding one sealed note.
 */
#include "notes/diarymerge.h"

#include "dates/datetext.h"
#include "notes/cipher.h"
#include "notes/daynotes.h"
#include "notes/keepboth.h"
#include "notes/notedays.h"
#include "notes/notesecret.h"
#include "notes/storedform.h"
#include "notesfixture.h"
#include "profile/profiletext.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tamcal::test {
namespace {

using DiaryMerge = NotesFixture;
using Notes = std::map<std::string, std::string>; // day key, note text

// Every OtherDiary built here carries this origin, and the expected combined texts pass the same
// string to keepBothTexts, so they match what the merge writes.
constexpr const char *kOrigin = "from tamcal.sync-conflict-20260314-101500-ABCDEFG.ini";

// Writes each note unprotected, as HexCode(text, false), under its key. A failed write records a
// fatal failure and ends only this helper, not the calling test.
void storePlain(const Notes &notes)
{
    for (const auto &[key, text] : notes)
        ASSERT_TRUE(WriteIni("Days", key, HexCode(text, false), AppSettings.IniPath));
}

// The profile's notes as the person reads them, unreadable ones included.
Notes profileNotes(UserPrompt &prompt)
{
    Notes notes;
    // Keys that dayOfKey cannot read as a day, and empty values, are skipped. Each kept key is
    // rebuilt with keyOfDay, so a key stored in another letter case is reported in the form
    // keyOfDay gives.
    for (const auto &[key, value] : ReadIniSection("Days", AppSettings.IniPath)) {
        const auto day = dayOfKey(key);
        if (day && !value.empty())
            notes[keyOfDay(*day)] = ReadDayNote(displayDateText(*day), prompt);
    }
    return notes;
}

// Hex-codes each text the same way storePlain does, so equal plain notes have equal stored values
// on both sides.
OtherDiary otherOf(const Notes &notes)
{
    OtherDiary other;
    other.origin = kOrigin;
    for (const auto &[key, text] : notes)
        other.days.emplace_back(key, HexCode(text, false));
    return other;
}

// Runs both phases with one prompt and leaves every differing day at the choice planMerge gave it,
// which the choice test shows is KeepBoth.
MergeOutcome merge(const OtherDiary &other, UserPrompt &prompt)
{
    return applyMerge(planMerge(other, prompt), prompt);
}

TEST_F(DiaryMerge, PlainDaysAreMergedDayByDay)
{
    // Each case gives the profile's notes, the other copy's notes, the notes expected afterwards
    // and the expected added and keptBoth counts.
    struct Case
    {
        const char *name;
        Notes mine, other, after;
        std::size_t added, keptBoth;
    };
    // The text expected when one day differs. The fourth case stores it as the profile's own note,
    // to show that merging the same other text again finds it already kept.
    const std::string both = keepBothTexts("mine\r\nsecond line", "theirs", kOrigin);
    const std::vector<Case> cases{
        {"a day only in the other is added",
         {{"07042004T", "same"}},
         {{"07042004T", "same"}, {"07052004T", "new\r\nday"}},
         {{"07042004T", "same"}, {"07052004T", "new\r\nday"}},
         1,
         0},
        {"a day only in the profile stays",
         {{"07042004T", "mine"}},
         {},
         {{"07042004T", "mine"}},
         0,
         0},
        {"different texts keep both",
         {{"07042004T", "mine\r\nsecond line"}},
         {{"07042004T", "theirs"}},
         {{"07042004T", both}},
         0,
         1},
        {"a copy merged before changes nothing when merged again",
         {{"07042004T", both}},
         {{"07042004T", "theirs"}},
         {{"07042004T", both}},
         0,
         0},
        {"keys match in any letter case; an empty value is no note",
         {{"07042004T", "same"}, {"07062004T", "kept"}},
         {{"07042004t", "same"}, {"07062004T", ""}, {"13012004T", "no day"}},
         {{"07042004T", "same"}, {"07062004T", "kept"}},
         0,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        // Sets a ViewTitle so that the check below can show the merge leaves other Main settings
        // as they were. Protection is off, so every note in these cases is plain.
        ASSERT_TRUE(WriteIniBatch({{"Main", "ViewTitle", "Mine"}, {"Main", "UsePass", "False"}},
                                  AppSettings.IniPath));
        storePlain(c.mine);
        const MergeOutcome outcome = merge(otherOf(c.other), m_prompt);
        EXPECT_TRUE(outcome.saved);
        EXPECT_EQ(outcome.added, c.added);
        EXPECT_EQ(outcome.keptBoth, c.keptBoth);
        // Plain notes need no password, so no day is left unopened.
        EXPECT_TRUE(outcome.notOpened.empty());
        EXPECT_EQ(profileNotes(m_prompt), c.after);
        EXPECT_EQ(stored("Main", "ViewTitle"), "Mine");
        EXPECT_TRUE(m_prompt.messages.empty());
    }
}

// When both sides hold the same days, the plan reports no change. Applying it still reports a
// save, but the profile's bytes stay the same and no backups folder is made, so no safety copy is
// taken.
TEST_F(DiaryMerge, TheSameDaysOnBothSidesLeaveTheProfileUntouched)
{
    storePlain({{"07042004T", "same"}});
    const std::string before = readBytes(AppSettings.IniPath);
    const MergePlan plan = planMerge(otherOf({{"07042004T", "same"}}), m_prompt);
    EXPECT_TRUE(plan.changesNothing());
    EXPECT_TRUE(applyMerge(plan, m_prompt).saved);
    EXPECT_EQ(readBytes(AppSettings.IniPath), before);
    EXPECT_FALSE(exists(m_folder.file("backups")));
}

// For one differing day the plan carries both texts and defaults to KeepBoth. Each case overrides
// the choice before applyMerge and reads the day back. Only KeepBoth counts as kept both.
TEST_F(DiaryMerge, ThePersonsChoiceDecidesEachDifferingDay)
{
    struct Case
    {
        DayChoice choice;
        std::string after;
        std::size_t keptBoth;
    };
    const std::vector<Case> cases{
        {DayChoice::KeepBoth, keepBothTexts("mine", "theirs", kOrigin), 1},
        {DayChoice::KeepMine, "mine", 0},
        {DayChoice::KeepOther, "theirs", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after);
        startRun();
        storePlain({{"07042004T", "mine"}});
        MergePlan plan = planMerge(otherOf({{"07042004T", "theirs"}}), m_prompt);
        ASSERT_EQ(plan.differing.size(), 1u);
        EXPECT_EQ(plan.differing[0].mine, "mine");
        EXPECT_EQ(plan.differing[0].other, "theirs");
        EXPECT_EQ(plan.differing[0].choice, DayChoice::KeepBoth) << "the default loses nothing";
        plan.differing[0].choice = c.choice;
        EXPECT_EQ(applyMerge(plan, m_prompt).keptBoth, c.keptBoth);
        // ReadDayNote takes the day in display form, and this is the same day as the key stored
        // above.
        EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt), c.after);
    }
}

// The profile as it was before the merge is the day's safety copy.
TEST_F(DiaryMerge, TheMergeFollowsTheDaysSafetyCopy)
{
    // A fixed day makes the safety copy's file name predictable. startRun puts localToday back
    // afterwards.
    SafetyCopyToday = [] {
        return std::chrono::year_month_day(std::chrono::year(2026), std::chrono::March,
                                           std::chrono::day(14));
    };
    storePlain({{"07042004T", "mine"}});
    const std::string before = readBytes(AppSettings.IniPath);
    EXPECT_EQ(merge(otherOf({{"07052004T", "new"}}), m_prompt).added, 1u);
    // The copy under backups holds the profile's bytes from before the merge, while the profile
    // itself now has the added day.
    EXPECT_EQ(readBytes(m_folder.file("backups/tamcal-2026-03-14.ini")), before);
    EXPECT_EQ(ReadDayNote("7/5/2004", m_prompt), "new");
}

// A profile whose notes are sealed under "pw", its key made at the lowest costs.
class SealedMerge : public DiaryMerge
{
protected:
    // Protection is turned on both in the profile and in AppSettings. The password is supplied
    // twice because the first password of a profile must be confirmed. The prompt is then reset,
    // so each test counts only its own dialogs and messages.
    void SetUp() override
    {
        DiaryMerge::SetUp();
        useQuickKeys();
        ASSERT_TRUE(WriteIni("Main", "UsePass", "True", AppSettings.IniPath));
        AppSettings.UsePass = true;
        m_prompt.passwords = {"pw", "pw"};
        ASSERT_TRUE(WriteDayNote("7/4/2004", "mine", m_prompt));
        m_prompt = {};
    }

    // Another copy of this diary: the same key parameters and check value.
    OtherDiary copyOfProfile() const
    {
        // Takes the key parameters and check value from the profile's own text, then drops its
        // days so that each test supplies the days it needs.
        OtherDiary other = otherDiaryOf(ProfileText(readBytes(AppSettings.IniPath)), kOrigin);
        other.days.clear();
        return other;
    }

    // Seals the text under the given secret, passing the day key along with it.
    static std::string sealedUnder(const NoteSecret &secret, const std::string &text,
                                   const std::string &key)
    {
        return *protectedValue(text, key, secret, false);
    }
};

// A value sealed under the profile's own key is stored byte for byte. Values under another salt,
// in the older CryptText form or unprotected are sealed again under the profile's key. Every case
// still reads back as the same note.
TEST_F(SealedMerge, ProtectedNotesPassAsStoredUnderTheSameKeyElseAreStoredAgain)
{
    // The same password under different KeyParameters. The last two values match the low costs
    // that useQuickKeys writes.
    const NoteSecret otherSalt("pw", KeyParameters{{9, 9, 9}, 1, 8192});
    struct Case
    {
        const char *name;
        std::function<std::string()> value; // the other's stored value of 7/5/2004
        bool isPassedAsStored;
        // When set, these replace the copied parameters, so the other's values are read under
        // them.
        std::optional<KeyParameters> parameters; // the other's, when not the profile's
    };
    const std::vector<Case> cases{
        {"sealed under the same key", [] { return sealedUnder(runSecret(), "new", "07052004T"); },
         true, std::nullopt},
        {"sealed under another salt", [&] { return sealedUnder(otherSalt, "new", "07052004T"); },
         false, otherSalt.parameters()},
        {"older form", [] { return CryptText("pwnew", "pw"); }, false, std::nullopt},
        {"plain form", [] { return HexCode("new", false); }, false, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OtherDiary other = copyOfProfile();
        if (c.parameters)
            other.parameters = c.parameters;
        // With the password already known, nothing needs to be asked; the check for no messages
        // below relies on this.
        CurrentPassword = "pw";
        const std::string value = c.value();
        other.days = {{"07052004T", value}};
        // Removes the day from the profile, so each case adds it anew and the added count is 1.
        ASSERT_TRUE(WriteIni("Days", "07052004T", std::nullopt, AppSettings.IniPath));
        const MergeOutcome outcome = merge(other, m_prompt);
        EXPECT_EQ(outcome.added, 1u);
        const std::string storedValue = stored("Days", "07052004T");
        // The stored value equals the other's value only in the same-key case. Every other case is
        // stored again and differs.
        EXPECT_EQ(storedValue == value, c.isPassedAsStored);
        EXPECT_EQ(storedFormOf(storedValue), StoredForm::Sealed);
        EXPECT_EQ(ReadDayNote("7/5/2004", m_prompt), "new");
        EXPECT_TRUE(m_prompt.messages.empty());
    }
}

// The other day is in the older form and differs from the profile's note. With no password known,
// a single typed password opens both texts. The combined text is stored sealed.
TEST_F(SealedMerge, DifferingProtectedTextsAreOpenedAndKeptBothSealed)
{
    OtherDiary other = copyOfProfile();
    other.days = {{"07042004T", CryptText("pwtheirs", "pw")}};
    CurrentPassword.clear();
    m_prompt.passwords = {"pw"};
    const MergeOutcome outcome = merge(other, m_prompt);
    EXPECT_EQ(outcome.keptBoth, 1u);
    EXPECT_EQ(m_prompt.passwordRequests.size(), 1u) << "asked once for the whole merge";
    EXPECT_EQ(storedFormOf(stored("Days", "07042004T")), StoredForm::Sealed);
    EXPECT_EQ(ReadDayNote("7/4/2004", m_prompt), keepBothTexts("mine", "theirs", kOrigin));
}

// The other copy is sealed under a different password and different parameters. Whether nothing is
// typed or the profile's password is typed, neither day opens. Nothing is added or kept both, both
// days are listed as not opened, the profile's own value is unchanged and the day found only in
// the other copy is not written.
TEST_F(SealedMerge, DaysThatCannotBeOpenedAreKeptOnBothSidesAndNamed)
{
    struct Case
    {
        const char *name;
        std::vector<std::optional<std::string>> typed;
    };
    const std::vector<Case> cases{{"no password given", {}},
                                  {"the other's password differs", {"pw"}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CurrentPassword.clear();
        m_prompt = {};
        // Copies the case's answers into the prompt's queue of typed passwords.
        m_prompt.passwords = {c.typed.begin(), c.typed.end()};
        const NoteSecret otherPassword("other", KeyParameters{{7}, 1, 8192});
        OtherDiary other = copyOfProfile();
        other.parameters = otherPassword.parameters();
        other.days = {{"07042004T", sealedUnder(otherPassword, "theirs", "07042004T")},
                      {"07052004T", sealedUnder(otherPassword, "new", "07052004T")}};
        const std::string mine = stored("Days", "07042004T");
        const MergeOutcome outcome = merge(other, m_prompt);
        EXPECT_TRUE(outcome.saved);
        EXPECT_EQ(outcome.added, 0u);
        EXPECT_EQ(outcome.keptBoth, 0u);
        ASSERT_EQ(outcome.notOpened.size(), 2u);
        EXPECT_EQ(stored("Days", "07042004T"), mine);
        EXPECT_EQ(stored("Days", "07052004T"), "<absent>");
        // The summary names the unopened days in display form, separated by a comma and a space.
        EXPECT_NE(mergeSummary(outcome, kOrigin).find("07/04/2004, 07/05/2004"), std::string::npos);
    }
}

} // namespace
} // namespace tamcal::test

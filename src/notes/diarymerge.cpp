/*
 * Compares another copy of the diary, day by day, with the profile's section Days, then writes the
 * result. planMerge runs a Planner that reads the profile's days once into a map keyed by capital
 * day key. It sorts each of the other diary's days into values stored as they are, texts to store,
 * differing days, or days that could not be opened, and asks for the password at most once. The
 * caller may set each differing day's choice before applyMerge turns the plan into one batch of
 * IniChange entries, written after the daily safety copy. mergeSummary puts the outcome into
 * words.
 */
#include "notes/diarymerge.h"

#include "notes/cipher.h"
#include "notes/keepboth.h"
#include "notes/notedays.h"
#include "notes/notesecret.h"
#include "notes/password.h"
#include "notes/storedform.h"
#include "profile/inifile.h"
#include "profile/profiletext.h"
#include "profile/safetycopy.h"
#include "profile/settings.h"
#include "profile/userprompt.h"

#include <algorithm>
#include <unordered_map>

namespace tamcal {

namespace {

using std::chrono::year_month_day;

constexpr const char *kDaysSection = "Days";

// A day's key as the merge compares it: the day it names, in capitals.
std::optional<std::pair<year_month_day, std::string>> dayAndKey(const std::string &key)
{
    const auto day = dayOfKey(key);
    if (!day)
        return std::nullopt;
    // The key is rebuilt from the parsed day, so "07042004t" on one side and "07042004T" on the
    // other meet under "07042004T".
    return std::pair(*day, keyOfDay(*day));
}

class Planner
{
public:
    Planner(const OtherDiary &other, UserPrompt &prompt) : m_other(other), m_prompt(prompt)
    {
        // Keys that name no day and empty values are left out of the map, so a day whose own value
        // is empty counts as having no note and the other's text is added.
        for (auto &[key, value] : ReadIniSection(kDaysSection, AppSettings.IniPath)) {
            if (const auto known = dayAndKey(key); known && !value.empty())
                m_mine.emplace(known->second, std::move(value));
        }
        // The plan carries the origin itself, so applyMerge can build the separator line of
        // kept-both days from the plan alone.
        m_plan.origin = other.origin;
    }

    MergePlan plan()
    {
        for (const auto &[key, value] : m_other.days) {
            const auto known = dayAndKey(key);
            // Days of the other diary with no valid key or an empty value take no part in the
            // merge.
            if (!known || value.empty())
                continue;
            const auto mine = m_mine.find(known->second);
            // Three cases: a day missing here is added, equal stored values change nothing, and
            // different stored values are opened and compared as text.
            if (mine == m_mine.end())
                addDay(known->first, known->second, value);
            else if (mine->second != value)
                compareDay(known->first, known->second, mine->second, value);
        }
        std::sort(m_plan.notOpened.begin(), m_plan.notOpened.end());
        // Sorting by day alone puts differing days oldest first, as MergePlan promises.
        std::sort(m_plan.differing.begin(), m_plan.differing.end(),
                  [](const DifferingDay &a, const DifferingDay &b) { return a.day < b.day; });
        // The plan is moved out, so each Planner gives one plan, as planMerge uses it.
        return std::move(m_plan);
    }

private:
    // A sealed value passes as it is only where the profile seals notes now,
    // under the very key the other diary sealed it with.
    bool passesAsStored(const std::string &value)
    {
        // Plain passes only when the profile uses no password. Sealed passes only when the profile
        // seals now, is not set to the older form, has equal key parameters, and holds the same
        // non-empty key check. The older form never passes, so it is opened and stored anew.
        switch (storedFormOf(value)) {
        case StoredForm::Plain:
            return !AppSettings.UsePass;
        case StoredForm::Sealed:
            // An empty optional on the other side fails here, so equality below only holds when
            // both sides have parameters.
            return AppSettings.UsePass && !isOlderFormChosen() && m_other.parameters &&
                   m_other.parameters == readKeyParameters(AppSettings.IniPath) &&
                   !m_other.keyCheck.empty() &&
                   m_other.keyCheck == ReadIni("Main", kKeyCheckEntry, {}, AppSettings.IniPath);
        case StoredForm::Older:
            break;
        }
        return false;
    }

    void addDay(year_month_day day, const std::string &key, const std::string &value)
    {
        // A value that passes is copied as stored and needs no password; any other is opened and
        // stored in the profile's form later.
        if (passesAsStored(value)) {
            m_plan.storedAsIs.push_back({kDaysSection, key, value});
            return;
        }
        if (auto text = otherText(key, value))
            m_plan.toStore.emplace_back(key, std::move(*text));
        else
            m_plan.notOpened.push_back(day);
    }

    void compareDay(year_month_day day, const std::string &key, const std::string &mineValue,
                    const std::string &otherValue)
    {
        // The profile's own value opens under the run's secret, the other's under a secret built
        // from its own key parameters.
        auto mine = textOf(mineValue, key, [] { return runSecret(); });
        auto other = otherText(key, otherValue);
        // If either side cannot be opened, the day is only listed and both sides keep their text.
        if (!mine || !other)
            m_plan.notOpened.push_back(day);
        else if (*mine != *other && !keepsOtherText(*mine, *other, m_plan.origin))
            m_plan.differing.push_back({day, key, std::move(*mine), std::move(*other)});
    }

    std::optional<std::string> otherText(const std::string &key, const std::string &value)
    {
        // The other diary's secret is built on first use, from CurrentPassword and the other's
        // parameters, and reused for all its later days.
        return textOf(value, key, [this] {
            if (!m_otherSecret)
                m_otherSecret.emplace(CurrentPassword, m_other.parameters);
            return *m_otherSecret;
        });
    }

    // The text behind a stored value; a protected one needs the password, asked
    // for once in the merge when the run has none yet.
    template <typename Secret>
    std::optional<std::string> textOf(const std::string &value, const std::string &key,
                                      const Secret &secret)
    {
        // A plain value is read back with HexCode(value, true); storeTexts stores text with
        // HexCode(text, false).
        if (storedFormOf(value) == StoredForm::Plain)
            return HexCode(value, true);
        // std::exchange marks the password as asked, so AskPassword runs at most once per Planner
        // even if the person cancels; later protected days then just fail to open.
        if (CurrentPassword.empty() && !std::exchange(m_isPasswordAsked, true))
            AskPassword(m_prompt);
        if (CurrentPassword.empty())
            return std::nullopt;
        // The secret is called only after a password is known, so no secret is built from an empty
        // password.
        return noteUnder(value, key, secret());
    }

    const OtherDiary &m_other;
    UserPrompt &m_prompt;
    std::unordered_map<std::string, std::string> m_mine; // day key in capitals, stored value
    std::optional<NoteSecret> m_otherSecret;
    bool m_isPasswordAsked = false;
    MergePlan m_plan;
};

// The texts the merge stores anew: added days and differing days as chosen.
std::vector<std::pair<std::string, std::string>> textsToStore(const MergePlan &plan)
{
    // KeepMine adds nothing, as the profile's own value then stays as it is.
    std::vector<std::pair<std::string, std::string>> texts = plan.toStore;
    for (const DifferingDay &day : plan.differing) {
        if (day.choice == DayChoice::KeepBoth)
            texts.emplace_back(day.key, keepBothTexts(day.mine, day.other, plan.origin));
        else if (day.choice == DayChoice::KeepOther)
            texts.emplace_back(day.key, day.other);
    }
    return texts;
}

// Stores the texts as the profile stores notes now; a text that cannot be
// stored (the older form's marker) is left out and its day listed.
SaveCause storeTexts(const std::vector<std::pair<std::string, std::string>> &texts,
                     std::vector<IniChange> &changes, MergeOutcome &outcome, UserPrompt &prompt)
{
    // Without a password every text is stored in the plain hex form.
    if (!AppSettings.UsePass) {
        for (const auto &[key, text] : texts)
            changes.push_back({kDaysSection, key, HexCode(text, false)});
        return SaveCause::Stored;
    }
    StoringSecret storing = storingSecret(prompt);
    // Without a storing secret, its cause is returned and nothing is added to the changes, so
    // applyMerge writes nothing.
    if (!storing.secret)
        return storing.cause;
    for (const auto &[key, text] : texts) {
        // Every key here was made by keyOfDay, so dayOfKey always finds its day.
        if (auto value = protectedValue(text, key, *storing.secret, storing.isOlderForm))
            changes.push_back({kDaysSection, key, std::move(*value)});
        else
            outcome.notOpened.push_back(*dayOfKey(key));
    }
    // The entries storingSecret needs written with the notes go into the same batch as the days.
    for (auto &change : storing.alongside)
        changes.push_back(std::move(change));
    return SaveCause::Stored;
}

std::string count(std::size_t number, const char *one, const char *many)
{
    // count(1, "day", "days") gives "1 day"; count(3, ...) gives "3 days".
    return std::to_string(number) + " " + (number == 1 ? one : many);
}

} // namespace

OtherDiary otherDiaryOf(const ProfileText &profile, std::string origin)
{
    OtherDiary other;
    other.origin = std::move(origin);
    for (std::string &key : profile.keyNames(kDaysSection)) {
        // A key without a value gets an empty string, which the Planner then skips.
        std::string value(profile.value(kDaysSection, key).value_or(std::string_view()));
        other.days.emplace_back(std::move(key), std::move(value));
    }
    // Only the key parameters and key check are taken from section Main of the other profile.
    other.parameters = keyParametersOf(profile);
    other.keyCheck = profile.value("Main", kKeyCheckEntry).value_or(std::string_view());
    return other;
}

OtherDiary otherDiaryOfNotes(const DayNotes &notes, std::string origin)
{
    OtherDiary other;
    other.origin = std::move(origin);
    // Notes are hex-coded into the plain form with no parameters or key check, so they pass as
    // stored only in a profile without a password.
    for (const auto &[day, text] : notes)
        other.days.emplace_back(keyOfDay(day), HexCode(text, false));
    return other;
}

MergePlan planMerge(const OtherDiary &other, UserPrompt &prompt)
{
    return Planner(other, prompt).plan();
}

MergeOutcome applyMerge(const MergePlan &plan, UserPrompt &prompt)
{
    MergeOutcome outcome;
    outcome.notOpened = plan.notOpened;
    // Values that pass as stored go into the batch first; stored texts follow them.
    std::vector<IniChange> changes = plan.storedAsIs;
    const auto texts = textsToStore(plan);
    // With nothing to store, storeTexts is not called and no password is asked for.
    if (!texts.empty()) {
        if (const SaveCause cause = storeTexts(texts, changes, outcome, prompt);
            cause != SaveCause::Stored) {
            outcome.saved = cause;
            // Any days storeTexts listed are dropped, so a failed outcome names only the plan's
            // days.
            outcome.notOpened = plan.notOpened;
            return outcome;
        }
    }
    // storeTexts appends days after the plan's sorted list, so the whole list is sorted again.
    std::sort(outcome.notOpened.begin(), outcome.notOpened.end());
    // With no changes, nothing is copied or written and saved keeps its default.
    if (changes.empty())
        return outcome;
    // The safety copy is taken before the write, and the write goes ahead even if the copy failed;
    // the person is told afterwards, with whether the write worked.
    const std::optional<SafetyCopyFailure> copyFailure = keepDailySafetyCopy();
    const WriteResult written = WriteIniBatch(changes, AppSettings.IniPath);
    if (copyFailure)
        tellSafetyCopyFailure(*copyFailure, bool(written), prompt);
    outcome.saved = written;
    // A failed write leaves both counts at zero.
    if (!written)
        return outcome;
    // A key counts as stored when no day in notOpened has that key.
    const auto isStored = [&](const std::string &key) {
        return std::none_of(outcome.notOpened.begin(), outcome.notOpened.end(),
                            [&](year_month_day day) { return keyOfDay(day) == key; });
    };
    // Example: 2 values stored as is and 3 texts to store, one of which could not be sealed, give
    // added = 2 + 2 = 4.
    outcome.added = plan.storedAsIs.size();
    for (const auto &[key, text] : plan.toStore)
        outcome.added += isStored(key);
    for (const DifferingDay &day : plan.differing)
        outcome.keptBoth += day.choice == DayChoice::KeepBoth && isStored(day.key);
    return outcome;
}

std::string mergeSummary(const MergeOutcome &outcome, const std::string &origin)
{
    // A failed save is told with describe(outcome.saved), and no counts are given.
    if (!outcome.saved)
        return "Nothing was merged " + origin + ". " + describe(outcome.saved);
    // With added 2, keptBoth 1 and origin "from the copy", the sentence reads "2 days added and 1
    // day with both texts kept, from the copy."
    std::string text = count(outcome.added, "day", "days") + " added and " +
                       count(outcome.keptBoth, "day", "days") + " with both texts kept, " + origin +
                       ".";
    if (!outcome.notOpened.empty())
        text += " These days could not be opened with the password given, so each side keeps "
                "its own text: " +
                dayListText(outcome.notOpened) + ".";
    return text;
}

} // namespace tamcal

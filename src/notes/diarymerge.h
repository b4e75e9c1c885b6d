#pragma once

#include "notes/keyparameters.h"
#include "notes/saveresult.h"
#include "profile/inichange.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamcal {

class ProfileText;
class UserPrompt;

// The days of another copy of the diary as it stores them, with what opens its
// protected ones: a conflict copy left by a sync tool, a safety copy, another
// profile, or notes read from an export (in the plain form).
struct OtherDiary
{
    std::string origin; // whence its texts came, as the line between two texts says
    std::vector<std::pair<std::string, std::string>> days; // day key ("MMDDYYYYT"), stored value
    std::optional<KeyParameters> parameters;
    std::string keyCheck; // its sealed check value, empty when it has none
};

// The days of a profile read whole; its settings are not taken.
OtherDiary otherDiaryOf(const ProfileText &profile, std::string origin);

// Notes given as text, one a day.
using DayNotes = std::vector<std::pair<std::chrono::year_month_day, std::string>>;
OtherDiary otherDiaryOfNotes(const DayNotes &notes, std::string origin);

// What becomes of a day whose texts differ; keeping both loses nothing.
enum class DayChoice { KeepBoth, KeepMine, KeepOther };

struct DifferingDay
{
    std::chrono::year_month_day day;
    std::string key;
    std::string mine;  // the profile's text
    std::string other; // the other diary's text
    DayChoice choice = DayChoice::KeepBoth;
};

// A merge worked out day by day and not yet written, so that the person may
// choose for each differing day before anything changes.
struct MergePlan
{
    std::string origin;
    std::vector<IniChange> storedAsIs; // added days already in the profile's form
    std::vector<std::pair<std::string, std::string>> toStore; // added days: key, text to store
    std::vector<DifferingDay> differing;                      // oldest first
    std::vector<std::chrono::year_month_day> notOpened;       // kept as they are on both sides

    std::size_t added() const { return storedAsIs.size() + toStore.size(); }
    bool changesNothing() const { return added() == 0 && differing.empty(); }
};

// Compares the other diary's days with the profile's. A day only in the other
// is added; the same text on both sides changes nothing; different texts are
// differing days. Protected notes pass as they are stored when both sides seal
// under the same key; otherwise they are opened with the password of the run
// (asked once when needed), each side under its own key parameters. A day that
// cannot be opened is left out and listed, never dropped.
MergePlan planMerge(const OtherDiary &other, UserPrompt &prompt);

struct MergeOutcome
{
    std::size_t added = 0;
    std::size_t keptBoth = 0;
    std::vector<std::chrono::year_month_day> notOpened; // oldest first
    SaveResult saved;                                   // whether the profile took it
};

// Writes the plan in one replacement of the profile, after the day's safety
// copy; days are stored as the profile stores notes now. Section Main keeps
// the profile's settings. Nothing is written when the notes cannot be stored.
MergeOutcome applyMerge(const MergePlan &plan, UserPrompt &prompt);

// What the merge did, in words for the person.
std::string mergeSummary(const MergeOutcome &outcome, const std::string &origin);

} // namespace tamcal

#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>

struct stat;

namespace tamcal {

class UserPrompt;

// How many daily copies are kept when the profile does not say.
inline constexpr int kDefaultSafetyCopies = 14;

// The "Backups" key of [Main]: how many daily copies to keep, 0 for none;
// kDefaultSafetyCopies when the key is missing or not a whole number.
int safetyCopyCount(const std::string &profile);

// Whether the stored "Backups" value is one safetyCopyCount reads as written
// (a missing key is); false when it stands for the default instead.
bool isSafetyCopyCountValid(const std::string &profile);

// A daily copy that could not be made or tidied: the file and the system's reason.
struct SafetyCopyFailure
{
    std::string file;
    std::string reason;
};

// The folder of the profile's daily copies: "backups" beside it.
std::string safetyCopyFolder(const std::string &profile);

// The name of the profile's copy of a day: its own name with the date before its
// extension, "tamcal-2026-03-14.ini" for tamcal.ini, "a-2026-03-14.txt" for a.txt.
std::string safetyCopyName(const std::string &profile, std::chrono::year_month_day day);

// Copies the profile as it stands now into its copies folder as the day's copy,
// unless that copy is there already, then removes the oldest copies beyond
// `keep`. Does nothing when `keep` is 0 or the profile does not exist yet. The
// folder is used only when it is a real folder of this user, never a link;
// nothing in it is followed, and only regular files of the copies' names go.
std::optional<SafetyCopyFailure> keepSafetyCopy(const std::string &profile,
                                                std::chrono::year_month_day today, int keep);

// Moves a file of the profile's folder, named by its name alone, into the
// copies folder under its own name, or with "-2", "-3" and on before its
// extension when a file there has that name: nothing there is ever replaced.
// Only a regular file is moved. The path it has now, or why it was not moved.
std::variant<std::string, SafetyCopyFailure> moveIntoCopiesFolder(const std::string &profile,
                                                                  const std::string &fileName);

// Whether the file is one in the profile's copies folder.
bool isSafetyCopy(const std::string &profile, const struct stat &file);

// Today in local civil time.
std::chrono::year_month_day localToday();

// The date the daily copies are named after; tests set another day.
inline std::function<std::chrono::year_month_day()> SafetyCopyToday = localToday;

// Whether a copy that could not be made was reported in this run already.
inline bool SafetyCopyFailureReported = false;

// Run before a note is written: makes the day's copy of AppSettings.IniPath.
// Returns what went wrong, for tellSafetyCopyFailure once the save is done.
std::optional<SafetyCopyFailure> keepDailySafetyCopy();

// Tells the person, once per run, that the day's copy was not made, in words
// that agree with what became of the note.
void tellSafetyCopyFailure(const SafetyCopyFailure &failure, bool isNoteSaved, UserPrompt &prompt);

} // namespace tamcal

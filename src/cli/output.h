#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tamcal {

// Loads the settings of the profile that this run uses, as the calendar window
// does at start-up, without a window to take the daily pop-up or the picture.
// Returns kExitBadInput, after telling why, when the profile can't be read, or
// when one named with --profile does not exist: an action on it would show an
// empty diary where there is a diary it could not read.
std::optional<int> LoadProfileSettings();

// Tells why the output is refused when it is one of the diary's own files and
// returns kExitBadInput; nothing when the program may write it.
std::optional<int> RefuseDiaryFile(const std::string &path);

// Why the file can't be opened for writing (the system's words), or nothing
// when it can; a missing file is created empty.
std::optional<std::string> WritableReason(const std::string &path);

// Writes the bytes in place of the file's content; empty `path` means standard
// output. Returns the system's reason when that fails.
std::optional<std::string> WriteOutput(const std::string &path, std::string_view bytes);

// Tells how many protected notes could not be opened when protection is off
// in the profile, the one case the password prompt does not tell of itself.
void TellUnopenedNotes(std::size_t count);

// Tells that the file was not written, and why; returns the exit status for it.
int ReportNotWritten(const std::string &path, const std::string &reason);

} // namespace tamcal

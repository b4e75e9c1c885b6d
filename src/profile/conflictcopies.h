#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamcal {

// Whether `fileName` is a file-sync tool's copy of the profile `profile` kept
// where two computers changed it at once: "tamcal.sync-conflict-YYYYMMDD-HHMMSS-
// DEVICE.ini", "tamcal (conflicted copy YYYY-MM-DD HHMMSS).ini" or "tamcal
// (NAME's conflicted copy YYYY-MM-DD).ini" for tamcal.ini.
bool isConflictCopyName(std::string_view fileName, const std::string &profile);

// The names of the profile's conflict copies in its folder that are regular
// files (no links, no pipes), sorted; none when the folder cannot be listed.
std::vector<std::string> conflictCopyNames(const std::string &profile);

} // namespace tamcal

#pragma once

#include "profile/safefile.h"

#include <string>

namespace tamcal {

enum class OutputMode { Replace, Append };

// 0 when the program may write the file at `path` for the person, else why not:
// kIsTheProfile or kIsASafetyCopy when it is AppSettings.IniPath or one of its
// daily copies, under any name, link or hard link. A missing file may be written.
int protectedFileError(const std::string &path);

// Opens a file the program writes for the person: a report, an export, a page,
// a PDF. The diary's own files are refused as protectedFileError tells. A new
// file is made exclusively, never through a link, with mode 0600; an existing
// one keeps its mode, and Replace empties it once it is known to be none of the
// diary's files. A pipe without a reader fails at once.
OpenFile openOutputFile(const std::string &path, OutputMode mode);

} // namespace tamcal

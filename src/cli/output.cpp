/*
 * Gives the command-line actions their shared steps for loading the profile, refusing or checking
 * an output path, writing bytes to a file or to standard output, and reporting failures. Each
 * refusal or failure writes one line to standard error that starts with "tamcal:".
 */
#include "cli/output.h"

#include "cli/actions.h"
#include "profile/outputfile.h"
#include "profile/settings.h"

#include <cerrno>
#include <cstdio>

#include <unistd.h>

namespace tamcal {

namespace {

// A settings host without a window: it reports the daily pop-up as off and ignores both setting it
// and loading a picture, so LoadSettings can run in a command.
class NoWindow : public SettingsHost
{
public:
    bool ynDoDailyPopup() const override { return false; }
    void setYnDoDailyPopup(bool) override {}
    void loadPicture(const std::string &) override {}
};

std::optional<std::string> writeBytes(int file, std::string_view bytes)
{
    // The reason is taken from errno after writeAll reports a failure.
    if (!writeAll(file, bytes))
        return fileErrorText(errno);
    return std::nullopt;
}

} // namespace

std::optional<int> LoadProfileSettings()
{
    NoWindow window;
    LoadSettings(window);
    // The error left by LoadSettings comes first. When there is none, but a profile file is named
    // and the ini path does not exist, ENOENT is reported instead.
    int error = UnreadableProfileError;
    if (error == 0 && !ProfileFile.empty() && ::access(AppSettings.IniPath.c_str(), F_OK) != 0)
        error = ENOENT;
    if (error == 0)
        return std::nullopt;
    std::fprintf(stderr, "tamcal: the profile %s can't be read: %s.\n", AppSettings.IniPath.c_str(),
                 fileErrorText(error).c_str());
    return kExitBadInput;
}

std::optional<int> RefuseDiaryFile(const std::string &path)
{
    const int error = protectedFileError(path);
    if (error == 0)
        return std::nullopt;
    std::fprintf(stderr, "tamcal: will not write %s: %s.\n", path.c_str(),
                 fileErrorText(error).c_str());
    return kExitBadInput;
}

std::optional<std::string> WritableReason(const std::string &path)
{
    const OpenFile file = openOutputFile(path, OutputMode::Append);
    // The file is opened only to test whether it can be opened; the open file is not used for
    // anything else.
    if (!file.isOpen())
        return fileErrorText(file.error());
    return std::nullopt;
}

std::optional<std::string> WriteOutput(const std::string &path, std::string_view bytes)
{
    if (path.empty())
        return writeBytes(STDOUT_FILENO, bytes);
    OpenFile file = openOutputFile(path, OutputMode::Replace);
    if (!file.isOpen())
        return fileErrorText(file.error());
    std::optional<std::string> reason = writeBytes(file.descriptor(), bytes);
    // A close error is reported only when the write itself succeeded, so the first failure's
    // reason is the one kept.
    if (const int error = file.close(); error && !reason)
        reason = fileErrorText(error);
    return reason;
}

void TellUnopenedNotes(std::size_t count)
{
    // Nothing is said when there are no unopened notes, or when UsePass is on.
    if (count == 0 || AppSettings.UsePass)
        return;
    std::fprintf(stderr,
                 "tamcal: %zu protected %s could not be opened: the profile says UsePass=False, "
                 "so no password is asked for.\n",
                 count, count == 1 ? "note" : "notes");
}

int ReportNotWritten(const std::string &path, const std::string &reason)
{
    std::fprintf(stderr, "tamcal: cannot write %s: %s\n", path.c_str(), reason.c_str());
    return kExitNotWritten;
}

} // namespace tamcal

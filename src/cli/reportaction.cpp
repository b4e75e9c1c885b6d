/*
 * Runs the report action. It loads the profile settings, settles the output path, and refuses
 * diary files, ranges that are too long and paths that cannot be opened, all before any report day
 * is loaded. It then loads the days, builds the file, tells how many notes stayed closed, and
 * prints the path on success.
 */
#include "cli/actions.h"

#include "cli/cliprompt.h"
#include "cli/output.h"
#include "notes/daynotes.h"
#include "profile/settings.h"
#include "report/reportdocument.h"

#include <algorithm>
#include <cstdio>

namespace tamcal {

int RunReport(const ReportRequest &request, CommandLinePrompt &prompt)
{
    if (const auto refused = LoadProfileSettings())
        return *refused;
    // Without --out, the report goes to TamCalendar.htm in the program's folder.
    const std::string path =
        request.out.empty() ? AppSettings.AppFolder + "TamCalendar.htm" : request.out;
    if (const auto refused = RefuseDiaryFile(path))
        return *refused;
    if (isReportRangeTooLong(request.begin, request.end)) {
        std::fprintf(stderr,
                     "tamcal: %s to %s is too long for a report: it can hold %d days after "
                     "its first at most.\n",
                     request.begin.c_str(), request.end.c_str(), kReportDayCountLimit);
        return kExitBadInput;
    }
    // A file that can't be opened is named with the system's reason before
    // anything is deleted or built.
    if (const std::optional<std::string> reason = WritableReason(path))
        return ReportNotWritten(path, *reason);

    std::string end = request.end;
    short size = request.size;
    LoadReportDays(request.begin, end, prompt);
    BuildReportFile(path, request.begin, end, request.scripts, size, prompt);
    // Counts the loaded notes that are exactly kUnreadableNote.
    TellUnopenedNotes(std::size_t(
        std::count(ReportNotes.begin(), ReportNotes.end(), std::string(kUnreadableNote))));
    // The prompt records a file error raised while the file was built, so the report is called not
    // written even though building it returned.
    if (prompt.hasFileError())
        return ReportNotWritten(path, "the write stopped part-way (the reason is above)");
    std::printf("%s\n", path.c_str());
    return kExitSucceeded;
}

} // namespace tamcal

#include "cli/actions.h"

#include "cli/cliprompt.h"
#include "cli/importformats.h"
#include "cli/output.h"
#include "notes/copymerge.h"
#include "notes/diarymerge.h"
#include "profile/profiletext.h"
#include "profile/safefile.h"
#include "profile/settings.h"

#include <cstdio>

namespace tamcal {

namespace {

int refuse(const std::string &path, const std::string &reason)
{
    std::fprintf(stderr, "tamcal: nothing was imported from %s: %s.\n", path.c_str(),
                 reason.c_str());
    return kExitBadInput;
}

// The days of the file as another diary, whatever form it takes; nothing when
// the file is refused (the person has been told why).
std::optional<OtherDiary> diaryOfFile(const std::string &path, const std::string &bytes)
{
    const QByteArray data = QByteArray::fromStdString(bytes);
    const std::optional<ImportFormat> format = importFormatOf(data);
    if (!format) {
        refuse(path, "it is neither a TamCal profile, nor a jrnl JSON export, nor an export of "
                     "TamCal in text or JSON");
        return std::nullopt;
    }
    if (*format == ImportFormat::Profile)
        return otherDiaryOf(ProfileText(bytes), originOf(path));
    const ImportedNotes imported = importedNotes(data, *format);
    if (!imported.refusal.empty()) {
        refuse(path, imported.refusal);
        return std::nullopt;
    }
    if (imported.passedOver)
        std::fprintf(stderr,
                     "tamcal: %zu %s of %s were exported without their text, as they were "
                     "protected; they are passed over.\n",
                     imported.passedOver, imported.passedOver == 1 ? "day" : "days", path.c_str());
    return otherDiaryOfNotes(imported.notes, originOf(path));
}

// A conflict copy of the profile, once merged, goes into the copies folder.
void putAwayConflictCopy(const std::string &path)
{
    if (!isConflictCopy(path))
        return;
    const auto moved = moveIntoCopiesFolder(AppSettings.IniPath, path.substr(path.rfind('/') + 1));
    if (const auto *failure = std::get_if<SafetyCopyFailure>(&moved))
        std::fprintf(stderr, "tamcal: the copy %s stays where it is: %s: %s.\n", path.c_str(),
                     failure->file.c_str(), failure->reason.c_str());
    else
        std::printf("The copy now lies in %s.\n", std::get<std::string>(moved).c_str());
}

} // namespace

int RunImport(const ImportRequest &request, CommandLinePrompt &prompt)
{
    if (const auto refused = LoadProfileSettings())
        return *refused;
    int error = 0;
    const std::optional<std::string> bytes = readOtherFile(request.file, error);
    if (!bytes)
        return refuse(request.file, "it can't be read: " + fileErrorText(error));
    const std::optional<OtherDiary> other = diaryOfFile(request.file, *bytes);
    if (!other)
        return kExitBadInput;
    const MergeOutcome outcome = applyMerge(planMerge(*other, prompt), prompt);
    const std::string summary = mergeSummary(outcome, originOf(request.file));
    if (!outcome.saved) {
        std::fprintf(stderr, "tamcal: %s\n", summary.c_str());
        return outcome.saved.cause == SaveCause::Profile ? kExitNotWritten : kExitBadInput;
    }
    std::printf("%s\n", summary.c_str());
    putAwayConflictCopy(request.file);
    return kExitSucceeded;
}

} // namespace tamcal

/*
 * Imports another diary into the profile from a file named on the command line and exits with a
 * status that tells how it went. RunImport loads the profile settings, reads the file and turns it
 * into another diary, plans and applies the merge with the person's answers, then prints the merge
 * summary. Every refusal before the merge writes one line to standard error and returns
 * kExitBadInput. Only after the merge is saved is the imported file handed to putAway.
 */
#include "cli/actions.h"

#include "cli/cliprompt.h"
#include "cli/importformats.h"
#include "cli/output.h"
#include "notes/copymerge.h"
#include "notes/diarymerge.h"
#include "profile/safefile.h"
#include "profile/settings.h"

#include <cstdio>

namespace tamcal {

namespace {

// Returns kExitBadInput so that a caller can report and return in one step.
int refuse(const std::string &path, const std::string &reason)
{
    std::fprintf(stderr, "tamcal: nothing was imported from %s: %s.\n", path.c_str(),
                 reason.c_str());
    return kExitBadInput;
}

// The days of the file as another diary; nothing when the file is refused
// (the person has been told why).
std::optional<OtherDiary> diaryOfFile(const std::string &path, const std::string &bytes)
{
    ImportedDiary imported = importedDiary(path, bytes);
    if (!imported.diary) {
        // The returned status is not needed here; the caller returns kExitBadInput itself when it
        // gets nothing.
        refuse(path, imported.refusal);
        return std::nullopt;
    }
    // Only the protected days that were exported without their text are counted here; the
    // remaining days still go on to the merge.
    if (imported.passedOver)
        std::fprintf(stderr,
                     "tamcal: %zu %s of %s were exported without their text, as they were "
                     "protected; they are passed over.\n",
                     imported.passedOver, imported.passedOver == 1 ? "day" : "days", path.c_str());
    return std::move(imported.diary);
}

// A conflict copy of the profile, once merged, goes into the copies folder.
void putAway(const std::string &path)
{
    const std::optional<CopyMove> moved = putAwayConflictCopy(path);
    if (!moved)
        return;
    const std::string text = copyMoveText(*moved);
    // A move that holds a text is printed to standard output, and any other alternative of
    // CopyMove goes to standard error.
    std::fprintf(std::holds_alternative<std::string>(*moved) ? stdout : stderr, "%s\n",
                 text.c_str());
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
    // The same prompt is used both to plan the merge and to apply it, so any question either step
    // asks reaches the person.
    const MergeOutcome outcome = applyMerge(planMerge(*other, prompt), prompt);
    const std::string summary = mergeSummary(outcome, originOf(request.file));
    if (!outcome.saved) {
        std::fprintf(stderr, "tamcal: %s\n", summary.c_str());
        // A save that failed on the profile itself means the diary was not written; any other
        // cause is reported as bad input.
        return outcome.saved.cause == SaveCause::Profile ? kExitNotWritten : kExitBadInput;
    }
    std::printf("%s\n", summary.c_str());
    // The file is put away only after a saved merge, so a failed import leaves it where it was.
    putAway(request.file);
    return kExitSucceeded;
}

} // namespace tamcal

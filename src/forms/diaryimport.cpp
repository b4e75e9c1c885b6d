/*
 * Connects the merge machinery to the window, for two entry points. Both read another diary's
 * days, let the person pick among days whose texts differ in frmMerge, apply the plan and report
 * through the shared UserPrompt. mergeConflictCopiesShown hands a chooser to
 * tamcal::mergeConflictCopies and reports once for each copy it gets back. importDiaryFile reads
 * one chosen file, then plans and applies the merge itself. Both return true only when a saved
 * merge added or kept both of at least one day.
 */
#include "forms/diaryimport.h"

#include "cli/importformats.h"
#include "forms/frmmerge.h"
#include "notes/copymerge.h"
#include "profile/safefile.h"
#include "profile/userprompt.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Shows the differing days of the plan; false when the person puts the merge off.
bool chooseDays(tamcal::MergePlan &plan, const QString &otherName, QWidget *owner)
{
    // The dialog edits the plan in place, and its choices count only when it is accepted.
    frmMerge dialog(plan, otherName, owner);
    return dialog.exec() == QDialog::Accepted;
}

void tell(tamcal::UserPrompt &prompt, const std::string &text, const char *title, bool isWarning)
{
    prompt.showMessage({text, title, tamcal::MsgButtons::Ok,
                        isWarning ? tamcal::MsgIcon::Exclamation : tamcal::MsgIcon::None, 1});
}

bool changesProfile(const tamcal::MergeOutcome &outcome)
{
    // For example, added 0 and keptBoth 2 with saved true counts as a change, while added 3 with
    // saved false does not.
    return outcome.saved && outcome.added + outcome.keptBoth > 0;
}

} // namespace

bool mergeConflictCopiesShown(QWidget *owner, tamcal::UserPrompt &prompt,
                              std::set<std::string> &leftAlone)
{
    bool isChanged = false;
    // The copy's name comes back in the file system's encoding, so it is decoded before the dialog
    // shows it.
    const auto choose = [owner](tamcal::MergePlan &plan, const std::string &copyName) {
        return chooseDays(plan, QFile::decodeName(copyName.c_str()), owner);
    };
    for (const tamcal::CopyMerge &merge : tamcal::mergeConflictCopies(prompt, choose, leftAlone)) {
        isChanged = isChanged || changesProfile(merge.outcome);
        // Recording the copy means the next folder change in this run does not ask about it again.
        if (tamcal::staysBesideProfile(merge))
            leftAlone.insert(merge.name);
        // The warning icon is used when the copy couldn't be read, nothing was saved, some days
        // weren't opened, or the move gave back something other than a path string.
        const bool isWarning =
            merge.readError || !merge.outcome.saved || !merge.outcome.notOpened.empty() ||
            (merge.movedTo && !std::holds_alternative<std::string>(*merge.movedTo));
        tell(prompt, tamcal::copyMergeSummary(merge), "Copy Merged", isWarning);
    }
    return isChanged;
}

bool importDiaryFile(const QString &path, QWidget *owner, tamcal::UserPrompt &prompt)
{
    const std::string file = QFile::encodeName(path).toStdString();
    const std::string origin = tamcal::originOf(file);
    int error = 0;
    // On failure the optional is empty and error holds the code that fileErrorText describes.
    const std::optional<std::string> bytes = tamcal::readOtherFile(file, error);
    tamcal::ImportedDiary imported;
    if (!bytes)
        imported.refusal = "it can't be read: " + tamcal::fileErrorText(error);
    else
        imported = tamcal::importedDiary(file, *bytes);
    if (!imported.diary) {
        tell(prompt, "Nothing was imported " + origin + ": " + imported.refusal + ".",
             "Not Imported", true);
        return false;
    }
    tamcal::MergePlan plan = tamcal::planMerge(*imported.diary, prompt);
    // Only differing days need a choice, so with none the merge applies without the dialog.
    // Putting it off returns false with no message.
    if (!plan.differing.empty() && !chooseDays(plan, QFileInfo(path).fileName(), owner))
        return false;
    const tamcal::MergeOutcome outcome = tamcal::applyMerge(plan, prompt);
    std::string text = tamcal::mergeSummary(outcome, origin);
    // The file is put away only once its days are saved, so an unsaved merge leaves it where it
    // was.
    if (const auto moved = outcome.saved ? tamcal::putAwayConflictCopy(file) : std::nullopt)
        text += " " + tamcal::copyMoveText(*moved);
    tell(prompt, text, "Diary Imported", !outcome.saved || !outcome.notOpened.empty());
    return changesProfile(outcome);
}

/*
 * Merges conflict copies of the diary profile that lie in its folder into the profile. Each copy's
 * file is read, though never the profile itself nor one over the size limit. It is then planned
 * against the profile, offered to an optional chooser when days differ, and applied; once the
 * profile is saved, it is moved into the copies folder. Paths come from AppSettings.IniPath, so
 * the profile must be located first. Each copy yields a CopyMerge record, which staysBesideProfile
 * and copyMergeSummary turn into a decision and a sentence.
 */
#include "notes/copymerge.h"

#include "profile/conflictcopies.h"
#include "profile/profiletext.h"
#include "profile/safefile.h"
#include "profile/settings.h"

#include <sys/stat.h>

namespace tamcal {

namespace {

// Compares the two stat results with isSameFile, not the path texts; a file that cannot be stat'd
// counts as not the profile.
bool isTheProfile(const std::string &path)
{
    struct stat file, profile;
    return ::stat(path.c_str(), &file) == 0 && ::stat(AppSettings.IniPath.c_str(), &profile) == 0 &&
           isSameFile(file, profile);
}

// With profile "/home/a/t.ini" and name "x" this gives "/home/a/x"; a profile path without a slash
// gives the name alone, since npos + 1 is 0.
std::string besideProfile(const std::string &name)
{
    return AppSettings.IniPath.substr(0, AppSettings.IniPath.rfind('/') + 1) + name;
}

// A read failure returns the record with readError set. The chooser is asked only when days
// differ, and false marks the copy put off. The copy moves only after a saved outcome.
CopyMerge mergeCopy(const std::string &name, UserPrompt &prompt, const MergeChooser &choose)
{
    CopyMerge merge{name, 0, false, {}, std::nullopt};
    const std::string path =
        AppSettings.IniPath.substr(0, AppSettings.IniPath.rfind('/') + 1) + name;
    const auto other = readOtherDiary(path, merge.readError);
    if (!other)
        return merge;
    MergePlan plan = planMerge(*other, prompt);
    if (!plan.differing.empty() && choose && !choose(plan, name)) {
        merge.isPutOff = true;
        return merge;
    }
    merge.outcome = applyMerge(plan, prompt);
    if (merge.outcome.saved)
        merge.movedTo = putAwayConflictCopy(path);
    return merge;
}

} // namespace

std::optional<std::string> readOtherFile(const std::string &path, int &error)
{
    if (isTheProfile(path)) {
        error = kIsTheProfile;
        return std::nullopt;
    }
    return readRegularFile(path, kOtherDiaryLimit, error);
}

std::optional<OtherDiary> readOtherDiary(const std::string &path, int &error)
{
    auto bytes = readOtherFile(path, error);
    if (!bytes)
        return std::nullopt;
    return otherDiaryOf(ProfileText(std::move(*bytes)), originOf(path));
}

// "/a/b/copy.ini" gives "from copy.ini"; a path without a slash is used whole.
std::string originOf(const std::string &path)
{
    return "from " + path.substr(path.rfind('/') + 1);
}

std::optional<CopyMove> putAwayConflictCopy(const std::string &path)
{
    const std::string name = path.substr(path.rfind('/') + 1);
    struct stat file, copy;
    // lstat keeps a link from counting as its target, and the identity test keeps a file of the
    // same name elsewhere from moving.
    if (!isConflictCopyName(name, AppSettings.IniPath) || ::lstat(path.c_str(), &file) != 0 ||
        ::lstat(besideProfile(name).c_str(), &copy) != 0 || !isSameFile(file, copy))
        return std::nullopt;
    return moveIntoCopiesFolder(AppSettings.IniPath, name);
}

std::string copyMoveText(const CopyMove &move)
{
    if (const auto *path = std::get_if<std::string>(&move))
        return "The copy now lies in " + *path + ".";
    const auto &failure = std::get<SafetyCopyFailure>(move);
    return "The copy stays where it is, as it could not be moved: " + failure.file + ": " +
           failure.reason + ".";
}

std::vector<CopyMerge> mergeConflictCopies(UserPrompt &prompt, const MergeChooser &choose,
                                           const std::set<std::string> &leftAlone)
{
    std::vector<CopyMerge> merges;
    // Nothing is merged while the profile itself could not be read.
    if (UnreadableProfileError)
        return merges;
    for (const std::string &name : conflictCopyNames(AppSettings.IniPath))
        if (!leftAlone.contains(name))
            merges.push_back(mergeCopy(name, prompt, choose));
    return merges;
}

bool staysBesideProfile(const CopyMerge &merge)
{
    return merge.readError || merge.isPutOff || !merge.movedTo ||
           !std::holds_alternative<std::string>(*merge.movedTo);
}

std::string copyMergeSummary(const CopyMerge &merge)
{
    // A read error is told before a put-off, and a move is added only when one was tried.
    if (merge.readError)
        return "The copy " + merge.name + " could not be read: " + fileErrorText(merge.readError) +
               ".";
    if (merge.isPutOff)
        return "The copy " + merge.name + " was left as it is, to be merged another time.";
    std::string text = mergeSummary(merge.outcome, "from " + merge.name);
    if (merge.movedTo)
        text += " " + copyMoveText(*merge.movedTo);
    return text;
}

} // namespace tamcal

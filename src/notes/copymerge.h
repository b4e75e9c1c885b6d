#pragma once

#include "notes/diarymerge.h"
#include "profile/safetycopy.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace tamcal {

class UserPrompt;

// The largest file taken as another copy of the diary: many times a diary kept
// for a lifetime, and little enough to read at once.
inline constexpr std::size_t kOtherDiaryLimit = std::size_t{64} << 20;

// The bytes of a file to merge from: a regular file of at most
// kOtherDiaryLimit bytes, never the profile itself. Nothing when it cannot be
// read; `error` then tells why.
std::optional<std::string> readOtherFile(const std::string &path, int &error);

// Another copy of the diary from its file, a profile or a safety copy, read as
// readOtherFile reads it.
std::optional<OtherDiary> readOtherDiary(const std::string &path, int &error);

// Where a merged conflict copy went: its path in the copies folder, or why it
// stays where it was.
using CopyMove = std::variant<std::string, SafetyCopyFailure>;

// After a merge from `path`: a conflict copy of the profile in its folder goes
// into the copies folder; any other file stays (nothing).
std::optional<CopyMove> putAwayConflictCopy(const std::string &path);

// Where the copy went, in a sentence for the person.
std::string copyMoveText(const CopyMove &move);

// "from <the file's name>", as the line between two texts of a day says it.
std::string originOf(const std::string &path);

// Lets the person choose for the differing days of a plan from the copy of
// that file name; false leaves the copy as it is, merged another time.
using MergeChooser = std::function<bool(MergePlan &plan, const std::string &copyName)>;

// One conflict copy merged into the profile, and where the copy went.
struct CopyMerge
{
    std::string name; // the copy's file name in the profile's folder
    int readError = 0;
    bool isPutOff = false; // the person left it for later
    MergeOutcome outcome;
    std::optional<CopyMove> movedTo; // once the profile took its days
};

// Merges every conflict copy beside the profile, one after another, but those
// named in `leftAlone`; each copy whose days the profile took is moved into
// the copies folder, never deleted.
std::vector<CopyMerge> mergeConflictCopies(UserPrompt &prompt, const MergeChooser &choose = {},
                                           const std::set<std::string> &leftAlone = {});

// True when the copy stays beside the profile after its merge: put off, not
// read, or not moved.
bool staysBesideProfile(const CopyMerge &merge);

// What became of one copy, in words for the person.
std::string copyMergeSummary(const CopyMerge &merge);

} // namespace tamcal

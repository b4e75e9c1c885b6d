/*
 * Recognises the copies that file-sync tools leave of the profile, and lists them. The profile's
 * file name is split into stem and extension. A candidate must start with the stem and end with
 * the extension, and what lies between must fit one of the marks. conflictCopyNames walks the
 * profile's folder and keeps the regular files that match, sorted.
 */
#include "profile/conflictcopies.h"

#include "profile/safefile.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace tamcal {

namespace {

// What each sync tool puts between the profile's name and its extension: "#"
// stands for a digit, "*" for one character or more.
constexpr std::string_view kConflictMarks[] = {
    ".sync-conflict-########-######-*",     // Syncthing, with the device's short name
    " (conflicted copy ####-##-## ######)", // Nextcloud
    " (*'s conflicted copy ####-##-##)",    // Dropbox, with the person's name
};

// The lengths must be equal; each '#' accepts exactly one ASCII digit, and every other pattern
// character must match itself.
bool matchesPart(std::string_view text, std::string_view pattern)
{
    return text.size() == pattern.size() &&
           std::equal(text.begin(), text.end(), pattern.begin(),
                      [](char c, char p) { return p == '#' ? c >= '0' && c <= '9' : c == p; });
}

// Handles at most one '*'. Its fixed parts must match the two ends of the text. The text must also
// be longer than both together, so the star covers at least one character.
bool matchesMark(std::string_view text, std::string_view mark)
{
    const std::size_t star = mark.find('*');
    if (star == std::string_view::npos)
        return matchesPart(text, mark);
    const std::string_view before = mark.substr(0, star);
    const std::string_view after = mark.substr(star + 1);
    return text.size() > before.size() + after.size() &&
           matchesPart(text.substr(0, before.size()), before) &&
           matchesPart(text.substr(text.size() - after.size()), after);
}

} // namespace

bool isConflictCopyName(std::string_view fileName, const std::string &profile)
{
    // With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    const std::string name = profile.substr(profile.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    // A dot at position 0, as in ".tamcal", is not taken as an extension.
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string_view stem =
        std::string_view(name).substr(0, hasExtension ? dot : name.size());
    const std::string_view extension =
        hasExtension ? std::string_view(name).substr(dot) : std::string_view();
    // Names containing a slash are rejected. The size check keeps stem and extension from
    // overlapping. The profile's own name leaves an empty mark, which no pattern accepts.
    if (fileName.find('/') != std::string_view::npos || !fileName.starts_with(stem) ||
        !fileName.ends_with(extension) || fileName.size() < stem.size() + extension.size())
        return false;
    const std::string_view mark =
        fileName.substr(stem.size(), fileName.size() - stem.size() - extension.size());
    return std::any_of(std::begin(kConflictMarks), std::end(kConflictMarks),
                       [&](std::string_view pattern) { return matchesMark(mark, pattern); });
}

std::vector<std::string> conflictCopyNames(const std::string &profile)
{
    std::vector<std::string> names;
    // Keeps the trailing slash; a bare file name gives an empty folder, listed as ".".
    const std::string folder = profile.substr(0, profile.rfind('/') + 1);
    const OpenFile listing(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing.isOpen())
        return names;
    visitEntries(listing.descriptor(), [&](const char *name, const struct stat &status) {
        if (S_ISREG(status.st_mode) && isConflictCopyName(name, profile))
            names.emplace_back(name);
        return true;
    });
    // Directory entries come in no defined order, so they are sorted.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tamcal

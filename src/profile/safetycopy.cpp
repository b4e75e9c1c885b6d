#include "profile/safetycopy.h"

#include "profile/inifile.h"
#include "profile/safefile.h"
#include "profile/settings.h"
#include "profile/userprompt.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamcal {

namespace {

constexpr const char *kFolderName = "backups";
// What stands between a copy's name and its extension.
constexpr std::string_view kDatePattern = "-0000-00-00";

std::string isoDate(std::chrono::year_month_day date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

// The profile's folder with its "/", or empty for the current folder.
std::string profileFolderOf(const std::string &profile)
{
    return profile.substr(0, profile.rfind('/') + 1);
}

// A profile's file name split before its extension (from the last dot on, none
// for a leading dot), so that the date goes between the two.
struct NameParts
{
    std::string stem;
    std::string extension;
};

NameParts nameParts(const std::string &profile)
{
    const std::string name = profile.substr(profile.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0)
        return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

// Whether the file name is one of this profile's daily copies.
bool isDatedCopy(std::string_view fileName, const NameParts &parts)
{
    const std::size_t size = parts.stem.size() + kDatePattern.size() + parts.extension.size();
    if (fileName.size() != size || !fileName.starts_with(parts.stem) ||
        !fileName.ends_with(parts.extension))
        return false;
    const std::string_view date = fileName.substr(parts.stem.size(), kDatePattern.size());
    for (std::size_t i = 0; i < kDatePattern.size(); ++i) {
        const bool digit = date[i] >= '0' && date[i] <= '9';
        if (kDatePattern[i] == '0' ? !digit : date[i] != kDatePattern[i])
            return false;
    }
    return true;
}

SafetyCopyFailure failure(const std::string &file, int error)
{
    return {file, fileErrorText(error)};
}

// 0 when the status is of a real folder of this user.
int privateFolderError(const struct stat &status)
{
    if (S_ISLNK(status.st_mode))
        return kNotAFolderOfYours;
    if (!S_ISDIR(status.st_mode))
        return EEXIST;
    return status.st_uid == ::geteuid() ? 0 : kNotAFolderOfYours;
}

// The copies folder, open, made with mode 0700 when it is missing.
OpenFile openCopiesFolder(const std::string &folder)
{
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return OpenFile::failed(errno);
    return openChecked(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW, privateFolderError);
}

// A new file of that name in the folder. A stale one left by a copy cut short,
// or anything else put there, is removed (a link itself, never what it names).
OpenFile createInFolder(int folder, const std::string &name)
{
    OpenFile file = createNewFileAt(folder, name);
    if (file.isOpen() || file.error() != EEXIST)
        return file;
    ::unlinkat(folder, name.c_str(), 0);
    return createNewFileAt(folder, name);
}

// 0 when all of the source is in the target and on the disk, else the reason.
int copyBytes(int source, int target)
{
    std::string buffer(65536, '\0');
    for (;;) {
        const ssize_t count = ::read(source, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return errno;
        if (count == 0)
            break;
        if (!writeAll(target, std::string_view(buffer.data(), static_cast<std::size_t>(count))))
            return errno;
    }
    return ::fsync(target) == 0 ? 0 : errno;
}

// Copies through a file of another name, so that a copy cut short never passes
// for the day's copy.
std::optional<SafetyCopyFailure> copyProfile(const std::string &profile, int folder,
                                             const std::string &folderPath,
                                             const std::string &target)
{
    const OpenFile source = openRegularFile(profile);
    if (!source.isOpen())
        return failure(profile, source.error());
    const std::string partial = target + ".part";
    OpenFile copy = createInFolder(folder, partial);
    if (!copy.isOpen())
        return failure(folderPath + "/" + partial, copy.error());
    int error = copyBytes(source.descriptor(), copy.descriptor());
    if (const int closeError = copy.close(); !error)
        error = closeError;
    if (!error && ::renameat(folder, partial.c_str(), folder, target.c_str()) != 0)
        error = errno;
    if (!error)
        return std::nullopt;
    ::unlinkat(folder, partial.c_str(), 0);
    return failure(folderPath + "/" + target, error);
}

// The names of the profile's dated copies that are regular files, newest first:
// the dates in the names sort as the days do.
std::optional<std::vector<std::string>> datedCopies(int folder, const NameParts &parts)
{
    std::vector<std::string> names;
    const bool isListed = visitEntries(folder, [&](const char *name, const struct stat &status) {
        if (S_ISREG(status.st_mode) && isDatedCopy(name, parts))
            names.emplace_back(name);
        return true;
    });
    if (!isListed)
        return std::nullopt;
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

std::optional<SafetyCopyFailure> removeOldCopies(int folder, const std::string &folderPath,
                                                 const NameParts &parts, int keep)
{
    const auto names = datedCopies(folder, parts);
    if (!names)
        return failure(folderPath, errno);
    for (std::size_t i = static_cast<std::size_t>(keep); i < names->size(); ++i) {
        if (::unlinkat(folder, (*names)[i].c_str(), 0) != 0 && errno != ENOENT)
            return failure(folderPath + "/" + (*names)[i], errno);
    }
    return std::nullopt;
}

bool isRegularFileAt(int folder, const std::string &name)
{
    struct stat status;
    return ::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(status.st_mode);
}

std::optional<int> storedCount(const std::string &profile)
{
    const std::string text = ReadIni("Main", "Backups", std::string(), profile);
    int count = 0;
    const char *end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, count);
    if (text.empty() || text.front() == '-' || last != end)
        return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return INT_MAX;
    return error == std::errc() ? std::optional(count) : std::nullopt;
}

} // namespace

int safetyCopyCount(const std::string &profile)
{
    return storedCount(profile).value_or(kDefaultSafetyCopies);
}

bool isSafetyCopyCountValid(const std::string &profile)
{
    return storedCount(profile) || ReadIni("Main", "Backups", "none", profile) == "none";
}

std::string safetyCopyFolder(const std::string &profile)
{
    return profileFolderOf(profile) + kFolderName;
}

std::string safetyCopyName(const std::string &profile, std::chrono::year_month_day day)
{
    const NameParts parts = nameParts(profile);
    return parts.stem + "-" + isoDate(day) + parts.extension;
}

std::optional<SafetyCopyFailure> keepSafetyCopy(const std::string &profile,
                                                std::chrono::year_month_day today, int keep)
{
    struct stat status;
    if (keep <= 0 || (::stat(profile.c_str(), &status) != 0 && errno == ENOENT))
        return std::nullopt;
    const std::string folderPath = safetyCopyFolder(profile);
    const OpenFile folder = openCopiesFolder(folderPath);
    if (!folder.isOpen())
        return failure(folderPath, folder.error());
    const std::string target = safetyCopyName(profile, today);
    if (isRegularFileAt(folder.descriptor(), target))
        return std::nullopt;
    if (auto failed = copyProfile(profile, folder.descriptor(), folderPath, target))
        return failed;
    return removeOldCopies(folder.descriptor(), folderPath, nameParts(profile), keep);
}

namespace {

// A name in the copies folder that is free: the file's own, or with "-2", "-3"
// and on before its extension.
std::string freeName(const std::string &name, int attempt)
{
    if (attempt == 1)
        return name;
    const NameParts parts = nameParts(name);
    return parts.stem + "-" + std::to_string(attempt) + parts.extension;
}

// Moves the entry without ever replacing one at the target: where the file
// system cannot rename so, a hard link and the removal of the old name do it.
int moveWithoutReplacing(int fromFolder, const std::string &from, int toFolder,
                         const std::string &to)
{
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0)
        return errno;
    return ::unlinkat(fromFolder, from.c_str(), 0) == 0 ? 0 : errno;
}

} // namespace

std::variant<std::string, SafetyCopyFailure> moveIntoCopiesFolder(const std::string &profile,
                                                                  const std::string &fileName)
{
    const std::string folderPath = safetyCopyFolder(profile);
    const std::string profileFolder = profileFolderOf(profile);
    const OpenFile from(::open(profileFolder.empty() ? "." : profileFolder.c_str(),
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!from.isOpen())
        return failure(profileFolder, errno);
    if (!isRegularFileAt(from.descriptor(), fileName))
        return failure(profileFolder + fileName, kNotARegularFile);
    const OpenFile folder = openCopiesFolder(folderPath);
    if (!folder.isOpen())
        return failure(folderPath, folder.error());
    for (int attempt = 1;; ++attempt) {
        const std::string target = freeName(fileName, attempt);
        const int error =
            moveWithoutReplacing(from.descriptor(), fileName, folder.descriptor(), target);
        if (error == 0)
            return folderPath + "/" + target;
        if (error != EEXIST)
            return failure(profileFolder + fileName, error);
    }
}

bool isSafetyCopy(const std::string &profile, const struct stat &file)
{
    const OpenFile folder(
        ::open(safetyCopyFolder(profile).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    bool isCopy = false;
    if (folder.isOpen()) {
        visitEntries(folder.descriptor(), [&](const char *, const struct stat &status) {
            isCopy = S_ISREG(status.st_mode) && isSameFile(status, file);
            return !isCopy;
        });
    }
    return isCopy;
}

std::chrono::year_month_day localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {std::chrono::year(local.tm_year + 1900),
            std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
            std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

std::optional<SafetyCopyFailure> keepDailySafetyCopy()
{
    // A profile that could not be read is not written either: nothing to keep.
    if (UnreadableProfileError)
        return std::nullopt;
    const std::string &profile = AppSettings.IniPath;
    return keepSafetyCopy(profile, SafetyCopyToday(), safetyCopyCount(profile));
}

void tellSafetyCopyFailure(const SafetyCopyFailure &failure, bool isNoteSaved, UserPrompt &prompt)
{
    if (SafetyCopyFailureReported)
        return;
    SafetyCopyFailureReported = true;
    Message message;
    message.text = "Today's safety copy of the diary could not be made: " + failure.file + ": " +
                   failure.reason + ".\r\n\r\n" +
                   (isNoteSaved ? "Your note is saved all the same. " : "") +
                   "Until the program starts again, no other failed copy is reported.";
    message.title = "Safety Copy Not Made";
    message.icon = MsgIcon::Exclamation;
    prompt.showMessage(message);
}

} // namespace tamcal

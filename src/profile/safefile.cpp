/*
 * Opens, reads and writes files so that a pipe, device or folder is never read and a path swapped
 * during its open is refused. OpenFile owns one descriptor, closing it once, or carries the error
 * number of a failed open. openChecked looks at the path, opens it, then looks at the open file
 * with the same check and compares device and inode. The readers ask readToEnd for one byte past
 * their limit, so a file longer than the limit is told apart from one that just fits. The own
 * error numbers are negative, and fileErrorText gives words for them and the system's text for the
 * rest.
 */
#include "profile/safefile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tamcal {

namespace {

// Room added to a buffer for each read that finds it full.
constexpr std::size_t kReadStep = 65536;

// A folder gets EISDIR so the system's own wording is used; pipes, devices and the rest get
// kNotARegularFile.
int regularFileError(const struct stat &status)
{
    if (S_ISREG(status.st_mode))
        return 0;
    return S_ISDIR(status.st_mode) ? EISDIR : kNotARegularFile;
}

} // namespace

std::string fileErrorText(int error)
{
    switch (error) {
    // 0 carries no reason, so it gets plain words rather than strerror's text for success.
    case 0:
        return "unknown reason";
    case kNotARegularFile:
        return "it is no regular file (a pipe or a device)";
    case kIsTheProfile:
        return "it is the diary's profile";
    case kIsASafetyCopy:
        return "it is a safety copy of the diary";
    case kLineTooLong:
        return "its first line is too long";
    case kNotAFolderOfYours:
        return "it is a link, or a folder of another user";
    case kChangedWhileOpened:
        return "it was replaced while it was being opened";
    default:
        return std::strerror(error);
    }
}

OpenFile OpenFile::failed(int error)
{
    OpenFile file;
    file.m_error = error;
    return file;
}

OpenFile::~OpenFile()
{
    close();
}

// The source is left at -1, so only one of the two objects ever closes the descriptor.
OpenFile::OpenFile(OpenFile &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)), m_error(other.m_error)
{
}

OpenFile &OpenFile::operator=(OpenFile &&other) noexcept
{
    // Without this guard a self-move would close the descriptor and then take back -1.
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_error = other.m_error;
    }
    return *this;
}

int OpenFile::close()
{
    if (m_descriptor < 0)
        return 0;
    const int result = ::close(std::exchange(m_descriptor, -1));
    // An interrupted close is not reported as a failure.
    return result == 0 || errno == EINTR ? 0 : errno;
}

OpenFile openChecked(const std::string &path, int flags, FileCheck check)
{
    struct stat before;
    // With O_NOFOLLOW the open refuses a link, so lstat looks at the link itself to match;
    // otherwise stat follows it as the open will.
    const bool isFollowed = (flags & O_NOFOLLOW) == 0;
    if ((isFollowed ? ::stat(path.c_str(), &before) : ::lstat(path.c_str(), &before)) != 0)
        return OpenFile::failed(errno);
    if (const int error = check(before))
        return OpenFile::failed(error);
    // O_NOCTTY keeps an opened terminal from becoming the controlling one; O_CLOEXEC keeps the
    // descriptor from child programs.
    OpenFile file(::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY));
    if (!file.isOpen())
        return OpenFile::failed(errno);
    struct stat opened;
    if (::fstat(file.descriptor(), &opened) != 0)
        return OpenFile::failed(errno);
    // The path may name something else by now, so the open file itself is checked again.
    if (const int error = check(opened))
        return OpenFile::failed(error);
    return isSameFile(before, opened) ? std::move(file) : OpenFile::failed(kChangedWhileOpened);
}

OpenFile openRegularFile(const std::string &path)
{
    // O_NONBLOCK makes opening a pipe with no writer return at once instead of waiting; the check
    // after the open then refuses it.
    return openChecked(path, O_RDONLY | O_NONBLOCK, regularFileError);
}

bool readToEnd(int descriptor, std::string &bytes, std::size_t limit)
{
    std::size_t filled = 0;
    while (filled < limit) {
        // The buffer grows by kReadStep, capped at the limit: for a limit of 100001, first 65536
        // bytes, then 100001.
        if (filled == bytes.size())
            bytes.resize(std::min(limit, bytes.size() + kReadStep));
        const ssize_t count = ::read(descriptor, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    // Drops the room that no read filled.
    bytes.resize(filled);
    return true;
}

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0) {
            // A write of nothing sets no errno, so ENOSPC is set for the caller.
            if (count == 0)
                errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

namespace {

// The first `limit` bytes of a regular file.
std::optional<std::string> readUpTo(const std::string &path, std::size_t limit, int &error)
{
    const OpenFile file = openRegularFile(path);
    if (!file.isOpen()) {
        error = file.error();
        return std::nullopt;
    }
    std::string bytes;
    if (!readToEnd(file.descriptor(), bytes, limit)) {
        error = errno;
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::string> readFirstLine(const std::string &path, std::size_t limit, int &error)
{
    // One byte more than a line may hold, to see where a line of `limit` bytes ends.
    std::optional<std::string> bytes = readUpTo(path, limit + 1, error);
    if (!bytes)
        return std::nullopt;
    const std::size_t end = bytes->find_first_of("\r\n");
    // With a limit of 10, up to 11 bytes are read: "abcdefghij\n" ends at 10 and passes, while 11
    // bytes without a line end fail.
    if (end == std::string::npos && bytes->size() > limit) {
        error = kLineTooLong;
        return std::nullopt;
    }
    // With no line end, end is npos, so the whole read is kept.
    bytes->resize(std::min(end, bytes->size()));
    return bytes;
}

std::optional<std::string> readRegularFile(const std::string &path, std::size_t limit, int &error)
{
    std::optional<std::string> bytes = readUpTo(path, limit + 1, error);
    // A file of exactly `limit` bytes passes; one byte more gives EFBIG.
    if (bytes && bytes->size() > limit) {
        error = EFBIG;
        return std::nullopt;
    }
    return bytes;
}

// Calls `visit` with each name in the folder and the status of the entry itself
// (a link is not followed) until it returns false; false when the folder could
// not be listed.
bool visitEntries(int folder, const std::function<bool(const char *, const struct stat &)> &visit)
{
    // fdopendir takes over its descriptor and closedir closes it, so "." is opened anew and the
    // caller's descriptor stays open.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *entries = listing < 0 ? nullptr : ::fdopendir(listing);
    if (!entries) {
        if (listing >= 0)
            ::close(listing);
        return false;
    }
    struct stat status;
    for (const dirent *entry = ::readdir(entries); entry; entry = ::readdir(entries)) {
        // An entry whose status can't be read is skipped.
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            !visit(entry->d_name, status))
            break;
    }
    ::closedir(entries);
    return true;
}

OpenFile createNewFileAt(int folder, const std::string &name)
{
    // O_EXCL fails with EEXIST when anything is at the name, a dangling link included.
    OpenFile file(::openat(folder, name.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600));
    return file.isOpen() ? std::move(file) : OpenFile::failed(errno);
}

bool isSameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace tamcal

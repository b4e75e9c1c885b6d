#include "profile/profilefile.h"

#include "profile/safefile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace tamcal {

namespace {

bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool isMissingError(int error)
{
    return error == ENOENT || error == ENOTDIR;
}

std::string folderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new temporary file beside `path`, readable by its owner alone until the
// permissions of the file it replaces are given to it.
OpenFile createTemporary(const std::string &path, std::string &name)
{
    static std::atomic<unsigned> counter = 0;
    OpenFile file = OpenFile::failed(EEXIST);
    for (int attempt = 0; attempt < 100 && file.error() == EEXIST; ++attempt) {
        name = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        file = createNewFileAt(AT_FDCWD, name);
    }
    return file;
}

bool keepPermissions(int descriptor, const struct stat &previous)
{
    if (previous.st_uid != ::geteuid() || previous.st_gid != ::getegid()) {
        // Only root may give a file away; anyone else keeps what they can.
        [[maybe_unused]] const int ignored = ::fchown(descriptor, previous.st_uid, previous.st_gid);
    }
    return ::fchmod(descriptor, previous.st_mode & 07777) == 0;
}

// Makes the rename itself durable; the old or the new file is whole either way.
void syncFolder(const std::string &path)
{
    const int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// The step that failed, with errno still telling why; nothing when all went well.
std::optional<WriteStep> fillTemporary(int descriptor, const std::string &bytes,
                                       const struct stat *previous)
{
    if ((previous && !keepPermissions(descriptor, *previous)) || !writeAll(descriptor, bytes))
        return WriteStep::Write;
    if (::fsync(descriptor) != 0)
        return WriteStep::Flush;
    return std::nullopt;
}

} // namespace

FileIdentity FileIdentity::of(const struct stat &status)
{
    return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    return device == other.device && inode == other.inode && size == other.size &&
           modified == other.modified && changed == other.changed;
}

FileContent readWholeFile(const std::string &path)
{
    FileContent content;
    const OpenFile file = openRegularFile(path);
    if (!file.isOpen()) {
        content.state = isMissingError(file.error()) ? FileState::Missing : FileState::Unreadable;
        content.error = file.error();
        return content;
    }
    struct stat status;
    if (::fstat(file.descriptor(), &status) != 0) {
        content.error = errno;
        return content;
    }
    content.identity = FileIdentity::of(status);
    // One byte more than the file holds, so that the read which finds its
    // end needn't grow (and copy) a buffer the size of the whole profile.
    content.bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    if (readToEnd(file.descriptor(), content.bytes, SIZE_MAX))
        content.state = FileState::Present;
    else
        content.error = errno;
    return content;
}

std::string replacementTarget(const std::string &path)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

int replaceError(const std::string &path, const struct stat &status)
{
    if (!S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? EISDIR : kNotARegularFile;
    if ((status.st_mode & 0222) == 0)
        return EACCES;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

std::optional<FileIdentity> replaceFile(const std::string &path, const std::string &bytes,
                                        const struct stat *previous, WriteFailure &failure)
{
    std::string temporary;
    const OpenFile file = createTemporary(path, temporary);
    if (!file.isOpen()) {
        failure = {WriteStep::Temporary, file.error(), path, temporary};
        return std::nullopt;
    }
    std::optional<WriteStep> failedStep = fillTemporary(file.descriptor(), bytes, previous);
    if (!failedStep && ::rename(temporary.c_str(), path.c_str()) != 0)
        failedStep = WriteStep::Rename;
    if (failedStep) {
        failure = {*failedStep, errno, path, temporary};
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    syncFolder(path);
    // Taken after the rename, which moves the change time of the new file.
    struct stat status;
    const bool known = ::fstat(file.descriptor(), &status) == 0;
    return known ? std::optional(FileIdentity::of(status)) : std::optional(FileIdentity());
}

timespec currentTime()
{
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

} // namespace tamcal

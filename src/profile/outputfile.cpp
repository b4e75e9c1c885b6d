#include "profile/outputfile.h"

#include "profile/safetycopy.h"
#include "profile/settings.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tamcal {

namespace {

// How often a file that comes and goes between two opens is tried again.
constexpr int kOpenAttempts = 3;

// The file this program made last with createOutput: while it has no other
// name, it is no safety copy, and a report appending to it chunk by chunk
// needn't look through the copies folder each time.
struct stat lastCreated
{
};

bool isOwnNewFile(const struct stat &file)
{
    return isSameFile(file, lastCreated) && file.st_nlink == 1;
}

int protectedError(const struct stat &file)
{
    struct stat profile;
    if (::stat(AppSettings.IniPath.c_str(), &profile) == 0 && isSameFile(profile, file))
        return kIsTheProfile;
    return !isOwnNewFile(file) && isSafetyCopy(AppSettings.IniPath, file) ? kIsASafetyCopy : 0;
}

int appendFlag(OutputMode mode)
{
    return mode == OutputMode::Append ? O_APPEND : 0;
}

OpenFile createOutput(const std::string &path, OutputMode mode)
{
    OpenFile file(::open(
        path.c_str(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | appendFlag(mode), 0600));
    if (!file.isOpen())
        return OpenFile::failed(errno);
    if (::fstat(file.descriptor(), &lastCreated) != 0)
        lastCreated = {};
    return file;
}

// The open file checked and made ready: a regular file emptied for Replace
// (waiting never concerns it), anything else blocking again.
OpenFile readyExisting(OpenFile file, OutputMode mode)
{
    struct stat status;
    if (::fstat(file.descriptor(), &status) != 0)
        return OpenFile::failed(errno);
    if (const int error = protectedError(status))
        return OpenFile::failed(error);
    if (S_ISREG(status.st_mode))
        return mode == OutputMode::Replace && ::ftruncate(file.descriptor(), 0) != 0
                   ? OpenFile::failed(errno)
                   : std::move(file);
    // A pipe with a reader, a terminal: written as any program writes them.
    const int flags = ::fcntl(file.descriptor(), F_GETFL);
    if (flags < 0 || ::fcntl(file.descriptor(), F_SETFL, flags & ~O_NONBLOCK) != 0)
        return OpenFile::failed(errno);
    return file;
}

} // namespace

int protectedFileError(const std::string &path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? protectedError(status) : 0;
}

OpenFile openOutputFile(const std::string &path, OutputMode mode)
{
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        OpenFile existing(
            ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | appendFlag(mode)));
        if (existing.isOpen())
            return readyExisting(std::move(existing), mode);
        if (errno != ENOENT)
            return OpenFile::failed(errno);
        OpenFile created = createOutput(path, mode);
        // EEXIST: made by someone else since the first open, or a link to nowhere.
        if (created.isOpen() || created.error() != EEXIST)
            return created;
    }
    return OpenFile::failed(EEXIST);
}

} // namespace tamcal

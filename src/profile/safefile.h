#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct stat;

namespace tamcal {

// Error numbers of our own, beside the system's: a path that names no regular
// file (a folder, a pipe, a device) is never read, so nothing waits on a pipe or
// reads a device without end; and the program never writes over its own diary.
inline constexpr int kNotARegularFile = -1;
inline constexpr int kIsTheProfile = -2;
inline constexpr int kIsASafetyCopy = -3;
inline constexpr int kLineTooLong = -4;
inline constexpr int kNotAFolderOfYours = -5;
inline constexpr int kChangedWhileOpened = -6;

// The system's reason for an error number, or our own words for ours.
std::string fileErrorText(int error);

// An open file descriptor, closed when the object goes; or why none was opened.
class OpenFile
{
public:
    OpenFile() = default;
    explicit OpenFile(int descriptor) : m_descriptor(descriptor) {}
    static OpenFile failed(int error);
    ~OpenFile();
    OpenFile(OpenFile &&other) noexcept;
    OpenFile &operator=(OpenFile &&other) noexcept;
    OpenFile(const OpenFile &) = delete;
    OpenFile &operator=(const OpenFile &) = delete;

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    int error() const { return m_error; }
    // Closes now; the error number when the close reports a failed write, else 0.
    int close();

private:
    int m_descriptor = -1;
    int m_error = 0;
};

// What a file must be to be opened: 0 when its status is fine, else why not.
using FileCheck = int (*)(const struct stat &status);

// Opens the path with `flags` (O_NOFOLLOW: a link itself is looked at) only
// when `check` accepts what it names both before the open and once open, and
// both are the same file; else the check's reason, or kChangedWhileOpened.
OpenFile openChecked(const std::string &path, int flags, FileCheck check);

// Opens a regular file for reading, through links. The path is looked at before
// the open, the open never blocks, and the open file is looked at again, so a
// pipe or a device put in its place fails with kNotARegularFile.
OpenFile openRegularFile(const std::string &path);

// Reads from the descriptor to the end, at most `limit` bytes; false with errno
// set when a read fails. `bytes` may hold room to fill already.
bool readToEnd(int descriptor, std::string &bytes, std::size_t limit);

// All of the bytes, or false with errno set (ENOSPC when the disk took none).
bool writeAll(int descriptor, std::string_view bytes);

// The first line of a regular file, without its line end, found within `limit`
// bytes. Nothing when the file can't be read; `error` then tells why.
std::optional<std::string> readFirstLine(const std::string &path, std::size_t limit, int &error);

// A regular file of at most `limit` bytes, whole (a picture, a file to import).
std::optional<std::string> readRegularFile(const std::string &path, std::size_t limit, int &error);

// A new file, made by this call and by no one else, that is no link: created
// with mode 0600 in the folder open as `folder` (AT_FDCWD: the current one).
OpenFile createNewFileAt(int folder, const std::string &name);

// Calls `visit` with each name in the folder and the status of the entry itself
// (a link is not followed) until it returns false; false when the folder could
// not be listed.
bool visitEntries(int folder, const std::function<bool(const char *, const struct stat &)> &visit);

// Whether two statuses are of the same file, whatever paths led to them.
bool isSameFile(const struct stat &a, const struct stat &b);

} // namespace tamcal

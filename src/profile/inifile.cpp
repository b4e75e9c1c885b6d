/*
 * Gives the program its profile reads and writes through one process-wide ProfileCache, guarded by
 * one mutex. Each read loads a snapshot of the file's text from the cache and looks values up in
 * it. When no text could be loaded, a read gives the default or an empty result. Writes first
 * check their entries and refuse the run's profile if it could not be read. Then, under the lock,
 * they pass the cache an edit built from the current text, so the read and the write cannot
 * interleave with another thread's.
 */
#include "profile/inifile.h"

#include "profile/asciitext.h"
#include "profile/profilecache.h"
#include "profile/profiletext.h"
#include "profile/settings.h"

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace tamcal {

namespace {

// One cache for every profile of the process; the mutex also keeps a
// read-modify-write of one thread from interleaving with another thread's.
std::mutex cacheMutex;
// Built on first use; every caller in this file holds cacheMutex first.
ProfileCache &cache()
{
    static ProfileCache instance;
    return instance;
}

// Cuts by bytes: a 2500-byte value with maxLength 1999 keeps its first 1999 bytes.
std::string cut(std::string text, std::size_t maxLength)
{
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

// A write to the profile of this run while it could not be read is refused.
std::optional<WriteFailure> refusedWrite(const std::string &file)
{
    // Applies only while UnreadableProfileError is nonzero, and only to AppSettings.IniPath; other
    // files are written normally.
    if (UnreadableProfileError == 0 || file != AppSettings.IniPath)
        return std::nullopt;
    return WriteFailure{WriteStep::Read, UnreadableProfileError, file, file};
}

} // namespace

std::string ReadIni(const std::string &section, const std::string &key,
                    const std::string &defaultValue, const std::string &file, std::size_t maxLength)
{
    std::optional<std::string_view> stored;
    std::lock_guard guard(cacheMutex);
    const ProfileSnapshot snapshot = cache().load(file);
    if (snapshot.text)
        stored = snapshot.text->value(section, key);
    if (!stored)
        return cut(std::string(trimTrailingBlanks(defaultValue)), maxLength);
    // The value is copied into its own string while the snapshot is still in scope.
    return cut(std::string(*stored), maxLength);
}

void PreloadIni(const std::string &file)
{
    std::lock_guard guard(cacheMutex);
    cache().load(file);
}

std::vector<std::string> ReadIniKeys(const std::string &section, const std::string &file)
{
    std::lock_guard guard(cacheMutex);
    const ProfileSnapshot snapshot = cache().load(file);
    return snapshot.text ? snapshot.text->keyNames(section) : std::vector<std::string>();
}

std::vector<std::string> ReadIniHiddenKeys(const std::string &section, const std::string &file)
{
    std::lock_guard guard(cacheMutex);
    const ProfileSnapshot snapshot = cache().load(file);
    return snapshot.text ? snapshot.text->hiddenKeyNames(section) : std::vector<std::string>();
}

std::vector<std::pair<std::string, std::string>> ReadIniSection(const std::string &section,
                                                                const std::string &file)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::lock_guard guard(cacheMutex);
    const ProfileSnapshot snapshot = cache().load(file);
    if (!snapshot.text)
        return entries;
    // Each listed key is looked up again for its value, and a miss gives an empty value instead of
    // dropping the key.
    for (std::string &key : snapshot.text->keyNames(section)) {
        std::string value(snapshot.text->value(section, key).value_or(std::string_view()));
        entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

std::optional<std::string> FindIniValue(const std::string &section,
                                        const std::function<bool(std::string_view)> &matches,
                                        const std::string &file)
{
    std::lock_guard guard(cacheMutex);
    const ProfileSnapshot snapshot = cache().load(file);
    if (!snapshot.text)
        return std::nullopt;
    const auto found = snapshot.text->firstValue(section, matches);
    // The match is copied before the snapshot leaves scope.
    return found ? std::optional<std::string>(*found) : std::nullopt;
}

WriteResult WriteIni(const std::string &section, const std::string &key,
                     const std::optional<std::string> &value, const std::string &file)
{
    // Checked before the lock is taken: an empty file name or an entry that cannot be written
    // fails as WriteStep::Entry with EINVAL, and nothing is touched.
    if (file.empty() || !isWritableEntry(section, key, value))
        return WriteFailure{WriteStep::Entry, EINVAL, file, file};
    if (auto refused = refusedWrite(file))
        return *refused;
    std::lock_guard guard(cacheMutex);
    // The edit is built from the text the cache holds at that moment, under the lock, so a change
    // made just before is never overwritten.
    return cache().edit(
        file, [&](const ProfileText &current) { return current.edited(section, key, value); });
}

WriteResult WriteIniBatch(const std::vector<IniChange> &changes, const std::string &file)
{
    // Every change is checked before any is applied, so one bad entry refuses the whole batch.
    const bool isWritable = std::all_of(changes.begin(), changes.end(), [](const IniChange &c) {
        return isWritableEntry(c.section, c.key, c.value);
    });
    if (file.empty() || !isWritable)
        return WriteFailure{WriteStep::Entry, EINVAL, file, file};
    if (auto refused = refusedWrite(file))
        return *refused;
    std::lock_guard guard(cacheMutex);
    return cache().edit(file, [&](const ProfileText &current) { return current.edited(changes); });
}

void OpenProfile(const std::string &file)
{
    std::lock_guard guard(cacheMutex);
    cache().hold(file);
}

WriteResult WriteProfileBack(const std::string &file)
{
    std::lock_guard guard(cacheMutex);
    return cache().writeBack(file);
}

std::uint64_t ProfileChangesSeen(const std::string &file)
{
    std::lock_guard guard(cacheMutex);
    return cache().outsideChanges(file);
}

std::string IniAccess(const std::string &section, const std::string &key,
                      const std::optional<std::string> &value, bool write, const std::string &file)
{
    // An empty file name means the profile of this run.
    const std::string &chosen = file.empty() ? AppSettings.IniPath : file;
    if (write) {
        // The write's result is dropped; callers get empty text whatever happened.
        WriteIni(section, key, value, chosen);
        return {};
    }
    // On a read, `value` serves as the default, and an absent one gives an empty default.
    return ReadIni(section, key, value.value_or(std::string()), chosen, kIniValueLimit);
}

} // namespace tamcal

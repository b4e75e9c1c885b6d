#pragma once

#include "notes/keyparameters.h"

#include <optional>
#include <string>

namespace tamcal {

// The key of a profile's sealed notes. It lives in memory that the system never
// swaps out and that is wiped when the key goes; it is never written anywhere.
class NoteKey
{
public:
    static constexpr std::size_t kSize = 32;

    NoteKey(NoteKey &&other) noexcept;
    NoteKey &operator=(NoteKey &&other) noexcept;
    NoteKey(const NoteKey &) = delete;
    NoteKey &operator=(const NoteKey &) = delete;
    ~NoteKey();

    const unsigned char *bytes() const { return m_bytes; }

    // Derives the key from the password (Argon2id); nothing when the memory for
    // it cannot be had.
    static std::optional<NoteKey> derive(const std::string &password,
                                         const KeyParameters &parameters);

private:
    explicit NoteKey(unsigned char *bytes) : m_bytes(bytes) {}

    unsigned char *m_bytes = nullptr;
};

// Readies the cipher library; runs its set-up once, the first time a key or a
// sealed value is needed, so that nothing of it runs while the program starts.
bool readyCipherLibrary();

} // namespace tamcal

/*
 * Holds a 32-byte note key in libsodium's guarded memory and derives it from a password with
 * Argon2id. NoteKey is move-only; a move leaves the source with a null pointer, and each owner
 * frees its memory once.
 */
#include "notes/notekey.h"

#include <sodium.h>

#include <utility>

namespace tamcal {

bool readyCipherLibrary()
{
    // The function-local static runs sodium_init once; a negative result means the library cannot
    // be used.
    static const bool isReady = sodium_init() >= 0;
    return isReady;
}

NoteKey::NoteKey(NoteKey &&other) noexcept : m_bytes(std::exchange(other.m_bytes, nullptr)) {}

NoteKey &NoteKey::operator=(NoteKey &&other) noexcept
{
    if (this != &other) {
        // The held key is freed before the other's is taken; sodium_free does nothing for a null
        // pointer.
        sodium_free(m_bytes);
        m_bytes = std::exchange(other.m_bytes, nullptr);
    }
    return *this;
}

// sodium_free wipes the memory before it gives it back.
NoteKey::~NoteKey()
{
    sodium_free(m_bytes);
}

std::optional<NoteKey> NoteKey::derive(const std::string &password, const KeyParameters &parameters)
{
    if (!readyCipherLibrary())
        return std::nullopt;
    auto *bytes = static_cast<unsigned char *>(sodium_malloc(kSize));
    if (!bytes)
        return std::nullopt;
    // The bytes are wrapped at once, so the memory is freed when derivation fails below.
    NoteKey key(bytes);
    // crypto_pwhash fails, for example, when the memory cost cannot be allocated.
    if (crypto_pwhash(bytes, kSize, password.data(), password.size(), parameters.salt.data(),
                      parameters.operations, parameters.memory, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return key;
}

} // namespace tamcal

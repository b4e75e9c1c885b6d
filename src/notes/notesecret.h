#pragma once

#include "notes/keyparameters.h"
#include "notes/notekey.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tamcal {

// A password with what it opens and makes in one profile: the older form under
// the password itself, the sealed form under the key that the profile's key
// parameters derive from it. The key is derived the first time it is needed,
// once for a secret and all its copies, so a profile without sealed notes never
// pays for it.
class NoteSecret
{
public:
    NoteSecret(std::string password, std::optional<KeyParameters> parameters);

    const std::string &password() const { return m_password; }
    const std::optional<KeyParameters> &parameters() const { return m_parameters; }
    // Nothing without parameters, or when the key cannot be derived.
    const NoteKey *key() const;

private:
    struct DerivedKey
    {
        std::optional<NoteKey> key;
        bool isTried = false;
    };

    std::string m_password;
    std::optional<KeyParameters> m_parameters;
    std::shared_ptr<DerivedKey> m_derived = std::make_shared<DerivedKey>();
};

// Where a profile keeps the sealed value that checks a password before any note
// is sealed, and the day it is bound to (no day key looks like it).
inline constexpr const char *kKeyCheckEntry = "KeyCheck";

// The note behind a protected stored value of the day `dayKey`; nothing when the
// value is in the plain form or does not open under the secret. Never asks
// anything. Every protected value is opened here.
std::optional<std::string> noteUnder(const std::string &storedValue, std::string_view dayKey,
                                     const NoteSecret &secret);

// The protected stored value of a note for the day `dayKey`: sealed, or in the
// older form when `isOlderForm`. Nothing when the secret has no key, or when the
// password followed by the note begins with the older form's marker and so
// cannot be enciphered. Every protected value is made here.
std::optional<std::string> protectedValue(const std::string &note, std::string_view dayKey,
                                          const NoteSecret &secret, bool isOlderForm);

// The value kept under kKeyCheckEntry: a known text sealed under the secret.
std::optional<std::string> keyCheckValue(const NoteSecret &secret);

} // namespace tamcal

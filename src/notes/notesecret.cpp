/*
 * Opens and makes every protected stored value of a profile. A NoteSecret holds a password with
 * optional key parameters. noteUnder chooses how to open a value by its stored form.
 * protectedValue makes the older form from the password itself, or the sealed form from the
 * derived key. keyCheckValue seals a fixed text so that opening it later tests a password.
 */
#include "notes/notesecret.h"

#include "notes/cipher.h"
#include "notes/sealedform.h"
#include "notes/storedform.h"

namespace tamcal {

namespace {

constexpr std::string_view kKeyCheckText = "TamCal";

} // namespace

NoteSecret::NoteSecret(std::string password, std::optional<KeyParameters> parameters)
    : m_password(std::move(password)), m_parameters(std::move(parameters))
{
}

const NoteKey *NoteSecret::key() const
{
    // isTried is set even without parameters or after a failed derivation, so derivation runs at
    // most once, and the shared DerivedKey gives every copy of the secret that same result.
    if (!m_derived->isTried && m_parameters)
        m_derived->key = NoteKey::derive(m_password, *m_parameters);
    m_derived->isTried = true;
    return m_derived->key ? &*m_derived->key : nullptr;
}

// Only a value carrying the older form's marker is deciphered: any other value
// would be enciphered instead, and a short password such as "7" would then pass.
std::optional<std::string> noteUnder(const std::string &storedValue, std::string_view dayKey,
                                     const NoteSecret &secret)
{
    switch (storedFormOf(storedValue)) {
    case StoredForm::Plain:
        return std::nullopt;
    case StoredForm::Sealed: {
        const NoteKey *key = secret.key();
        return key ? openSealedNote(storedValue, dayKey, *key) : std::nullopt;
    }
    case StoredForm::Older:
        break;
    }
    const std::string &password = secret.password();
    std::string plain = CryptText(storedValue, password);
    // The password is put in front of the note before enciphering: with password "ab" and note
    // "cd", "abcd" deciphers and "cd" is returned, while a wrong password fails the prefix test.
    if (password.empty() || !plain.starts_with(password))
        return std::nullopt;
    return plain.substr(password.size());
}

std::optional<std::string> protectedValue(const std::string &note, std::string_view dayKey,
                                          const NoteSecret &secret, bool isOlderForm)
{
    if (isOlderForm) {
        const std::string plain = secret.password() + note;
        if (secret.password().empty() || plain.starts_with(kCipherMarker))
            return std::nullopt;
        return CryptText(plain, secret.password());
    }
    const NoteKey *key = secret.key();
    if (!key)
        return std::nullopt;
    return sealNote(note, dayKey, *key);
}

std::optional<std::string> keyCheckValue(const NoteSecret &secret)
{
    return protectedValue(std::string(kKeyCheckText), kKeyCheckEntry, secret, false);
}

} // namespace tamcal

/*
 * Turns a note into a sealed text value and back with libsodium's XChaCha20-Poly1305. sealNote
 * joins a random nonce, the ciphertext and the tag, encodes them as unpadded URL-safe base64 and
 * puts the marker in front. openSealedNote strips the marker, decodes, and decrypts. Both bind the
 * day key, upper-cased, as associated data, so keys that differ only in letter case open each
 * other's notes.
 */
#include "notes/sealedform.h"

#include "notes/notekey.h"
#include "notes/storedform.h"
#include "profile/asciitext.h"

#include <sodium.h>

#include <vector>

namespace tamcal {

namespace {

constexpr int kBase64Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Keys of section Days match in any letter case; the bound day does too.
std::string boundDay(std::string_view dayKey)
{
    std::string day(dayKey);
    for (char &c : day)
        c = upperAscii(c);
    return day;
}

const unsigned char *bytesOf(std::string_view text)
{
    return reinterpret_cast<const unsigned char *>(text.data());
}

std::string base64(const std::vector<unsigned char> &bytes)
{
    std::string text(sodium_base64_encoded_len(bytes.size(), kBase64Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kBase64Variant);
    // sodium_base64_encoded_len counts a terminating NUL, which sodium_bin2base64 writes; dropping
    // it leaves only the base64 characters.
    text.pop_back();
    return text;
}

std::optional<std::vector<unsigned char>> fromBase64(std::string_view text)
{
    // Every 4 characters decode to at most 3 bytes, so this always has room: 8 characters give 7
    // bytes of space for 6 at most.
    std::vector<unsigned char> bytes(text.size() * 3 / 4 + 1);
    std::size_t length = 0;
    const char *end = nullptr;
    // Decoding stops at the first character outside the alphabet, so an end short of the text's
    // end rejects trailing junk that would otherwise be ignored.
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                          &end, kBase64Variant) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace

std::string sealNote(std::string_view note, std::string_view dayKey, const NoteKey &key)
{
    readyCipherLibrary();
    const std::string day = boundDay(dayKey);
    // Layout is nonce, then ciphertext as long as the note, then tag: a 10-byte note gives 24 + 10
    // + 16 = 50 bytes.
    std::vector<unsigned char> sealed(kNonceSize + note.size() + kTagSize);
    // A fresh nonce for each seal makes two seals of the same note differ.
    randombytes_buf(sealed.data(), kNonceSize);
    unsigned long long length = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(sealed.data() + kNonceSize, &length, bytesOf(note),
                                               note.size(), bytesOf(day), day.size(), nullptr,
                                               sealed.data(), key.bytes());
    return std::string(kSealedMarker) + base64(sealed);
}

std::optional<std::string> openSealedNote(std::string_view value, std::string_view dayKey,
                                          const NoteKey &key)
{
    if (!value.starts_with(kSealedMarker) || !readyCipherLibrary())
        return std::nullopt;
    const auto sealed = fromBase64(value.substr(kSealedMarker.size()));
    // Anything shorter than nonce plus tag cannot be a seal, and this check keeps the subtraction
    // below from wrapping.
    if (!sealed || sealed->size() < kNonceSize + kTagSize)
        return std::nullopt;
    const std::string day = boundDay(dayKey);
    std::string note(sealed->size() - kNonceSize - kTagSize, '\0');
    unsigned long long length = 0;
    // Authentication fails on a wrong key, changed or cut bytes, or a different day, and then
    // nothing is returned.
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char *>(note.data()),
                                                   &length, nullptr, sealed->data() + kNonceSize,
                                                   sealed->size() - kNonceSize, bytesOf(day),
                                                   day.size(), sealed->data(), key.bytes()) != 0)
        return std::nullopt;
    return note;
}

} // namespace tamcal

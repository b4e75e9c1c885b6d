#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tamcal {

class NoteKey;

// The sealed form of a note: the marker, then a fresh random nonce and the
// note enciphered and authenticated under the key (XChaCha20-Poly1305), in
// URL-safe base64. The day key is bound in as associated data, so a value moved
// to another day fails to open as surely as one altered or cut.
std::string sealNote(std::string_view note, std::string_view dayKey, const NoteKey &key);

// The note behind a sealed value; nothing when it is not one, was altered, cut
// or moved from another day, or the key is not the one it was sealed under.
std::optional<std::string> openSealedNote(std::string_view value, std::string_view dayKey,
                                          const NoteKey &key);

} // namespace tamcal

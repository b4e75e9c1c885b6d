#pragma once

#include <string_view>

namespace tamcal {

// The start of every sealed note.
inline constexpr std::string_view kSealedMarker = "S1";

enum class StoredForm {
    Plain,  // the note's bytes as hex digits
    Older,  // enciphered under the password alone, as older versions read it
    Sealed, // sealed under the profile's key, bound to its day
};

// The form of a stored value of section Days.
StoredForm storedFormOf(std::string_view value);

} // namespace tamcal

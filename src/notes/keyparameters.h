#pragma once

#include "profile/inichange.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tamcal {

class ProfileText;

// What turns a password into the key of one profile's sealed notes: the salt
// made when protection was turned on and the costs of deriving the key, kept in
// section Main so that a later version can raise the costs.
struct KeyParameters
{
    std::array<unsigned char, 16> salt{};
    std::uint64_t operations = 0; // passes over the memory
    std::size_t memory = 0;       // bytes

    bool operator==(const KeyParameters &) const = default;
};

// The lowest costs a new profile gets; a profile that names costs of its own in
// Main keeps them when its salt is made anew.
inline constexpr std::uint64_t kDefaultKeyOperations = 2;
inline constexpr std::size_t kDefaultKeyMemory = std::size_t{64} << 20;

// The profile's key parameters; nothing when it has none, or when they are
// damaged or ask for more than a desktop can give.
std::optional<KeyParameters> readKeyParameters(const std::string &profile);

// The same for a profile read whole, such as another copy of the diary.
std::optional<KeyParameters> keyParametersOf(const ProfileText &profile);

// Parameters with a new random salt, at the costs the profile names when they
// are sound, else at the defaults.
KeyParameters newKeyParameters(const std::string &profile);

// The entries of section Main that keep `parameters`.
std::vector<IniChange> keyParameterChanges(const KeyParameters &parameters);

} // namespace tamcal

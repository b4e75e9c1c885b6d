#include "notes/keyparameters.h"

#include "notes/notekey.h"
#include "profile/inifile.h"

#include <sodium.h>

#include <charconv>

namespace tamcal {

namespace {

constexpr const char *kSaltKey = "KeySalt";
constexpr const char *kOperationsKey = "KeyOperations";
constexpr const char *kMemoryKey = "KeyMemory";

// Costs beyond these would keep the person waiting, or ask for more memory than a
// desktop has, before a single note opens: a damaged or hostile profile.
constexpr std::uint64_t kMostKeyOperations = 16;
constexpr std::size_t kMostKeyMemory = std::size_t{1} << 30;

template <typename Number>
std::optional<Number> readNumber(const std::string &profile, const char *key, Number least,
                                 Number most)
{
    const std::string text = ReadIni("Main", key, {}, profile);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> readOperations(const std::string &profile)
{
    return readNumber<std::uint64_t>(profile, kOperationsKey, crypto_pwhash_OPSLIMIT_MIN,
                                     kMostKeyOperations);
}

std::optional<std::size_t> readMemory(const std::string &profile)
{
    return readNumber<std::size_t>(profile, kMemoryKey, crypto_pwhash_MEMLIMIT_MIN, kMostKeyMemory);
}

bool readSalt(const std::string &profile, std::array<unsigned char, 16> &salt)
{
    const std::string hex = ReadIni("Main", kSaltKey, {}, profile);
    std::size_t length = 0;
    return hex.size() == salt.size() * 2 &&
           sodium_hex2bin(salt.data(), salt.size(), hex.data(), hex.size(), nullptr, &length,
                          nullptr) == 0 &&
           length == salt.size();
}

} // namespace

std::optional<KeyParameters> readKeyParameters(const std::string &profile)
{
    KeyParameters parameters;
    const auto operations = readOperations(profile);
    const auto memory = readMemory(profile);
    if (!operations || !memory || !readSalt(profile, parameters.salt))
        return std::nullopt;
    parameters.operations = *operations;
    parameters.memory = *memory;
    return parameters;
}

KeyParameters newKeyParameters(const std::string &profile)
{
    readyCipherLibrary();
    KeyParameters parameters;
    randombytes_buf(parameters.salt.data(), parameters.salt.size());
    parameters.operations = readOperations(profile).value_or(kDefaultKeyOperations);
    parameters.memory = readMemory(profile).value_or(kDefaultKeyMemory);
    return parameters;
}

std::vector<IniChange> keyParameterChanges(const KeyParameters &parameters)
{
    std::string hex(parameters.salt.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), parameters.salt.data(), parameters.salt.size());
    hex.pop_back();
    return {{"Main", kSaltKey, hex},
            {"Main", kOperationsKey, std::to_string(parameters.operations)},
            {"Main", kMemoryKey, std::to_string(parameters.memory)}};
}

} // namespace tamcal

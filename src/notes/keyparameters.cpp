/*
 * Reads, makes and writes the salt and key-cost entries of section Main. readParameters serves
 * both a profile on disk (ReadIni through mainOf) and a ProfileText, through a MainValue function.
 * Each entry must be present, wholly numeric or hex, and within bounds, or the whole set is
 * rejected. newKeyParameters keeps sound costs but always draws a new salt, and
 * keyParameterChanges writes them back as hex and decimal.
 */
#include "notes/keyparameters.h"

#include "notes/notekey.h"
#include "profile/inifile.h"
#include "profile/profiletext.h"

#include <sodium.h>

#include <charconv>
#include <functional>

namespace tamcal {

namespace {

constexpr const char *kSaltKey = "KeySalt";
constexpr const char *kOperationsKey = "KeyOperations";
constexpr const char *kMemoryKey = "KeyMemory";

// Costs beyond these would keep the person waiting, or ask for more memory than a
// desktop has, before a single note opens: a damaged or hostile profile.
constexpr std::uint64_t kMostKeyOperations = 16;
// 1 << 30 bytes is 1 GiB.
constexpr std::size_t kMostKeyMemory = std::size_t{1} << 30;

// The value of a key of section Main, empty when it is missing.
using MainValue = std::function<std::string(const char *key)>;

MainValue mainOf(const std::string &profile)
{
    // The lambda holds the profile path by reference, so the MainValue must not outlive that
    // string; each mainOf result here is used within one call.
    return [&profile](const char *key) { return ReadIni("Main", key, {}, profile); };
}

template <typename Number>
std::optional<Number> readNumber(const MainValue &main, const char *key, Number least, Number most)
{
    const std::string text = main(key);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "3x" fails because end stops at 'x'; empty text fails with invalid_argument; a number too
    // large for Number fails with result_out_of_range.
    if (error != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> readOperations(const MainValue &main)
{
    // The lower bound is libsodium's own minimum for crypto_pwhash.
    return readNumber<std::uint64_t>(main, kOperationsKey, crypto_pwhash_OPSLIMIT_MIN,
                                     kMostKeyOperations);
}

std::optional<std::size_t> readMemory(const MainValue &main)
{
    return readNumber<std::size_t>(main, kMemoryKey, crypto_pwhash_MEMLIMIT_MIN, kMostKeyMemory);
}

bool readSalt(const MainValue &main, std::array<unsigned char, 16> &salt)
{
    const std::string hex = main(kSaltKey);
    std::size_t length = 0;
    // Exactly 32 hex digits are needed for 16 bytes, and the length check ensures every byte was
    // filled.
    return hex.size() == salt.size() * 2 &&
           sodium_hex2bin(salt.data(), salt.size(), hex.data(), hex.size(), nullptr, &length,
                          nullptr) == 0 &&
           length == salt.size();
}

std::optional<KeyParameters> readParameters(const MainValue &main)
{
    KeyParameters parameters;
    const auto operations = readOperations(main);
    const auto memory = readMemory(main);
    // The salt is read straight into parameters; when any entry fails, the whole set is dropped.
    if (!operations || !memory || !readSalt(main, parameters.salt))
        return std::nullopt;
    parameters.operations = *operations;
    parameters.memory = *memory;
    return parameters;
}

} // namespace

std::optional<KeyParameters> readKeyParameters(const std::string &profile)
{
    return readParameters(mainOf(profile));
}

std::optional<KeyParameters> keyParametersOf(const ProfileText &profile)
{
    return readParameters([&profile](const char *key) {
        return std::string(profile.value("Main", key).value_or(std::string_view()));
    });
}

KeyParameters newKeyParameters(const std::string &profile)
{
    // libsodium is set up before random bytes are drawn.
    readyCipherLibrary();
    KeyParameters parameters;
    randombytes_buf(parameters.salt.data(), parameters.salt.size());
    // Costs come from the profile when within bounds, else the defaults; for example,
    // KeyOperations=40 exceeds 16, so 2 is used.
    parameters.operations = readOperations(mainOf(profile)).value_or(kDefaultKeyOperations);
    parameters.memory = readMemory(mainOf(profile)).value_or(kDefaultKeyMemory);
    return parameters;
}

std::vector<IniChange> keyParameterChanges(const KeyParameters &parameters)
{
    // sodium_bin2hex writes a closing NUL, so the buffer has one byte more, and pop_back removes
    // it, leaving 32 hex digits.
    std::string hex(parameters.salt.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), parameters.salt.data(), parameters.salt.size());
    hex.pop_back();
    return {{"Main", kSaltKey, hex},
            {"Main", kOperationsKey, std::to_string(parameters.operations)},
            {"Main", kMemoryKey, std::to_string(parameters.memory)}};
}

} // namespace tamcal

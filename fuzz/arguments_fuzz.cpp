// Arbitrary command lines, one argument per NUL-separated piece, read against
// options of every kind the program has: flags, a flag with a short name, and
// options with values. A command line is either refused with one sentence, or
// read so that writing what was read back as a plain command line reads the same.
#include "cli/arguments.h"

#include "fuzzcheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using tamcal::fuzz::check;

const std::vector<tamcal::OptionDefinition> kOptions = {
    {"help", 'h', {}, "Help."},
    {"report", 0, {}, "A flag."},
    {"size", 0, "N", "A value."},
    {"out", 0, "FILE", "Another value."},
    {"profile", 0, "FILE", "A third value."},
};

std::vector<std::string> splitArguments(const std::string &input)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\0', start), input.size());
        arguments.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

// What was read, as a command line that says it plainly.
std::vector<std::string> canonical(const tamcal::ParsedArguments &parsed)
{
    std::vector<std::string> arguments;
    for (const tamcal::OptionDefinition &option : kOptions) {
        if (!parsed.isSet(option.name))
            continue;
        arguments.push_back("--" + option.name);
        if (!option.valueName.empty())
            arguments.push_back(parsed.value(option.name));
    }
    arguments.emplace_back("--");
    arguments.insert(arguments.end(), parsed.positional().begin(), parsed.positional().end());
    return arguments;
}

bool sameReading(const tamcal::ParsedArguments &a, const tamcal::ParsedArguments &b)
{
    for (const tamcal::OptionDefinition &option : kOptions) {
        if (a.isSet(option.name) != b.isSet(option.name) ||
            a.value(option.name) != b.value(option.name))
            return false;
    }
    return a.positional() == b.positional();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<std::string> arguments =
        splitArguments(std::string(reinterpret_cast<const char *>(data), size));
    try {
        const tamcal::ParsedArguments parsed = tamcal::parseArguments(kOptions, arguments);
        check(parsed.positional().size() <= arguments.size(), "more positional than given");
        const tamcal::ParsedArguments again = tamcal::parseArguments(kOptions, canonical(parsed));
        check(sameReading(parsed, again), "the plain command line reads otherwise");
    } catch (const tamcal::ArgumentError &error) {
        check(!error.message.empty() && error.message.back() == '.',
              "a refusal is one sentence: " + error.message);
    }
    return 0;
}

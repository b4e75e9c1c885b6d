#pragma once

#include <map>
#include <string>
#include <vector>

namespace tamcal {

// One option of the command line: "--name", with "-s" as its short form when
// `shortName` is set, and a value after it when `valueName` is set.
struct OptionDefinition
{
    std::string name;
    char shortName = 0;
    std::string valueName;
    std::string help;
};

// A command line that can't be read as given, told in one sentence.
struct ArgumentError
{
    std::string message;
};

// The options and positional arguments of one command line. Values are the
// system's bytes as given, so that a file name is the file the person named.
class ParsedArguments
{
public:
    bool isSet(const std::string &name) const { return m_values.contains(name); }
    // The value given with the option; empty when it was not given or takes none.
    std::string value(const std::string &name) const;
    const std::vector<std::string> &positional() const { return m_positional; }

private:
    friend ParsedArguments parseArguments(const std::vector<OptionDefinition> &options,
                                          const std::vector<std::string> &arguments);

    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_positional;
};

// Reads the arguments after the program's name: "--name value", "--name=value",
// "-s value", flags, and positional arguments anywhere ("--" ends the options).
// Throws ArgumentError for an unknown option, a missing or unexpected value, and
// an option given more than once.
ParsedArguments parseArguments(const std::vector<OptionDefinition> &options,
                               const std::vector<std::string> &arguments);

// The help text: usage, description, one line or more per option, then the
// positional arguments with their help.
std::string helpText(const std::vector<OptionDefinition> &options, const std::string &description,
                     const std::string &positional, const std::string &positionalHelp);

} // namespace tamcal

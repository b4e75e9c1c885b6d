/*
 * Reads a command line against a table of option definitions, and lays out the help text for the
 * same table. parseArguments walks the arguments once. It splits each option word with
 * splitOption, looks up its definition by long or short name, and stores the value under the
 * option's long name, so a value is found by that name whichever form was typed. Words that are
 * not options, and every word after "--", go to the positional list. helpText puts each option's
 * forms in one column and lines up its help at kHelpColumn through addHelpLine.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace tamcal {

namespace {

// Where the help of each option starts, in characters from the line's start.
constexpr std::size_t kHelpColumn = 28;

const OptionDefinition *findLong(const std::vector<OptionDefinition> &options,
                                 const std::string &name)
{
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [&](const OptionDefinition &option) { return option.name == name; });
    return found == options.end() ? nullptr : &*found;
}

const OptionDefinition *findShort(const std::vector<OptionDefinition> &options,
                                  const std::string &name)
{
    const auto found = std::find_if(options.begin(), options.end(), [&](const OptionDefinition &o) {
        // A shortName of 0 means the option has no short form, so it is skipped. The whole text
        // after "-" must equal that one character, so "-hx" finds nothing rather than "-h".
        return o.shortName != 0 && name == std::string(1, o.shortName);
    });
    return found == options.end() ? nullptr : &*found;
}

// An option as typed: its name, how it was written, and a value after "=".
struct OptionWord
{
    std::string name;
    std::string written;
    bool hasInlineValue = false;
    std::string inlineValue;
};

// Only the long form takes "=value": "--size=12" gives the name "size" and the inline value "12".
// "-s=1" keeps "s=1" as its name and so matches no option.
OptionWord splitOption(const std::string &argument)
{
    const bool isLong = argument.starts_with("--");
    OptionWord word;
    word.name = argument.substr(isLong ? 2 : 1);
    const std::size_t equals = word.name.find('=');
    if (isLong && equals != std::string::npos) {
        word.hasInlineValue = true;
        word.inlineValue = word.name.substr(equals + 1);
        word.name.resize(equals);
    }
    // Rebuilt from the name without any inline value, so messages show the option as "--size", not
    // "--size=12".
    word.written = (isLong ? "--" : "-") + word.name;
    return word;
}

std::string optionColumn(const OptionDefinition &option)
{
    std::string column = "  ";
    if (option.shortName)
        column += std::string("-") + option.shortName + ", ";
    column += "--" + option.name;
    if (!option.valueName.empty())
        column += " <" + option.valueName + ">";
    return column;
}

void addHelpLine(std::string &text, const std::string &column, const std::string &help)
{
    text += column;
    // A column of up to 26 characters is padded out to the help column, always leaving at least
    // two spaces: a 20-character column gets 8. A longer column puts the help on the next line,
    // indented to that column.
    text += column.size() + 2 <= kHelpColumn ? std::string(kHelpColumn - column.size(), ' ')
                                             : "\n" + std::string(kHelpColumn, ' ');
    text += help + "\n";
}

} // namespace

std::string ParsedArguments::value(const std::string &name) const
{
    const auto found = m_values.find(name);
    return found == m_values.end() ? std::string() : found->second;
}

ParsedArguments parseArguments(const std::vector<OptionDefinition> &options,
                               const std::vector<std::string> &arguments)
{
    ParsedArguments parsed;
    bool isOptionsEnd = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // A lone "-" and any word not starting with "-" are positional. After "--", every word is.
        if (isOptionsEnd || argument.size() < 2 || argument.front() != '-') {
            parsed.m_positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            isOptionsEnd = true;
            continue;
        }
        const OptionWord word = splitOption(argument);
        const OptionDefinition *option = argument.starts_with("--") ? findLong(options, word.name)
                                                                    : findShort(options, word.name);
        if (!option)
            throw ArgumentError{"Unknown option '" + word.name + "'."};
        // Repeats are caught by the long name, so "-h" followed by "--help" is refused as the same
        // option given twice.
        if (parsed.isSet(option->name))
            throw ArgumentError{"Option '--" + option->name + "' is given more than once."};
        std::string value = word.inlineValue;
        // Only a long option can carry an inline value, so this refuses "--help=x" but never a
        // short form.
        if (option->valueName.empty() && word.hasInlineValue)
            throw ArgumentError{"Unexpected value after '" + word.written + "'."};
        if (!option->valueName.empty() && !word.hasInlineValue) {
            // A value that is not inline is the next argument taken whole, even one starting with
            // "-": "--out -x" writes to "-x". The index then moves past it.
            if (i + 1 == arguments.size())
                throw ArgumentError{"Missing value after '" + word.written + "'."};
            value = arguments[++i];
        }
        // A flag is stored with an empty value, so isSet finds it while value returns "".
        parsed.m_values.emplace(option->name, std::move(value));
    }
    return parsed;
}

std::string helpText(const std::vector<OptionDefinition> &options, const std::string &description,
                     const std::string &positional, const std::string &positionalHelp)
{
    std::string text =
        "Usage: tamcal [options] [" + positional + "]\n\n" + description + "\n\nOptions:\n";
    for (const OptionDefinition &option : options)
        addHelpLine(text, optionColumn(option), option.help);
    text += "\nArguments:\n";
    addHelpLine(text, "  " + positional, positionalHelp);
    return text;
}

} // namespace tamcal

/*
 * Reads the command line and runs what it asks for: help, the version, a report, an export or an
 * import. It returns nothing when the windows should open instead. Options::run prints help or the
 * version before any other check. It then has checkCombination refuse mixed or stray options, and
 * has useProfile set ProfileFile. Only after that does runAction build the request, which checks
 * dates, the size, the format and the password file. Every input problem is thrown as BadInput and
 * caught in RunCommandLine, which prints it with a hint and returns kExitBadInput.
 */
#include "cli/commandline.h"

#include "cli/actions.h"
#include "cli/arguments.h"
#include "cli/cliprompt.h"
#include "dates/datetext.h"
#include "profile/safefile.h"
#include "profile/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sys/stat.h>

namespace tamcal {

namespace {

// The longest first line read from a password file: far more than any password.
constexpr std::size_t kPasswordLineLimit = 4096;

// A request the command line can't carry out as given, told in one line.
using BadInput = ArgumentError;

const char *const kDescription =
    "A calendar diary. Without an action it opens the calendar window.\n"
    "\n"
    "Dates are month/day/year: 7/4/2004 or 07/04/2004.\n"
    "Exit status: 0 done, 1 a file could not be written, 2 bad input (an unknown\n"
    "or repeated option, a date, a profile, password or import file that can't be\n"
    "read, an output that is the diary's own file, a range too long for a report,\n"
    "an import refused as a whole).\n"
    "Nothing is ever asked in a window here: where the program would ask, it\n"
    "answers Cancel (or Abort, or No) and says so on standard error.";

// The help lists the options in this order.
const std::vector<OptionDefinition> kOptions = {
    {"help", 'h', {}, "Show this help."},
    {"version", 0, {}, "Show the program's version."},
    {"report", 0, {}, "Write the report of the days BEGIN to END, as the report window does."},
    {"no-scripts", 0, {}, "Report without scripts (no fold-away toggles)."},
    {"size", 0, "N", "Note text size of the report in pixels (10)."},
    {"export", 0, {}, "Write every note, oldest first."},
    {"from", 0, "D", "Export notes from this day on."},
    {"to", 0, "D", "Export notes up to this day."},
    {"format", 0, "text|json", "Export as text (a diary to read) or json."},
    {"import", 0, "FILE",
     "Merge the days of FILE into the diary, both texts kept where a day differs: another "
     "profile or safety copy, a jrnl JSON export, or TamCal's own text or JSON export."},
    {"out", 0, "FILE",
     "Write to FILE (report: TamCalendar.htm beside the profile; export: standard output)."},
    {"password-file", 0, "FILE", "The password of protected notes is the first line of FILE."},
    {"profile", 0, "FILE", "Use this profile file; its folder keeps the report."},
};

class Options
{
public:
    explicit Options(const std::vector<std::string> &arguments)
        : m_arguments(parseArguments(kOptions, arguments))
    {
    }

    // Nothing when the command line asks for the windows.
    std::optional<int> run();

private:
    int runAction() const;
    void checkCombination() const;
    void checkBelongs(const char *option, bool isActionGiven, const char *action) const;
    ReportRequest reportRequest() const;
    ExportRequest exportRequest() const;
    int actionCount() const;
    std::optional<std::string> passwordFileLine() const;
    void useProfile() const;
    bool isSet(const char *option) const { return m_arguments.isSet(option); }
    std::string value(const char *option) const { return m_arguments.value(option); }

    ParsedArguments m_arguments;
};

std::optional<int> Options::run()
{
    // Help and the version return before checkCombination, so "--help --report" prints help even
    // though --report has no dates.
    if (isSet("help")) {
        const std::string help =
            helpText(kOptions, kDescription, "BEGIN END", "The range of --report.");
        std::fputs(help.c_str(), stdout);
        return kExitSucceeded;
    }
    if (isSet("version")) {
        std::printf("TamCal %s\n", TAMCAL_VERSION);
        return kExitSucceeded;
    }
    checkCombination();
    // useProfile runs before the action count is checked, so --profile with no action still sets
    // ProfileFile for the windows.
    useProfile();
    if (actionCount() == 0)
        return std::nullopt;
    return runAction();
}

int Options::runAction() const
{
    // The password file is read before any action starts. If it can't be read, BadInput stops the
    // run before any profile or note is touched.
    CommandLinePrompt prompt(passwordFileLine());
    if (isSet("report"))
        return RunReport(reportRequest(), prompt);
    if (isSet("import"))
        return RunImport({value("import")}, prompt);
    // checkCombination leaves at most one action, so when neither --report nor --import is set,
    // the action is --export.
    return RunExport(exportRequest(), prompt);
}

int Options::actionCount() const
{
    return int(isSet("report")) + int(isSet("export")) + int(isSet("import"));
}

void Options::checkCombination() const
{
    const bool isReport = isSet("report");
    const bool isExport = isSet("export");
    if (actionCount() > 1)
        throw BadInput{"Only one of --report, --export and --import can be given."};
    for (const char *option : {"no-scripts", "size"})
        checkBelongs(option, isReport, "--report");
    for (const char *option : {"from", "to", "format"})
        checkBelongs(option, isExport, "--export");
    checkBelongs("out", isReport || isExport, "--report or --export");
    // A password matters only when an action reads notes, so --password-file without an action is
    // refused.
    checkBelongs("password-file", actionCount() > 0, "--report, --export or --import");
    const std::vector<std::string> &positional = m_arguments.positional();
    // --report takes exactly two positional arguments; every other case takes none.
    if (isReport && positional.size() != 2)
        throw BadInput{"--report needs two dates, BEGIN and END."};
    if (!isReport && !positional.empty())
        throw BadInput{"Unexpected argument '" + positional.front() + "'."};
}

void Options::checkBelongs(const char *option, bool isActionGiven, const char *action) const
{
    if (isSet(option) && !isActionGiven)
        throw BadInput{std::string("--") + option + " goes with " + action + "."};
}

// Only checks that the text parses. It returns the text unchanged, so a report gets its dates
// exactly as typed.
std::string dateArgument(const std::string &text, const char *what)
{
    if (!parseDateText(text))
        throw BadInput{std::string(what) + " '" + text +
                       "' is no date (month/day/year, such as 7/4/2004)."};
    return text;
}

short sizeArgument(const std::string &text)
{
    // Trims spaces and tabs from both ends and drops one leading "+", and from_chars must then use
    // every remaining character. " +12 " gives 12. "+-3" keeps its "+" and fails. "40000" is out
    // of range for short and fails, and so does an empty text.
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t'))
        digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t'))
        digits.remove_suffix(1);
    if (digits.starts_with('+') && digits.size() > 1 && digits[1] != '-')
        digits.remove_prefix(1);
    short size = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        throw BadInput{"--size '" + text + "' is no whole number from -32768 to 32767."};
    return size;
}

ReportRequest Options::reportRequest() const
{
    const std::vector<std::string> &dates = m_arguments.positional();
    ReportRequest request;
    request.begin = dateArgument(dates[0], "BEGIN");
    request.end = dateArgument(dates[1], "END");
    request.scripts = !isSet("no-scripts");
    if (isSet("size"))
        request.size = sizeArgument(value("size"));
    request.out = value("out");
    return request;
}

std::optional<std::chrono::year_month_day> dayArgument(const std::string &text, const char *what)
{
    // dateArgument has already checked that the text parses, so the dereference is valid. Only the
    // day is kept; any time of day is dropped.
    return std::chrono::year_month_day(parseDateText(dateArgument(text, what))->day);
}

ExportRequest Options::exportRequest() const
{
    ExportRequest request;
    if (isSet("from"))
        request.from = dayArgument(value("from"), "--from");
    if (isSet("to"))
        request.to = dayArgument(value("to"), "--to");
    const std::string format = value("format");
    // An empty format means the text default. The match is exact, so "JSON" is refused.
    if (format == "json")
        request.format = ExportFormat::Json;
    else if (!format.empty() && format != "text")
        throw BadInput{"--format '" + format + "' is neither text nor json."};
    request.out = value("out");
    return request;
}

std::optional<std::string> Options::passwordFileLine() const
{
    if (!isSet("password-file"))
        return std::nullopt;
    const std::string path = value("password-file");
    int error = 0;
    // Reads at most kPasswordLineLimit characters of the first line; on failure, error holds the
    // code put into the message.
    const std::optional<std::string> line = readFirstLine(path, kPasswordLineLimit, error);
    if (!line)
        throw BadInput{"--password-file " + path + " can't be read: " + fileErrorText(error) + "."};
    return PasswordBytes(*line);
}

void Options::useProfile() const
{
    if (!isSet("profile"))
        return;
    const std::string path = value("profile");
    struct stat status;
    // Refuses an empty path, a path ending in "/", and an existing folder. A file that does not
    // exist yet is accepted as long as its folder exists.
    if (path.empty() || path.back() == '/' ||
        (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)))
        throw BadInput{"--profile '" + path + "' is no file name."};
    const std::size_t slash = path.rfind('/');
    // The folder keeps its trailing slash: "a/b.ini" gives "a/", "/b.ini" gives "/", and "b.ini"
    // gives ".".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        throw BadInput{"--profile " + path + ": its folder does not exist."};
    ProfileFile = path;
}

} // namespace

std::optional<int> RunCommandLine(int argc, char *argv[])
{
    // The system's bytes as they are: a file name that is no UTF-8 still names its file.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    try {
        Options options(arguments);
        return options.run();
    } catch (const BadInput &error) {
        std::fprintf(stderr, "tamcal: %s Try 'tamcal --help'.\n", error.message.c_str());
    }
    return kExitBadInput;
}

} // namespace tamcal

// The command line as a person meets it: statuses, one-line messages, and what
// it does with protected notes, run as the built program.
#include "cliprofile.h"

#include "profile/inifile.h"

#include <gtest/gtest.h>

namespace tamcal::test {
namespace {

// One run of the program: its arguments, the exit status expected, and a piece of text the output
// must contain.
struct StatusCase
{
    const char *name;
    QStringList arguments;
    int exitCode;
    const char *said; // on standard error, or on standard output when the run succeeds
};

class CommandLine : public CliProfile
{
};

TEST_F(CommandLine, AnswersEveryRequestWithItsStatusAndOneLine)
{
    // A path inside a folder that is never created, so writing the report there has to fail.
    const QString missingFolderOut = file("no-such-folder") + "/report.htm";
    // Status 2 marks a request refused before any work starts, 1 a failure while doing the work,
    // and 0 success.
    const StatusCase cases[] = {
        {"version", {"--version"}, 0, "TamCal " TAMCAL_VERSION "\n"},
        {"help", {"--help"}, 0, "--report"},
        {"unknown option", {"--frobnicate"}, 2, "Unknown option 'frobnicate'."},
        {"missing value",
         {"--report", "1/1/2004", "1/2/2004", "--size"},
         2,
         "Missing value after '--size'."},
        {"begin no date", {"--report", "2/30/2004", "3/1/2004"}, 2, "BEGIN '2/30/2004' is no date"},
        {"end no date", {"--report", "3/1/2004", "tomorrow"}, 2, "END 'tomorrow' is no date"},
        {"one date", {"--report", "3/1/2004"}, 2, "--report needs two dates"},
        {"size no number",
         {"--report", "3/1/2004", "3/2/2004", "--size", "ten"},
         2,
         "--size 'ten' is no whole number"},
        {"size too big",
         {"--report", "3/1/2004", "3/2/2004", "--size", "40000"},
         2,
         "--size '40000' is no whole number"},
        {"size without report", {"--size", "12"}, 2, "--size goes with --report."},
        {"from no date", {"--export", "--from", "13/1/2004"}, 2, "--from '13/1/2004' is no date"},
        {"format unknown", {"--export", "--format", "xml"}, 2, "--format 'xml' is neither"},
        {"two actions",
         {"--report", "3/1/2004", "3/2/2004", "--export"},
         2,
         "Only one of --report, --export and --import can be given."},
        {"import and export",
         {"--import", file("other.ini"), "--export"},
         2,
         "Only one of --report, --export and --import can be given."},
        {"import with out",
         {"--import", file("other.ini"), "--out", file("x")},
         2,
         "--out goes with --report or --export."},
        {"stray argument", {"3/1/2004"}, 2, "Unexpected argument '3/1/2004'."},
        {"repeated flag",
         {"--export", "--export"},
         2,
         "Option '--export' is given more than once."},
        {"repeated profile",
         {"--export", "--profile", file("other.ini")},
         2,
         "Option '--profile' is given more than once."},
        {"value after a flag", {"--export=yes"}, 2, "Unexpected value after '--export'."},
        {"range too long for a report",
         {"--report", "1/1/1900", "12/31/2000"},
         2,
         "1/1/1900 to 12/31/2000 is too long for a report: it can hold 32767 days"},
        {"range too long backwards",
         {"--report", "12/31/2000", "1/1/1900"},
         2,
         "is too long for a report"},
        {"unreadable password file",
         {"--export", "--password-file", file("none.txt")},
         2,
         "none.txt can't be read: No such file or directory"},
        {"report not writable",
         {"--report", "3/1/2004", "3/2/2004", "--out", missingFolderOut},
         1,
         "cannot write "},
    };
    for (const StatusCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = tamcal(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        // Successful runs are checked on standard output, failed ones on standard error.
        const QByteArray &said = c.exitCode == 0 ? run.out : run.err;
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        // A failure must say exactly one line, prefixed with the program's name, and print nothing
        // on standard output.
        if (c.exitCode != 0) {
            EXPECT_TRUE(run.err.startsWith("tamcal: ")) << run.err.toStdString();
            EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    // Besides the general message, the system's error text must follow the path that could not be
    // written.
    EXPECT_TRUE(tamcal({"--report", "3/1/2004", "3/2/2004", "--out", missingFolderOut})
                    .err.contains(missingFolderOut.toUtf8() + ": No such file or directory"));
}

struct PasswordCase
{
    const char *name;
    const char *passwordFile; // nothing: no --password-file
    // Text the written report must contain: the note itself, or kUnreadableNote when it could not
    // be read.
    const char *reported;
    const char *said;
    int linesSaid; // each thing is said once, however many notes it concerns
};

TEST_F(CommandLine, ProtectedNotesNeedThePasswordAndNothingIsAsked)
{
    // Both notes are stored enciphered under one password; the right-password cases write that
    // same password to the file.
    addNote("3/14/2004", "Pi day", "s\xE9same");
    addNote("3/15/2004", "Ides", "s\xE9same");
    // Protection is switched on in memory and recorded in the profile that the program reads.
    AppSettings.UsePass = true;
    IniAccess("Main", "UsePass", "True", true);
    const PasswordCase cases[] = {
        {"right password", "s\xC3\xA9same\n", "Ides", "", 0},
        {"right password, Windows line end", "s\xC3\xA9same\r\nmore\n", "Ides", "", 0},
        {"wrong password", "sesame\n", kUnreadableNote,
         "tamcal: Password is Incorrect [answered OK, no window opens", 2},
        {"empty file", "", kUnreadableNote, "no password given", 1},
        {"no password file", nullptr, kUnreadableNote, "no password given", 1},
    };
    // Every case rewrites the same password file; the case without a file leaves --password-file
    // out.
    for (const PasswordCase &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments = {"--report", "3/14/2004", "3/15/2004"};
        if (c.passwordFile) {
            writeBytes(folder.file("password.txt"), c.passwordFile);
            arguments << "--password-file" << file("password.txt");
        }
        const ProgramRun run = tamcal(arguments);
        // Even without the right password the run succeeds: the report is written, its path
        // printed, and each unreadable note shown as kUnreadableNote.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out.toStdString(), folder.file("TamCalendar.htm") + "\n");
        EXPECT_NE(readBytes(folder.file("TamCalendar.htm")).find(c.reported), std::string::npos);
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        // Counting lines catches a message that is repeated for each of the two notes.
        EXPECT_EQ(run.err.count('\n'), c.linesSaid) << run.err.toStdString();
    }
}

// The browser engine costs a start of its own; the command line never needs it.
TEST_F(CommandLine, RunsWithoutLoadingTheBrowserEngine)
{
    addNote("3/14/2004", "Pi day");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LD_DEBUG=libs makes the glibc dynamic loader report each library it loads on standard error.
    environment.insert("LD_DEBUG", "libs");
    for (const QStringList &action :
         {QStringList{"--export"}, QStringList{"--report", "3/1/2004", "3/31/2004"}}) {
        SCOPED_TRACE(action.join(' ').toStdString());
        const ProgramRun run = runProgram(
            TAMCAL_EXECUTABLE, QStringList{"--profile", QString::fromStdString(profile)} + action,
            environment);
        EXPECT_EQ(run.exitCode, 0);
        // Finding the core library proves the loader trace was produced, so the missing browser
        // engine library means something.
        EXPECT_TRUE(run.err.contains("libQt6Core"));
        EXPECT_FALSE(run.err.contains("libQt6WebEngine"));
    }
}

} // namespace
} // namespace tamcal::test

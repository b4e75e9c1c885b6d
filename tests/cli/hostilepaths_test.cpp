// The command line given paths and files that a careless or hostile person
// gives it: the diary itself as the output, links, pipes, devices, files it may
// not read, names that are no UTF-8. It never destroys, follows or hangs, and
// every refusal names the file and the reason with exit status 2.
#include "cliprofile.h"

#include "profile/inifile.h"
#include "support/childprocess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tamcal::test {
namespace {

namespace fs = std::filesystem;

// A profile with two notes, no report title, and no line a read would change.
const std::string kDiary = "[Main]\r\nUsePass=False\r\n[Days]\r\n"
                           "03142004T=506920646179\r\n03152004T=49646573\r\n";

// Permission bits only, with 07777 dropping the file type. It gives 0 when stat fails, so a
// missing file fails the mode check instead of being read as some mode.
mode_t modeOf(const std::string &path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class HostilePaths : public CliProfile
{
protected:
    void SetUp() override
    {
        CliProfile::SetUp();
        // Every test starts from the same two-note diary written over the fixture's profile.
        writeBytes(profile, kDiary);
    }

    // The program run as a user without root's power over permissions: nobody,
    // when the tests run as root.
    ProgramRun tamcalAsUser(const QStringList &arguments) const
    {
        // A process that is not root already lacks the power to ignore permissions and runs as is.
        // Under root the program is started as nobody with no supplementary groups, so permission
        // cases really deny.
        if (::geteuid() != 0)
            return runProgram(TAMCAL_EXECUTABLE, arguments);
        return runProgram("setpriv", QStringList{"--reuid=nobody", "--regid=nogroup",
                                                 "--clear-groups", TAMCAL_EXECUTABLE} +
                                         arguments);
    }
};

// One refusal. prepare may be empty. said is a substring expected on stderr, and an "@" in it is
// replaced just as in the arguments.
struct RefusalCase
{
    const char *name;
    std::function<void(const TempFolder &)> prepare;
    QStringList arguments; // after --profile tamcal.ini; "@" stands for the folder
    const char *said;
};

// Each "@" becomes the folder's path, so "@/tamcal.ini" names the fixture's profile.
QStringList inFolder(QStringList arguments, const TempFolder &folder)
{
    for (QString &argument : arguments)
        argument.replace("@", QString::fromStdString(folder.path().string()));
    return arguments;
}

TEST_F(HostilePaths, NothingIsEverWrittenOverTheDiaryOrItsCopies)
{
    // The output here reaches the profile by name, by symbolic link, by hard link, through "..",
    // or is a file in backups. Each is refused with status 2 and a message naming the path.
    const RefusalCase cases[] = {
        {"export over the profile",
         {},
         {"--export", "--format", "json", "--out", "@/tamcal.ini"},
         "will not write @/tamcal.ini: it is the diary's profile."},
        {"report over the profile",
         {},
         {"--report", "7/1/2004", "7/31/2004", "--out", "@/tamcal.ini"},
         "it is the diary's profile."},
        {"report through a link to the profile",
         [](const TempFolder &f) { fs::create_symlink(f.file("tamcal.ini"), f.file("r.htm")); },
         {"--report", "7/1/2004", "7/31/2004", "--out", "@/r.htm"},
         "will not write @/r.htm: it is the diary's profile."},
        {"export through a hard link to the profile",
         [](const TempFolder &f) { fs::create_hard_link(f.file("tamcal.ini"), f.file("d.txt")); },
         {"--export", "--out", "@/d.txt"},
         "it is the diary's profile."},
        {"export through another path to the profile",
         [](const TempFolder &f) { fs::create_directory(f.file("sub")); },
         {"--export", "--out", "@/sub/../tamcal.ini"},
         "it is the diary's profile."},
        {"export over a safety copy",
         [](const TempFolder &f) {
             // Only the last case creates a file in backups, which the check at the loop's end
             // then guards.
             fs::create_directory(f.file("backups"));
             writeBytes(f.file("backups/tamcal-2026-03-01.ini"), kDiary);
         },
         {"--export", "--out", "@/backups/tamcal-2026-03-01.ini"},
         "it is a safety copy of the diary."},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is rebuilt for each case, so a link left by one case cannot decide the next.
        fs::remove_all(folder.path());
        fs::create_directory(folder.path());
        writeBytes(profile, kDiary);
        if (c.prepare)
            c.prepare(folder);
        const ProgramRun run = tamcal(inFolder(c.arguments, folder));
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        // The expected text goes through inFolder too, so its "@" matches the real path.
        EXPECT_TRUE(run.err.contains(inFolder({c.said}, folder).front().toUtf8()))
            << run.err.toStdString();
        EXPECT_EQ(readBytes(profile), kDiary);
        // Present only when the case created it, and then it must still hold the diary's bytes.
        if (fs::exists(folder.file("backups/tamcal-2026-03-01.ini"))) {
            EXPECT_EQ(readBytes(folder.file("backups/tamcal-2026-03-01.ini")), kDiary);
        }
    }
}

// The profile carries the name the report is written under by default beside it, so the report
// would land on the profile and is refused.
TEST_F(HostilePaths, AReportBesideAProfileOfTheReportsNameIsRefused)
{
    const std::string named = folder.file("TamCalendar.htm");
    writeBytes(named, kDiary);
    const ProgramRun run =
        runProgram(TAMCAL_EXECUTABLE, {"--profile", QString::fromStdString(named), "--report",
                                       "7/1/2004", "7/31/2004"});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("it is the diary's profile")) << run.err.toStdString();
    EXPECT_EQ(readBytes(named), kDiary);
}

struct SpecialFileCase
{
    const char *name;
    QStringList arguments; // "@" stands for the folder
    const char *said;
};

TEST_F(HostilePaths, SpecialFilesAreRefusedAtOnce)
{
    // A FIFO with no writer: opening it to read would block.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    // Reading a pipe or /dev/zero would block or never end, so the file type must be checked
    // before any read.
    const SpecialFileCase cases[] = {
        {"profile a pipe",
         {"--profile", "@/pipe", "--export"},
         "the profile @/pipe can't be read: it is no regular file"},
        {"profile a device",
         {"--profile", "/dev/zero", "--export"},
         "the profile /dev/zero can't be read: it is no regular file"},
        {"password file a pipe",
         {"--profile", "@/tamcal.ini", "--export", "--password-file", "@/pipe"},
         "--password-file @/pipe can't be read: it is no regular file"},
        {"password file without end",
         {"--profile", "@/tamcal.ini", "--export", "--password-file", "/dev/zero"},
         "--password-file /dev/zero can't be read: it is no regular file"},
    };
    for (const SpecialFileCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto started = std::chrono::steady_clock::now();
        const ProgramRun run = runProgram(TAMCAL_EXECUTABLE, inFolder(c.arguments, folder));
        EXPECT_TRUE(run.isFinished);
        // Ten seconds bounds the run, so a read that blocked shows up as a failure instead of a
        // stalled test.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(inFolder({c.said}, folder).front().toUtf8()))
            << run.err.toStdString();
        // Nothing may reach stdout, so no empty export is printed before the refusal.
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST_F(HostilePaths, APasswordFileIsReadToItsFirstLineWithinABound)
{
    // 100000 bytes with no line end. The reader stops at a bound rather than taking the whole file
    // as the password.
    writeBytes(folder.file("long.txt"), std::string(100000, 'x'));
    const ProgramRun run = tamcal({"--export", "--password-file", file("long.txt")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("long.txt can't be read: its first line is too long"))
        << run.err.toStdString();
}

TEST_F(HostilePaths, ADiaryThatCannotBeReadIsNeverShownAsAnEmptyOne)
{
    fs::create_symlink(folder.file("elsewhere/tamcal.ini"), folder.file("dangling.ini"));
    writeBytes(folder.file("private.ini"), kDiary);
    // Write-only for the owner, so the file can be read only by a process that ignores
    // permissions; hence tamcalAsUser.
    fs::permissions(folder.file("private.ini"), fs::perms::owner_write);
    // The folder is opened to group and others, so that nobody, under root, can reach the files.
    // private.ini then fails as Permission denied on the file, not on the folder.
    fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::others_read |
                                       fs::perms::others_exec | fs::perms::group_read |
                                       fs::perms::group_exec);
    struct Case
    {
        const char *name;
        const char *profileName;
        const char *reason;
    };
    const Case cases[] = {
        {"missing", "missing.ini", "No such file or directory"},
        {"a link to nowhere", "dangling.ini", "No such file or directory"},
        {"not readable", "private.ini", "Permission denied"},
    };
    for (const Case &c : cases) {
        for (const QStringList &action :
             {QStringList{"--export"}, QStringList{"--report", "3/1/2004", "3/31/2004"}}) {
            SCOPED_TRACE(std::string(c.name) + ", " + action.front().toStdString());
            const std::string named = folder.file(c.profileName);
            const ProgramRun run =
                tamcalAsUser(QStringList{"--profile", QString::fromStdString(named)} + action);
            EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
            // The whole message is compared: the system's reason, naming the profile, and no other
            // line.
            EXPECT_EQ(run.err.toStdString(),
                      "tamcal: the profile " + named + " can't be read: " + c.reason + ".\n");
            EXPECT_TRUE(run.out.isEmpty());
            // Neither action may go on as if the diary were empty and write a report.
            EXPECT_FALSE(exists(folder.file("TamCalendar.htm")));
        }
    }
    // The dangling link is not followed or replaced by a file, and no missing.ini is created.
    EXPECT_TRUE(fs::is_symlink(folder.file("dangling.ini")));
    EXPECT_FALSE(exists(folder.file("missing.ini")));
}

TEST_F(HostilePaths, ReportAndExportLeaveTheProfileAsItWas)
{
    fs::create_directory(folder.file("real"));
    writeBytes(folder.file("real/diary.ini"), kDiary);
    // The same diary reached by its own name and through a symbolic link.
    fs::create_symlink(folder.file("real/diary.ini"), folder.file("linked.ini"));
    for (const char *name : {"tamcal.ini", "linked.ini"}) {
        for (const QStringList &action : {QStringList{"--export", "--out", file("out.txt")},
                                          QStringList{"--report", "3/1/2004", "3/31/2004"}}) {
            SCOPED_TRACE(std::string(name) + ", " + action.front().toStdString());
            const ProgramRun run =
                runProgram(TAMCAL_EXECUTABLE, QStringList{"--profile", file(name)} + action);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(readBytes(folder.file(name)), kDiary);
            // No lock file is left beside the named path after a read-only action.
            EXPECT_FALSE(exists(folder.file(std::string(name) + ".lock")));
        }
    }
    // Still a link, so no write replaced it with a regular file.
    EXPECT_TRUE(fs::is_symlink(folder.file("linked.ini")));
    // The report of the last run landed under the default name in the folder of the named path.
    EXPECT_NE(readBytes(folder.file("TamCalendar.htm")).find("Tam Calendar Version 1.0"),
              std::string::npos);
}

// The child's umask 022 would give 0644 to a plain create. New outputs still come out 0600, while
// an existing 0644 file keeps 0644 after its content is replaced.
TEST_F(HostilePaths, NewFilesAreTheUsersAloneAndReplacedOnesKeepTheirMode)
{
    writeBytes(folder.file("shared.txt"), "old");
    fs::permissions(folder.file("shared.txt"), fs::perms(0644));
    struct Case
    {
        const char *name;
        QStringList arguments;
        const char *out;
        mode_t mode;
    };
    const Case cases[] = {
        {"new export", {"--export", "--out", file("new.txt")}, "new.txt", 0600},
        {"export over a shared file",
         {"--export", "--out", file("shared.txt")},
         "shared.txt",
         0644},
        {"new report", {"--report", "3/1/2004", "3/2/2004"}, "TamCalendar.htm", 0600},
        {"report over a shared file",
         {"--report", "3/1/2004", "3/2/2004", "--out", file("shared.txt")},
         "shared.txt",
         0644},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run =
            runProgram(TAMCAL_EXECUTABLE,
                       QStringList{"--profile", QString::fromStdString(profile)} + c.arguments,
                       QProcessEnvironment::systemEnvironment(), [] { ::umask(022); });
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(modeOf(folder.file(c.out)), c.mode);
        // The content did change, so a kept mode does not come from the file being left untouched.
        EXPECT_NE(readBytes(folder.file(c.out)), "old");
    }
}

// Runs the program with the arguments as raw bytes, as a shell passes them.
int runWithBytes(const std::vector<std::string> &arguments)
{
    // In a child, stdin, stdout and stderr are pointed at /dev/null, and the program is execed
    // with argv built from the raw bytes, so no text conversion happens on the way. 127 is
    // returned only if execv returns.
    return runInChild([&] {
               std::vector<char *> argv{const_cast<char *>(TAMCAL_EXECUTABLE)};
               for (const std::string &argument : arguments)
                   argv.push_back(const_cast<char *>(argument.c_str()));
               // execv needs the argument list to end with a null pointer.
               argv.push_back(nullptr);
               const int quiet = ::open("/dev/null", O_RDWR);
               ::dup2(quiet, STDIN_FILENO);
               ::dup2(quiet, STDOUT_FILENO);
               ::dup2(quiet, STDERR_FILENO);
               ::execv(TAMCAL_EXECUTABLE, argv.data());
               return 127;
           })
        .exitCode;
}

TEST_F(HostilePaths, ANameThatIsNoUtf8NamesItsOwnFile)
{
    // The byte 0xE9 on its own is not valid UTF-8, so the paths must be passed through as bytes.
    const std::string latin = folder.file("lat\xE9.ini");
    writeBytes(latin, kDiary);
    const std::string report = folder.file("r\xE9port.htm");
    EXPECT_EQ(
        runWithBytes({"--profile", latin, "--report", "3/14/2004", "3/15/2004", "--out", report}),
        0);
    EXPECT_NE(readBytes(report).find("Pi day"), std::string::npos);
    EXPECT_EQ(runWithBytes({"--profile", latin, "--export", "--out", folder.file("\xE9.txt")}), 0);
    EXPECT_NE(readBytes(folder.file("\xE9.txt")).find("Ides"), std::string::npos);
    // The folder holds exactly the given names, so no output was written under a converted name.
    EXPECT_EQ(folder.names(),
              (std::set<std::string>{"lat\xE9.ini", "r\xE9port.htm", "\xE9.txt", "tamcal.ini"}));
}

TEST_F(HostilePaths, NotesEncipheredWhileProtectionIsOffAreCounted)
{
    addNote("3/14/2004", "Pi day", "secret");
    addNote("3/15/2004", "Ides", "secret");
    // The notes were enciphered, but the profile says protection is off.
    IniAccess("Main", "UsePass", "False", true);
    writeBytes(folder.file("password.txt"), "secret\n");
    for (const QStringList &action :
         {QStringList{"--export"}, QStringList{"--report", "3/1/2004", "3/31/2004"}}) {
        SCOPED_TRACE(action.front().toStdString());
        const ProgramRun run =
            tamcal(action + QStringList{"--password-file", file("password.txt")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Both actions succeed but count on stderr the 2 notes left shut, since a password file is
        // not used while protection is off.
        EXPECT_EQ(run.err, "tamcal: 2 protected notes could not be opened: the profile says "
                           "UsePass=False, so no password is asked for.\n");
    }
}

} // namespace
} // namespace tamcal::test

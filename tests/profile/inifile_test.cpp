/*
 * Checks the profile file's reader and writers (ReadIni, WriteIni, WriteIniBatch, IniAccess) and
 * its helpers ProfileText and PreloadIni. Most tests are tables of cases run in a loop, each case
 * in its own TempFolder so nothing carries over between rows. The ProfileFile fixture writes a
 * known profile before each test. Its tests cover what the file system can do to the profile:
 * permissions, symbolic links, pipes, changes made by other programs, and several processes
 * writing at once.
 */
#include "profile/inifile.h"

#include "profile/profiletext.h"
#include "profile/settings.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

namespace tamcal {
namespace {

using test::readBytes;
using test::TempFolder;
using test::writeBytes;

// Trims spaces and tabs from both ends, giving the value a read returns for a written one. Writing
// drops leading blanks and reading drops trailing ones, so " \t v  " reads back as "v". All-blank
// text gives an empty string.
std::string withoutBlanksAround(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // A non-blank character exists here, so find_last_not_of cannot fail. For "  ab " first is 2
    // and last is 3, giving a length of 2.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One row of the read table: the bytes put in the file, the names asked for, and the value that
// must come back.
struct ReadCase
{
    const char *name;
    std::string file;
    std::string section;
    std::string key;
    std::string expected;
};

// Every case reads with the default "<default>", so a default coming back shows.
const ReadCase kReadCases[] = {
    {"plain key", "[Main]\r\nUsePass=True\r\n", "Main", "UsePass", "True"},
    {"missing key", "[Main]\r\nUsePass=True\r\n", "Main", "DoPopup", "<default>"},
    {"missing section", "[Main]\r\nUsePass=True\r\n", "Days", "UsePass", "<default>"},
    {"letter case of A-Z ignored", "[mAIn]\nusepass=1\n", "MAIN", "USEPASS", "1"},
    {"other bytes match exactly", "[\xC4]\nk=1\n", "\xE4", "k", "<default>"},
    {"blanks around names and =", "  [ Main ]  \n\t Key \t=  value  \n", " Main ", "Key\t",
     "value"},
    {"blank inside a name counts", "[Main]\nmy key=1\n", "Main", "mykey", "<default>"},
    {"double quotes removed", "[S]\nk= \"a b\" \n", "S", "k", "a b"},
    {"single quotes removed", "[S]\nk='x'\n", "S", "k", "x"},
    {"unmatched quotes kept", "[S]\nk=\"x'\n", "S", "k", "\"x'"},
    {"lone quote kept", "[S]\nk=\"\n", "S", "k", "\""},
    {"only one pair removed", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
    {"no trailing comments", "[S]\na=1 ; x\n", "S", "a", "1 ; x"},
    {"value holding =", "[S]\nk=a=b\n", "S", "k", "a=b"},
    {"empty value is not the default", "[S]\nk=\n", "S", "k", ""},
    {"blank value is empty", "[S]\nk= \t \n", "S", "k", ""},
    {"comment is never a key", "[S]\n;k=1\n  ;k=2\n", "S", ";k", "<default>"},
    {"line without = is no key", "[S]\nk\n", "S", "k", "<default>"},
    {"[ without ] is no section", "[S]\n[T\nk=1\n", "S", "k", "1"},
    {"[ without ] holding = is a key", "[S]\n[T=1\n", "S", "[T", "1"},
    {"section name runs to the last ]", "[a]b] x\nk=1\n", "a]b", "k", "1"},
    {"first of repeated sections searched", "[S]\na=1\n[S]\nb=2\n", "S", "b", "<default>"},
    {"first of repeated keys wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
    {"lines before any section", "k=0\n[S]\nk=1\n", "", "k", "0"},
    {"CR-only line ends", "[S]\rk=1\rj=2", "S", "j", "2"},
    {"mixed line ends", "[S]\r\na=1\nb=2\rc=3\r\n", "S", "c", "3"},
    {"byte-order mark ignored", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "1"},
    {"high bytes and NUL are bytes", std::string("[S]\nk=\xE9\0\xFF\n", 10), "S", "k",
     std::string("\xE9\0\xFF", 3)},
};

TEST(ReadIni, FollowsTheProfileRules)
{
    // Runs each case on a fresh file, so one row's file never affects another's.
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("tamcal.ini");
        writeBytes(path, c.file);
        EXPECT_EQ(ReadIni(c.section, c.key, "<default>", path), c.expected);
        // Reading must leave every byte as it was, even the byte-order mark and stray lines.
        EXPECT_EQ(readBytes(path), c.file);
    }
}

TEST(ReadIni, MissingFileGivesTheDefaultAndCreatesNothing)
{
    TempFolder folder;
    const std::string path = folder.file("tamcal.ini");
    // The default also comes back unchanged when there is no file at all.
    EXPECT_EQ(ReadIni("Main", "UsePass", "0", path), "0");
    // The default loses its trailing blanks but keeps its leading one, as the expectation shows.
    EXPECT_EQ(ReadIni("Main", "UsePass", " d \t", path), " d");
    // A read must not create the profile.
    EXPECT_TRUE(folder.names().empty());
}

// One row of the write table; a value of nullopt removes the key instead of writing it.
struct WriteCase
{
    const char *name;
    std::string before;
    std::string section;
    std::string key;
    std::optional<std::string> value;
    std::string after;
};

// Each expected text is the whole file after one write. New lines copy the file's first line
// break: in "[A]\na=1\r\n" that break is "\n", so "[B]" and "k=v" end in "\n".
const WriteCase kWriteCases[] = {
    {"replace keeps the name's spelling and every other line",
     "; note\r\n[Main]\r\n  UsePass = 0 \r\n\r\n[Other]\r\nx=1\r\n", "main", "USEPASS", "True",
     "; note\r\n[Main]\r\nUsePass=True\r\n\r\n[Other]\r\nx=1\r\n"},
    {"new key after the section's last non-blank line", "[A]\r\na=1\r\n\r\n[B]\r\nb=1\r\n", "A",
     "n", "2", "[A]\r\na=1\r\nn=2\r\n\r\n[B]\r\nb=1\r\n"},
    {"a comment counts as non-blank", "[A]\na=1\n; end\n\n[B]\n", "A", "n", "2",
     "[A]\na=1\n; end\nn=2\n\n[B]\n"},
    {"new key in a section with no keys", "[S]\r\n\r\n", "S", "k", "v", "[S]\r\nk=v\r\n\r\n"},
    {"new key after a last line without line end", "[A]\na=1", "A", "n", "2", "[A]\na=1\nn=2\n"},
    {"new section at the end", "[A]\r\na=1\r\n", "B", "k", "v", "[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
    {"new section after a missing final line end", "[A]\na=1", "B", "k", "v",
     "[A]\na=1\n[B]\nk=v\n"},
    {"new section after blank lines adds none", "[A]\na=1\n\n", "B", "k", "v",
     "[A]\na=1\n\n[B]\nk=v\n"},
    {"new lines take the first line break", "[A]\na=1\r\n", "B", "k", "v",
     "[A]\na=1\r\n[B]\nk=v\n"},
    {"CR-only file stays CR-only", "[A]\ra=1\r", "A", "n", "2", "[A]\ra=1\rn=2\r"},
    {"names written without surrounding blanks", "", " S ", " k ", "v", "[S]\r\nk=v\r\n"},
    {"key before any section", "[S]\r\n", "", "k", "1", "k=1\r\n[S]\r\n"},
    {"remove takes the whole line", "[A]\r\na=1\r\nb=2\r\n", "A", "a", std::nullopt,
     "[A]\r\nb=2\r\n"},
    {"remove keeps an emptied section", "[A]\r\na=1\r\n", "A", "a", std::nullopt, "[A]\r\n"},
    {"remove a last line without line end", "[A]\na=1\nb=2", "A", "b", std::nullopt, "[A]\na=1\n"},
    {"remove a missing key changes nothing", "[A]\na=1", "A", "b", std::nullopt, "[A]\na=1"},
    {"remove from a missing section changes nothing", "[A]\na=1", "B", "a", std::nullopt,
     "[A]\na=1"},
    {"empty value", "[A]\r\na=1\r\n", "A", "a", "", "[A]\r\na=\r\n"},
    {"leading blanks of a value dropped, trailing kept", "[A]\n", "A", "a", " \t v  ",
     "[A]\na=v  \n"},
    {"first of repeated keys replaced", "[S]\nk=1\nk=2\n", "S", "k", "9", "[S]\nk=9\nk=2\n"},
    {"new key goes to the first of repeated sections", "[S]\na=1\n[T]\n[S]\nb=2\n", "S", "c", "3",
     "[S]\na=1\nc=3\n[T]\n[S]\nb=2\n"},
    {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", "2",
     "\xEF\xBB\xBF[S]\r\nk=2\r\n"},
    {"high bytes and NUL kept", std::string("[\xE9]\n\0x=\xFF\n", 9), "\xE9", "k",
     std::string("\xFE\0", 2), std::string("[\xE9]\n\0x=\xFF\nk=\xFE\0\n", 14)},
};

TEST(WriteIni, ChangesOnlyTheLineWritten)
{
    for (const WriteCase &c : kWriteCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("tamcal.ini");
        writeBytes(path, c.before);
        // Every row must succeed, removals of missing keys included.
        EXPECT_TRUE(WriteIni(c.section, c.key, c.value, path));
        EXPECT_EQ(readBytes(path), c.after);
        // A removal has nothing to read back, so only written values are checked.
        if (c.value) {
            // Compared after trimming, since the stored value keeps trailing blanks that reading
            // drops.
            EXPECT_EQ(ReadIni(c.section, c.key, "<default>", path), withoutBlanksAround(*c.value));
        }
    }
}

// With no file to copy line breaks from, CR LF is used. The second key joins the section the first
// write created.
TEST(WriteIni, NewFileUsesCrLf)
{
    TempFolder folder;
    const std::string path = folder.file("tamcal.ini");
    EXPECT_TRUE(WriteIni("Main", "UsePass", "True", path));
    EXPECT_TRUE(WriteIni("Main", "DoPopup", "False", path));
    EXPECT_EQ(readBytes(path), "[Main]\r\nUsePass=True\r\nDoPopup=False\r\n");
}

TEST(WriteIni, RemovingFromAMissingFileCreatesNothing)
{
    TempFolder folder;
    // A removal with no file still reports success, and no file appears.
    EXPECT_TRUE(WriteIni("Main", "UsePass", std::nullopt, folder.file("tamcal.ini")));
    EXPECT_TRUE(folder.names().empty());
}

// One entry that must be refused: a name or value holding a line break, a key that would read as a
// section or comment, or a key holding "=".
struct RefusedCase
{
    const char *name;
    std::string section;
    std::string key;
    std::string value;
};

// Each would split into lines or read back as something nobody wrote.
const RefusedCase kRefusedCases[] = {
    {"LF in the value", "Main", "k", "a\nb=c"},
    {"CR in the value", "Main", "k", "a\rb"},
    {"CR LF in the value", "Main", "k", "a\r\n[Days]"},
    {"LF in the section", "Ma\nin", "k", "v"},
    {"CR in the key", "Main", "k\r", "v"},
    {"key that is a section line", "Main", "[Days]", "v"},
    {"key that is a comment", "Main", " ;k", "v"},
    {"key holding =", "Main", "a=b", "v"},
};

TEST(WriteIni, RefusesEntriesThatWouldNotReadBack)
{
    for (const RefusedCase &c : kRefusedCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("tamcal.ini");
        // Tried first with no file, where a refusal must not create one.
        EXPECT_FALSE(WriteIni(c.section, c.key, c.value, path));
        EXPECT_TRUE(folder.names().empty());
        writeBytes(path, "[Main]\nk=1\n");
        // Then tried against an existing file, whose bytes must stay exactly as they were.
        EXPECT_FALSE(WriteIni(c.section, c.key, c.value, path));
        EXPECT_EQ(readBytes(path), "[Main]\nk=1\n");
    }
}

// One batch row. A missing "before" starts with no file, and a missing "after" means no file may
// exist at the end.
struct BatchCase
{
    const char *name;
    std::optional<std::string> before; // no file when absent
    std::vector<IniChange> changes;
    std::optional<std::string> after;
};

// Two rows pin the order rules. The same key written twice keeps the last value and the first
// spelling. A key removed and then written again moves to the section's end instead of its old
// line.
const BatchCase kBatchCases[] = {
    {"replacements and a removal in one pass",
     "; mine\r\n[Main]\r\nUsePass=0\r\nDoPopup = 1\r\n\r\n[Days]\r\n01012004T=41\r\n",
     {{"main", "USEPASS", "True"}, {"Days", "01012004T", std::nullopt}, {"Main", "dopopup", ""}},
     "; mine\r\n[Main]\r\nUsePass=True\r\nDoPopup=\r\n\r\n[Days]\r\n"},
    {"new keys and a new section in order",
     "[Main]\nUsePass=0",
     {{"Main", "Background", " /x/b.jpg "}, {"Days", "k", "v"}, {"Main", "UsePass", "True"}},
     "[Main]\nUsePass=True\nBackground=/x/b.jpg \n[Days]\nk=v\n"},
    {"the same key twice: the last value, the first spelling",
     "[A]\n",
     {{"A", "Key", "1"}, {"a", "KEY", "2"}},
     "[A]\nKey=2\n"},
    {"removed and written again goes to the section's end",
     "[A]\na=1\nb=2\n[B]\n",
     {{"A", "a", std::nullopt}, {"A", "a", "3"}},
     "[A]\nb=2\na=3\n[B]\n"},
    {"a new key follows what is left once the last lines went",
     "[A]\nx=0\na=1\n\nb=2\n[B]\n",
     {{"A", "a", std::nullopt}, {"A", "b", std::nullopt}, {"A", "c", "3"}},
     "[A]\nx=0\nc=3\n\n[B]\n"},
    {"new keys beside replaced ones, and removals of keys never there",
     "[Main]\r\nUsePass=False\r\n; kept\r\n\r\n[Days]\r\n01012004T=61\r\n02012004T=62",
     {{"Days", "01012004T", "S1x"},
      {"Main", "KeySalt", "00ff"},
      {"Main", "ping", std::nullopt},
      {"Days", "02012004T", "S1y"},
      {"Main", "UsePass", "True"},
      {"Main", "KeyCheck", "S1z"},
      {"Days", "03012004T", "S1w"}},
     "[Main]\r\nUsePass=True\r\n; kept\r\nKeySalt=00ff\r\nKeyCheck=S1z\r\n\r\n[Days]\r\n"
     "01012004T=S1x\r\n02012004T=S1y\r\n03012004T=S1w\r\n"},
    {"a key added after the line removed after it",
     "[A]\na=1\n\nb=2\n[B]\n",
     {{"A", "c", "3"}, {"A", "b", std::nullopt}},
     "[A]\na=1\n\nc=3\n[B]\n"},
    {"a missing file is created with CR LF",
     std::nullopt,
     {{"Main", "UsePass", "False"}, {"Main", "DoPopup", "False"}},
     "[Main]\r\nUsePass=False\r\nDoPopup=False\r\n"},
    {"removing from a missing file creates nothing",
     std::nullopt,
     {{"Main", "UsePass", std::nullopt}},
     std::nullopt},
    {"values already stored leave the file alone",
     "[Main]\nUsePass=True\n",
     {{"Main", "UsePass", "True"}, {"Main", "gone", std::nullopt}},
     "[Main]\nUsePass=True\n"},
};

TEST(WriteIniBatch, EndsAsWritingEachChangeInTurn)
{
    // The same changes go to two copies of one file, once as a batch and once with one WriteIni
    // call each. Both must end byte for byte alike.
    for (const BatchCase &c : kBatchCases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string batch = folder.file("batch.ini");
        const std::string inTurn = folder.file("inturn.ini");
        if (c.before) {
            writeBytes(batch, *c.before);
            writeBytes(inTurn, *c.before);
        }
        EXPECT_TRUE(WriteIniBatch(c.changes, batch));
        for (const IniChange &change : c.changes)
            EXPECT_TRUE(WriteIni(change.section, change.key, change.value, inTurn));
        // When no file is expected, the batch file must not exist, and its bytes are compared with
        // an empty string.
        EXPECT_EQ(test::exists(batch), c.after.has_value());
        EXPECT_EQ(readBytes(batch), c.after.value_or(""));
        EXPECT_EQ(readBytes(batch), readBytes(inTurn));
    }
}

// One bad value refuses the whole batch. The valid change before it is not written either, with or
// without an existing file.
TEST(WriteIniBatch, OneEntryThatWouldNotReadBackRefusesTheBatch)
{
    TempFolder folder;
    const std::string path = folder.file("tamcal.ini");
    const std::vector<IniChange> changes = {{"Main", "UsePass", "True"},
                                            {"Main", "Background", "a\nb"}};
    EXPECT_FALSE(WriteIniBatch(changes, path));
    EXPECT_TRUE(folder.names().empty());
    writeBytes(path, "[Main]\nUsePass=False\n");
    EXPECT_FALSE(WriteIniBatch(changes, path));
    EXPECT_EQ(readBytes(path), "[Main]\nUsePass=False\n");
}

// A value of 2500 letters is stored whole. IniAccess reads only its first 1999 characters, while
// ReadIni with a SIZE_MAX limit returns all 2500.
TEST(IniAccess, CutsLongValuesWhereReadIniCanReadThemWhole)
{
    TempFolder folder;
    const std::string path = folder.file("tamcal.ini");
    std::string value(2500, 'x');
    for (std::size_t i = 0; i < value.size(); ++i)
        value[i] = static_cast<char>('a' + i % 26);
    // A write through IniAccess returns an empty string.
    EXPECT_EQ(IniAccess("Days", "01012004T", value, true, path), "");
    EXPECT_EQ(IniAccess("Days", "01012004T", "", false, path), value.substr(0, 1999));
    EXPECT_EQ(ReadIni("Days", "01012004T", "", path, SIZE_MAX), value);
    // A missing key's default of 2100 characters is cut to the same 1999.
    EXPECT_EQ(IniAccess("Days", "none", std::string(2100, 'd'), false, path),
              std::string(1999, 'd'));
}

// With no path given, IniAccess works on AppSettings.IniPath.
TEST(IniAccess, EmptyFileMeansTheProfile)
{
    TempFolder folder;
    AppSettings.IniPath = folder.file("tamcal.ini");
    IniAccess("Main", "Background", "", true);
    // An empty stored value is returned as such, not replaced by the default.
    EXPECT_EQ(IniAccess("Main", "Background", "/x/Background.jpg", false), "");
    EXPECT_EQ(IniAccess("Main", "UsePass", "0", false), "0");
    // Removing the key brings the default back, and the emptied section stays in the file.
    IniAccess("Main", "Background", std::nullopt, true);
    EXPECT_EQ(IniAccess("Main", "Background", "/x/Background.jpg", false), "/x/Background.jpg");
    EXPECT_EQ(readBytes(AppSettings.IniPath), "[Main]\r\n");
    // AppSettings is shared by every test, so the path into this test's temporary folder is
    // cleared before the folder goes.
    AppSettings.IniPath.clear();
}

// Each test starts from a profile holding a comment and UsePass=False. expectUnchangedAndReadable
// checks that a failed or refused action left both the bytes and their meaning intact.
class ProfileFile : public ::testing::Test
{
protected:
    TempFolder folder;
    // Declared after folder, so folder is built first and can name the file.
    const std::string path = folder.file("tamcal.ini");
    const std::string original = "; kept\r\n[Main]\r\nUsePass=False\r\n";

    void SetUp() override { writeBytes(path, original); }

    void expectUnchangedAndReadable()
    {
        EXPECT_EQ(readBytes(path), original);
        EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "False");
    }
};

TEST_F(ProfileFile, ReadOnlyFileIsNotWritten)
{
    // Both a write and a removal must fail on a read-only file. The folder must still hold only
    // the profile, with no file left over.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_FALSE(WriteIni("Main", "UsePass", "True", path));
    EXPECT_FALSE(WriteIni("Main", "UsePass", std::nullopt, path));
    expectUnchangedAndReadable();
    EXPECT_EQ(folder.names(), std::set<std::string>{"tamcal.ini"});
}

// Runs `write` in a child process without root's power to ignore file
// permissions (root may write anywhere), and gives back its result.
bool writesAsUser(const std::function<bool()> &write)
{
    // The child returns 0 when the write succeeded and 1 when it failed.
    const test::ChildEnd end = test::runInChild([&] {
        test::dropPermissionOverride();
        return write() ? 0 : 1;
    });
    // Any other exit code, such as a crash in the child, fails the test instead of counting as a
    // refused write.
    EXPECT_TRUE(end.exitCode == 0 || end.exitCode == 1);
    return end.exitCode == 0;
}

TEST_F(ProfileFile, ReadOnlyFolderIsNotWritten)
{
    // The file itself is writable, so any failure comes from the read-only folder alone. The write
    // runs without root's override, since root could write there anyway.
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    EXPECT_FALSE(writesAsUser([&] { return WriteIni("Main", "UsePass", "True", path); }));
    expectUnchangedAndReadable();
    EXPECT_EQ(folder.names(), std::set<std::string>{"tamcal.ini"});
}

TEST_F(ProfileFile, UnwritablePlacesFailWithoutCreatingAnything)
{
    // The three places are a folder that does not exist, an empty path, and a directory standing
    // where the file should be.
    EXPECT_FALSE(WriteIni("Main", "UsePass", "True", folder.file("missing/tamcal.ini")));
    EXPECT_FALSE(WriteIni("Main", "UsePass", "True", ""));
    ::mkdir(folder.file("dir.ini").c_str(), 0755);
    EXPECT_FALSE(WriteIni("Main", "UsePass", "True", folder.file("dir.ini")));
    // Reading a directory gives the default, and nothing new is created beside it.
    EXPECT_EQ(ReadIni("Main", "UsePass", "d", folder.file("dir.ini")), "d");
    EXPECT_EQ(folder.names(), (std::set<std::string>{"tamcal.ini", "dir.ini"}));
}

TEST_F(ProfileFile, WriteKeepsPermissionsAndLeavesNoTemporaryFile)
{
    // Mode 0640 must survive the write. The only other name left is the ".lock" file, which stays
    // after writing.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    EXPECT_TRUE(WriteIni("Main", "UsePass", "True", path));
    struct stat status;
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.names(), (std::set<std::string>{"tamcal.ini", "tamcal.ini.lock"}));
}

TEST_F(ProfileFile, WriteThroughASymbolicLinkKeepsTheLink)
{
    const std::string link = folder.file("link.ini");
    ASSERT_EQ(::symlink(path.c_str(), link.c_str()), 0);
    EXPECT_TRUE(WriteIni("Main", "UsePass", "True", link));
    struct stat status;
    // lstat looks at the link itself, which must still be a link. The new value is then read
    // through the target's own path.
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "True");
}

TEST_F(ProfileFile, ANewProfileAndItsLockAreTheUsersAlone)
{
    const std::string fresh = folder.file("fresh.ini");
    // A umask of 022 would normally give new files mode 0644, so ending with 0600 shows the mode
    // does not come from the umask.
    const mode_t previous = ::umask(022);
    const bool isWritten = WriteIni("Main", "UsePass", "True", fresh);
    ::umask(previous);
    ASSERT_TRUE(isWritten);
    for (const std::string &file : {fresh, fresh + ".lock"}) {
        struct stat status;
        ASSERT_EQ(::stat(file.c_str(), &status), 0) << file;
        EXPECT_EQ(status.st_mode & 07777, 0600u) << file;
    }
}

// A pipe or a device in the profile's place is never opened: reads give the
// default at once and writes fail, instead of waiting for a writer for ever.
TEST_F(ProfileFile, APipeOrADeviceIsNoProfile)
{
    // A named pipe and /dev/zero, a character device, stand in the profile's place.
    const std::string pipe = folder.file("pipe.ini");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string &file : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadIni("Main", "UsePass", "d", file), "d");
        const WriteResult written = WriteIni("Main", "UsePass", "True", file);
        ASSERT_FALSE(written);
        // The failure names the path, the step that failed (reading it), and the reason.
        EXPECT_EQ(describe(*written.failure()),
                  "The profile " + file +
                      " could not be written (reading it): it is no regular file (a pipe or a "
                      "device).");
    }
}

// Lists the keys of a section that no read can reach: later spellings of a key already seen, and
// keys in a repeated section. In "[days]\n[Days]\n03142004T=41" the empty first section is the one
// searched, so the key under the second is hidden. Names come back without their blanks.
TEST(ProfileText, NamesTheKeyLinesNoReadReaches)
{
    struct Case
    {
        const char *name;
        std::string file;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"none", "[Days]\r\n03142004T=41\r\n03152004T=42\r\n", {}},
        {"a second key in other letters", "[Days]\n03142004T=41\n03142004t=42\n", {"03142004t"}},
        {"a second section",
         "[Days]\n03142004T=41\n[Main]\nUsePass=1\n[ DAYS ]\n03152004T=42\n 03162004T = 43\n",
         {"03152004T", "03162004T"}},
        {"the second section after the first in lower case",
         "[days]\n[Days]\n03142004T=41\n",
         {"03142004T"}},
        {"other sections count for themselves", "[Main]\nUsePass=1\n[Main]\nDays=2\n", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // "Main" is repeated in one case, yet the result for "Days" stays empty.
        EXPECT_EQ(ProfileText(c.file).hiddenKeyNames("Days"), c.hidden);
    }
}

// Another program's writes, made the ways that could fool a cache of the file.
TEST_F(ProfileFile, ReadSeesEveryChangeMadeBehindItsBack)
{
    // This first read lets any cache of the file fill before the changes below.
    ASSERT_EQ(ReadIni("Main", "UsePass", "", path), "False");
    const std::string sameSize = "; kept\r\n[Main]\r\nUsePass=Fals0\r\n";

    // The same size written in place, right away.
    writeBytes(path, sameSize); // in place, at once
    EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "Fals0");

    const std::string other = folder.file("other.ini"); // renamed over it
    writeBytes(other, original);
    // A new file renamed over the old path.
    ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
    EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "False");

    // In place once the cache has settled, with the old modification time put back.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(ReadIni("Main", "UsePass", "", path), "False");
    struct stat before;
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // The same size again, after a pause, and then the old access and modification times are put
    // back. A cache keyed on size and modification time would then see no change.
    writeBytes(path, sameSize);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "Fals0");

    ::unlink(path.c_str());
    // Once the file is deleted, the default must come back instead of a remembered value.
    EXPECT_EQ(ReadIni("Main", "UsePass", "gone", path), "gone");
}

// The program reads its profile on a second thread while its windows start.
TEST_F(ProfileFile, PreloadOnAnotherThreadNeitherHidesNorPinsAnything)
{
    // The preload and the read may overlap. The read must see the file's true value either way.
    std::jthread preload([&] { PreloadIni(path); });
    EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "False");
    preload.join();
    // A change after the preload must still be seen.
    writeBytes(path, "[Main]\r\nUsePass=True\r\n");
    EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "True");

    const std::string later = folder.file("later.ini");
    // Preloading a file that does not exist yet must not fix its absence: once created, it is
    // read.
    PreloadIni(later);
    writeBytes(later, original);
    EXPECT_EQ(ReadIni("Main", "UsePass", "", later), "False");
}

TEST_F(ProfileFile, WriteBuildsOnAChangeMadeBehindItsBack)
{
    // This read fills any cache before another program rewrites the file.
    ASSERT_EQ(ReadIni("Main", "UsePass", "", path), "False");
    writeBytes(path, "[Main]\r\nUsePass=Fals0\r\n[Days]\r\n");
    // The new key must join the rewritten file, the added [Days] section included, and not a
    // remembered older copy.
    EXPECT_TRUE(WriteIni("Days", "01012004T", "41", path));
    EXPECT_EQ(readBytes(path), "[Main]\r\nUsePass=Fals0\r\n[Days]\r\n01012004T=41\r\n");
}

// Two running copies of the program, each writing its own keys at the same time.
TEST_F(ProfileFile, ConcurrentWritersLoseNothing)
{
    // Keys are writer * 100 + k, so the three children write 0–19, 100–119 and 200–219 and never
    // share a name.
    constexpr int kWriters = 3;
    constexpr int kKeysEach = 20;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (int k = 0; k < kKeysEach; ++k)
                ok = WriteIni("Days", std::to_string(writer * 100 + k), "x", path) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        // Each child must have exited normally with every one of its writes reported as done.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int k = 0; k < kKeysEach; ++k)
            EXPECT_EQ(ReadIni("Days", std::to_string(writer * 100 + k), "lost", path), "x");
    }
    // The fixture's own key must survive all the writes.
    EXPECT_EQ(ReadIni("Main", "UsePass", "", path), "False");
}

} // namespace
} // namespace tamcal

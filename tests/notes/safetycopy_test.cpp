/*
 * Tests the daily safety copy: the first save of a day copies the profile, as it stood before that
 * save, into a backups folder next to it. The fixture's saveOn fixes the day through
 * SafetyCopyToday and then writes a note for that date. The tests cover how many copies
 * Main/Backups keeps, leaving unrelated or planted files untouched, refusing a backups folder that
 * is a link, naming copies after their own profile, and parsing of the setting. Failures are
 * reported once per run, and the message depends on whether the note itself was saved. Two of them
 * run a save in a child under a read-only folder or a file-size limit.
 */
#include "notesfixture.h"

#include "notes/cipher.h"
#include "notes/daynotes.h"
#include "profile/safetycopy.h"
#include "support/childprocess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace tamcal::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

class SafetyCopies : public NotesFixture
{
protected:
    // The backups folder sits in the fixture folder beside the profile.
    fs::path backups() const { return m_folder.path() / "backups"; }

    // Binary read, so CRLF line ends come back unchanged.
    static std::string fileText(const fs::path &file)
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The names in the backups folder, sorted; none when it does not exist.
    std::vector<std::string> copies() const
    {
        std::vector<std::string> names;
        // The error_code overload yields no entries instead of throwing, including when a plain
        // file stands in the folder's place.
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(backups(), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Saves a note as on that day of March 2026.
    void saveOn(unsigned dayOfMonth, const std::string &note)
    {
        // Dates are written without zero padding, so day 2 gives "3/2/2026".
        SafetyCopyToday = [dayOfMonth] { return 2026y / March / day(dayOfMonth); };
        ASSERT_TRUE(WriteDayNote("3/" + std::to_string(dayOfMonth) + "/2026", note, m_prompt));
    }
};

TEST_F(SafetyCopies, TheFirstSaveOfADayKeepsTheProfileAsItWasBeforeIt)
{
    saveOn(1, "first");
    EXPECT_TRUE(copies().empty()) << "a profile that did not exist has nothing to keep";
    // Sets 0600 so the test can check that the copy carries the profile's permissions.
    fs::permissions(AppSettings.IniPath, fs::perms::owner_read | fs::perms::owner_write);
    const std::string beforeSecondDay = fileText(AppSettings.IniPath);

    saveOn(2, "second");
    // A second save on the same day makes no second copy, so the copy holds the profile from
    // before "second" was saved.
    saveOn(2, "third");
    ASSERT_EQ(copies(), std::vector<std::string>{"tamcal-2026-03-02.ini"});
    EXPECT_EQ(fileText(backups() / "tamcal-2026-03-02.ini"), beforeSecondDay);
    EXPECT_EQ(fs::status(backups() / "tamcal-2026-03-02.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(backups()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(stored("Days", "03022026T"), HexCode("third", false));
    EXPECT_TRUE(m_prompt.messages.empty());
}

// Every case writes Main/Backups before day 1, so a profile exists from the first save and each
// day 1..days makes one copy. With 17 days and 14 kept, days 4 to 17 remain.
TEST_F(SafetyCopies, OnlyTheNewestCopiesAreKept)
{
    struct Case
    {
        const char *name;
        std::optional<std::string> setting;
        unsigned days;
        std::size_t kept;
    };
    // The setting defaults to 14 when absent or not a number.
    const Case cases[] = {
        {"no setting keeps 14", std::nullopt, 17, 14},
        {"not a number keeps 14", "many", 17, 14},
        {"3", "3", 6, 3},
        {"1", "1", 3, 1},
        {"0 keeps none", "0", 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startRun();
        fs::remove_all(backups());
        fs::create_directories(backups());
        // Files that are no copy of this profile are never touched.
        const std::vector<std::string> foreign{"notes.txt", "other-2026-01-01.ini",
                                               "tamcal-2026-1-1.ini"};
        for (const auto &name : foreign)
            std::ofstream(backups() / name) << "keep me";
        // An empty optional leaves Main/Backups absent.
        ASSERT_TRUE(WriteIni("Main", "Backups", c.setting, AppSettings.IniPath));
        for (unsigned d = 1; d <= c.days; ++d)
            saveOn(d, "note " + std::to_string(d));

        std::vector<std::string> expected = foreign;
        // For 17 days keeping 14 this starts at 17 - 14 + 1 = 4. Keeping 0 starts past the last
        // day, so no copy is expected.
        for (unsigned d = c.days - static_cast<unsigned>(c.kept) + 1; d <= c.days; ++d) {
            char name[32];
            std::snprintf(name, sizeof name, "tamcal-2026-03-%02u.ini", d);
            expected.push_back(name);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(copies(), expected);
        EXPECT_TRUE(m_prompt.messages.empty());
    }
}

TEST_F(SafetyCopies, ACopyThatCannotBeMadeIsToldOnceAndTheNoteIsStillSaved)
{
    saveOn(1, "first");
    // A file where the folder should be: nothing can be copied into it.
    std::ofstream(backups()) << "in the way";

    saveOn(2, "second");
    // The day 3 copy fails too, but it is not reported again, so only one message remains.
    saveOn(3, "third");
    EXPECT_EQ(stored("Days", "03022026T"), HexCode("second", false));
    EXPECT_EQ(stored("Days", "03032026T"), HexCode("third", false));
    ASSERT_EQ(m_prompt.messages.size(), 1u);
    expectMessage(m_prompt.messages[0],
                  {"Today's safety copy of the diary could not be made: " + backups().string() +
                       ": File exists.\r\n\r\nYour note is saved all the same. Until the program "
                       "starts again, no other failed copy is reported.",
                   "Safety Copy Not Made", MsgButtons::Ok, MsgIcon::Exclamation, 1});
}

// Names of what a folder holds, each with its bytes (a link: where it points).
std::map<std::string, std::string> contents(const fs::path &folder)
{
    std::map<std::string, std::string> found;
    for (const auto &entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            found[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            found[name] = readBytes(entry.path().string());
        else
            found[name] = "<folder>";
    }
    return found;
}

TEST_F(SafetyCopies, ACopiesFolderThatIsALinkIsNeitherWrittenNorTidied)
{
    TempFolder elsewhere;
    for (const char *name : {"tamcal-2020-01-01.ini", "tamcal-2020-01-02.ini", "notes.txt"})
        writeBytes(elsewhere.file(name), "someone else's");
    const auto before = contents(elsewhere.path());
    saveOn(1, "first");
    fs::create_directory_symlink(elsewhere.path(), backups());
    // With Backups at 1, tidying would remove the two tamcal-2020 files if the linked folder were
    // used.
    ASSERT_TRUE(WriteIni("Main", "Backups", "1", AppSettings.IniPath));

    saveOn(2, "second");
    saveOn(3, "third");
    EXPECT_EQ(contents(elsewhere.path()), before);
    EXPECT_EQ(stored("Days", "03032026T"), HexCode("third", false));
    ASSERT_EQ(m_prompt.messages.size(), 1u);
    // A linked folder is refused before anything is written through it or removed from it.
    EXPECT_EQ(m_prompt.messages[0].text,
              "Today's safety copy of the diary could not be made: " + backups().string() +
                  ": it is a link, or a folder of another user.\r\n\r\nYour note is saved all "
                  "the same. Until the program starts again, no other failed copy is reported.");
}

TEST_F(SafetyCopies, NothingPlantedInTheFolderIsFollowedOrRemoved)
{
    TempFolder elsewhere;
    writeBytes(elsewhere.file("target"), "precious");
    saveOn(1, "first");
    fs::create_directory(backups());
    // A link where today's copy is made, and entries of the copies' names that
    // are no copies: a link to a file outside, a folder.
    fs::create_symlink(elsewhere.file("target"), backups() / "tamcal-2026-03-02.ini.part");
    // These two names look like old copies, but they are a link and a folder, so Backups=1 removes
    // neither.
    fs::create_symlink(elsewhere.file("target"), backups() / "tamcal-2020-01-01.ini");
    fs::create_directory(backups() / "tamcal-2020-01-02.ini");
    ASSERT_TRUE(WriteIni("Main", "Backups", "1", AppSettings.IniPath));
    const std::string beforeSave = fileText(AppSettings.IniPath);

    saveOn(2, "second");
    EXPECT_EQ(readBytes(elsewhere.file("target")), "precious");
    EXPECT_EQ(contents(backups()), (std::map<std::string, std::string>{
                                       {"tamcal-2020-01-01.ini", "-> " + elsewhere.file("target")},
                                       {"tamcal-2020-01-02.ini", "<folder>"},
                                       {"tamcal-2026-03-02.ini", beforeSave}}));
    EXPECT_EQ(fs::status(backups() / "tamcal-2026-03-02.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(m_prompt.messages.empty());
}

TEST_F(SafetyCopies, EachProfileOfAFolderHasCopiesOfItsOwn)
{
    // A copy name is the part before the last dot, then the date, then the extension. A name with
    // no dot after its first character, such as ".hidden" or "diary", has no extension.
    const std::pair<const char *, const char *> cases[] = {
        {"/d/tamcal.ini", "tamcal-2026-03-14.ini"}, {"/d/a.txt", "a-2026-03-14.txt"},
        {"/d/a.txt.ini", "a.txt-2026-03-14.ini"},   {"/d/diary", "diary-2026-03-14"},
        {"/d/.hidden", ".hidden-2026-03-14"},
    };
    for (const auto &[profile, copy] : cases)
        EXPECT_EQ(safetyCopyName(profile, 2026y / March / 14d), copy) << profile;

    saveOn(1, "first");
    const std::string other = m_folder.file("tamcal.txt");
    writeBytes(other, "[Days]\r\n");
    AppSettings.IniPath = other;
    // tamcal.txt and tamcal.ini share a folder and stem, but the extension keeps their copies
    // apart.
    saveOn(2, "in the other diary");
    AppSettings.IniPath = m_folder.file("tamcal.ini");
    saveOn(2, "second");
    EXPECT_EQ(copies(),
              (std::vector<std::string>{"tamcal-2026-03-02.ini", "tamcal-2026-03-02.txt"}));
    EXPECT_EQ(fileText(backups() / "tamcal-2026-03-02.txt"), "[Days]\r\n");
}

// The copy's message waits for the save: a note that was not saved is never
// called saved.
TEST_F(SafetyCopies, AFailedCopyIsToldAsTheSaveTurnedOut)
{
    saveOn(1, "first");
    // A read-only folder lets neither the backups folder nor the profile be written.
    fs::permissions(m_folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    const ChildEnd end = runInChild([&] {
        dropPermissionOverride();
        SafetyCopyToday = [] { return 2026y / March / 2d; };
        // The save must fail with the copy's message alone, without "Your note is saved".
        const SaveResult saved = WriteDayNote("3/2/2026", "second", m_prompt);
        const bool isTold =
            m_prompt.messages.size() == 1 &&
            m_prompt.messages[0].text ==
                "Today's safety copy of the diary could not be made: " + backups().string() +
                    ": Permission denied.\r\n\r\nUntil the program starts again, no other "
                    "failed copy is reported.";
        // The child's answer reaches the parent as end.exitCode.
        return !saved && isTold ? 0 : 1;
    });
    fs::permissions(m_folder.path(), fs::perms::owner_all);
    EXPECT_EQ(end.exitCode, 0);
    // The note for day 2 was not written.
    EXPECT_EQ(stored("Days", "03022026T"), "<absent>");
}

// A disk that takes no more: the copy's reason is its own write's, and comes
// with the note's outcome.
TEST_F(SafetyCopies, ACopyCutShortByTheDiskSaysWhy)
{
    // At 64 KiB the profile cannot be copied under a 16 KiB file-size limit.
    saveOn(1, std::string(65536, 'x'));
    const ChildEnd end = runInChild([&] {
        const rlimit fileSize{16384, 16384};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 2;
        // With SIGXFSZ ignored, the oversized write fails with EFBIG ("File too large") instead of
        // ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        SafetyCopyToday = [] { return 2026y / March / 2d; };
        const SaveResult saved = WriteDayNote("3/2/2026", "second", m_prompt);
        const bool isTold =
            m_prompt.messages.size() == 1 &&
            m_prompt.messages[0].text ==
                "Today's safety copy of the diary could not be made: " +
                    (backups() / "tamcal-2026-03-02.ini").string() +
                    ": File too large.\r\n\r\nUntil the program starts again, no other failed "
                    "copy is reported.";
        return !saved && isTold ? 0 : 1;
    });
    EXPECT_EQ(end.exitCode, 0);
    // The partly written copy is removed.
    EXPECT_EQ(copies(), std::vector<std::string>{}) << "no copy cut short is left";
}

TEST_F(SafetyCopies, TheSettingIsAWholeNumber)
{
    // Only digits, with spaces around them, are read. A sign, a fraction or trailing words fall
    // back to 14, and a value past int's range is held at INT_MAX.
    const std::pair<std::optional<std::string>, int> cases[] = {
        {std::nullopt, 14},
        {"", 14},
        {"7", 7},
        {" 7 ", 7},
        {"0", 0},
        {"-1", 14},
        {"+2", 14},
        {"3 days", 14},
        {"2.5", 14},
        {"x", 14},
        {"99999999999", INT_MAX},
    };
    for (const auto &[setting, count] : cases) {
        SCOPED_TRACE(setting.value_or("<absent>"));
        ASSERT_TRUE(WriteIni("Main", "Backups", setting, AppSettings.IniPath));
        EXPECT_EQ(safetyCopyCount(AppSettings.IniPath), count);
    }
}

} // namespace
} // namespace tamcal::test

/*
 * Exercises the HTML report builder end to end. Each test gets a fresh temporary application
 * folder from SetUp, with passwords off. It stores day notes with WriteDayNote, lists a range with
 * LoadReportDays (which fills ReportDates and ReportNotes) and then writes TamCalendar.htm with
 * BuildReport. The written file is checked against a golden file, against a token skeleton of its
 * month grid, or line by line. The fake host records progress pairs, yields and message boxes, and
 * hands queued answers back, so tests can check the build's side effects and steer its error
 * handling. DeleteIfExists and AppendTextFile are covered at the end.
 */
#include "report/reportdocument.h"

#include "dates/datetext.h"
#include "documentlines.h"
#include "fakereporthost.h"
#include "notes/daynotes.h"
#include "profile/inifile.h"
#include "profile/settings.h"
#include "support/childprocess.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

namespace fs = std::filesystem;
using namespace tamcal;

using tamcal::test::readBytes;
using tamcal::test::splitLines;
using tamcal::test::writeBytes;

namespace {

// Drops leading spaces only, so a line of nothing but spaces becomes empty and trailing text is
// kept as is.
std::string trimmed(const std::string &line)
{
    const auto first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

// The landmarks of the month grid, one token each: "[March 2004" a month table
// opens, "<" a week row opens, ">" it closes, "]" the table closes, "s21" the
// blank cell of the 21st, "d25" the day item of the 25th.
std::string gridSkeleton(const std::string &document)
{
    // Emits tokens in document order, so a week row split across two months shows as the first
    // table closing mid-row and the next table carrying on with blank cells before its own ">".
    const auto lines = splitLines(document);
    const std::string hashes = "<!-- " + std::string(55, '#');
    const std::string weekBanner = std::string(25, ' ') + "BEG     WEEK";
    const std::string weekEndBanner = std::string(25, ' ') + "END     WEEK";
    std::string skeleton;
    auto add = [&](const std::string &token) { skeleton += (skeleton.empty() ? "" : " ") + token; };
    auto dayNumberAfter = [&](std::size_t i) {
        // Steps forward to the first line made of exactly 28 spaces and then a non-space, the
        // indented day number under a cell banner; the caller starts it on the line after the
        // banner.
        while (lines[i].rfind(std::string(28, ' '), 0) != 0 || lines[i][28] == ' ')
            ++i;
        return trimmed(lines[i]);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmed(lines[i]);
        // The prefix is 21 characters and "</span><br>" is 11, so "<SPAN class=txtDate >March
        // 2004</span><br>" yields the token "[March 2004".
        if (line.rfind("<SPAN class=txtDate >", 0) == 0 && line.ends_with("</span><br>"))
            add("[" + line.substr(21, line.size() - 21 - 11));
        else if (line.find(weekBanner) != std::string::npos)
            add("<");
        else if (line.find(weekEndBanner) != std::string::npos)
            add(">");
        else if (line == "</TBODY></TABLE>")
            add("]");
        else if (line.rfind(hashes + " BEG Skip", 0) == 0)
            add("s" + dayNumberAfter(i + 1));
        else if (line.rfind(hashes + " BEG ", 0) == 0)
            add("d" + dayNumberAfter(i + 1));
    }
    return skeleton;
}

// A prompt that lets a test act while the message box is up.
class ActingPrompt : public UserPrompt
{
public:
    // Called with each message after it is recorded; a test sets it before anything can raise a
    // box, and may act inside it, as the Retry case creates the missing folder before answering.
    std::function<MsgAnswer(const Message &)> onMessage;
    std::vector<Message> messages;

    MsgAnswer showMessage(const Message &message) override
    {
        messages.push_back(message);
        return onMessage(message);
    }
    // Never supplies a password.
    std::optional<std::string> askPassword(const std::string &) override { return std::nullopt; }
};

} // namespace

class ReportDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Ends with a slash because file names are appended straight to it, as AppFolder +
        // "tempdump.txt" below shows; the ini file lives in the same per-test folder.
        AppSettings.AppFolder = m_folder.path().string() + "/";
        AppSettings.IniPath = AppSettings.AppFolder + "tamcal.ini";
        AppSettings.UsePass = false;
    }

    void writeNote(const std::string &day, const std::string &text)
    {
        ASSERT_TRUE(WriteDayNote(day, text, host));
    }

    // Lists and builds the range as the report window does; the file's text.
    std::string build(const std::string &begin, std::string end, bool scripts = true,
                      short size = 12)
    {
        // BuildReport may write back into end and size, so they are taken by value here; tests
        // that check those values call the two functions themselves.
        LoadReportDays(begin, end, host);
        m_path = BuildReport(begin, end, scripts, size, host);
        return readBytes(reportPath());
    }

    // Every build writes under this one fixed name, so each replaces the last.
    fs::path reportPath() const { return m_folder.path() / "TamCalendar.htm"; }

    test::FakeReportHost host;
    test::TempFolder m_folder;
    std::string m_path;
};

TEST_F(ReportDocument, OneDayDocumentIsExact)
{
    // The CRLF and the inline HTML are expected in the golden file just as stored.
    writeNote("03/10/2004", "Lunch with <b>Ann</b>\r\nthen the dentist");
    std::string end = "03/10/2004";
    // Zero is the size that comes back as 10.
    short size = 0;
    LoadReportDays("03/10/2004", end, host);
    const std::string path = BuildReport("03/10/2004", end, true, size, host);
    EXPECT_EQ(path, reportPath().string());
    EXPECT_EQ(size, 10);
    // Compared byte for byte, so line endings and spacing in the generated HTML count.
    EXPECT_EQ(readBytes(reportPath()), readBytes(TAMCAL_REPORT_TEST_DATA "/oneday.htm"));
}

TEST_F(ReportDocument, TwoWeeksAcrossAMonthEndWithoutScriptsIsExact)
{
    // Stores a title whose HTML is expected in the heading unchanged.
    IniAccess("Main", "ViewTitle", "Our <i>spring</i> log", true);
    // Written without a leading zero, yet still expected on March 26 in the golden file.
    writeNote("3/26/2004", "Flowers");
    writeNote("04/02/2004", "Line one\r\nLine two");
    EXPECT_EQ(build("03/25/2004", "04/07/2004", false, 14),
              readBytes(TAMCAL_REPORT_TEST_DATA "/twoweeks.htm"));
}

TEST_F(ReportDocument, MonthTablesWeekRowsAndBlankCellsFollowTheRange)
{
    struct Case
    {
        const char *name;
        const char *begin;
        const char *end;
        const char *grid;
    };
    // February 1 2003 is a Saturday, so blank cells for January 26 to 31 fill the row before d01.
    // The 1900 to 2000 range covers over 36,000 days, yet only its begin day is drawn, as with an
    // end that is no date; end before begin draws no table at all.
    const Case cases[] = {
        {"begins on a Sunday", "01/04/2004", "01/06/2004", "[January 2004 < d04 d05 d06 ]"},
        {"begins on a Saturday", "02/01/2003", "02/02/2003",
         "[February 2003 < s26 s27 s28 s29 s30 s31 d01 > < d02 ]"},
        {"across a year end", "12/20/2003", "01/10/2004",
         "[December 2003 < s14 s15 s16 s17 s18 s19 d20 > < d21 d22 d23 d24 d25 d26 d27 > "
         "< d28 d29 d30 d31 ] [January 2004 s28 s29 s30 s31 d01 d02 d03 > "
         "< d04 d05 d06 d07 d08 d09 d10 > ]"},
        {"across a leap day", "02/28/2004", "03/01/2004",
         "[February 2004 < s22 s23 s24 s25 s26 s27 d28 > < d29 ] [March 2004 s29 d01 ]"},
        {"next month begins on a Sunday", "01/30/2004", "02/01/2004",
         "[January 2004 < s25 s26 s27 s28 s29 d30 d31 > ] [February 2004 < d01 ]"},
        {"one day, mid-week", "7/7/2004", "7/7/2004", "[July 2004 < s04 s05 s06 d07 ]"},
        {"end before begin", "01/07/2004", "01/05/2004", ""},
        {"more days than 16 bits count", "01/01/1900", "01/01/2000", "[January 1900 < s31 d01 ]"},
        {"end no date", "01/06/2004", "someday", "[January 2004 < s04 s05 d06 ]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gridSkeleton(build(c.begin, c.end)), c.grid);
    }
}

TEST_F(ReportDocument, RangeLineNamesTheListedDays)
{
    struct Case
    {
        const char *begin;
        const char *end;
        const char *rangeLine;
    };
    // A one-day range echoes the begin text as given, leading zeros included, while longer ranges
    // show the listed dates unpadded (3/10/2004); end before begin leaves both sides empty, and
    // the century range names its first day on both sides.
    const Case cases[] = {
        {"03/10/2004", "03/10/2004", "    <LI>03/10/2004 to 03/10/2004"},
        {"03/10/2004", "03/12/2004", "    <LI>3/10/2004 to 3/12/2004"},
        {"12/30/2003", "01/02/2004", "    <LI>12/30/2003 to 1/2/2004"},
        {"03/12/2004", "03/10/2004", "    <LI> to "},
        {"01/01/1900", "01/01/2000", "    <LI>01/01/1900 to 01/01/1900"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.begin + std::string(" ") + c.end);
        const auto lines = splitLines(build(c.begin, c.end));
        // The range item sits two lines below "<UL>", and "</UL>" follows it directly.
        const auto listLine = std::find(lines.begin(), lines.end(), "<UL>");
        // Guards the indexing below when "<UL>" is missing or too near the end.
        ASSERT_LT(listLine + 3, lines.end());
        EXPECT_EQ(listLine[2], c.rangeLine);
        EXPECT_EQ(listLine[3], "</UL>");
    }
}

TEST_F(ReportDocument, EndBeforeBeginWritesTheFrameOnly)
{
    // An empty range still writes the head, style and list, but no table.
    const std::string document = build("03/12/2004", "03/10/2004");
    EXPECT_TRUE(document.starts_with("\r\n<HEAD>\r\n<STYLE>\r\n"));
    EXPECT_TRUE(document.ends_with("\r\n</UL>\r\n</BODY>\r\n</HTML>"));
    EXPECT_EQ(document.find("<TABLE"), std::string::npos);
    // With no days listed, the only progress call is the closing {0, 100}.
    EXPECT_EQ(host.progress, (std::vector<std::pair<float, float>>{{0, 100}}));
}

TEST_F(ReportDocument, ScriptsFlagDecidesScriptToggleAndIds)
{
    writeNote("03/10/2004", "Note");
    const std::string with = build("03/09/2004", "03/11/2004", true);
    // The script block, the toggle function, numbered element ids and the tooltip text appear only
    // when scripts are on.
    for (const char *present : {"\r\n<SCRIPT>\r\n", "\r\nfunction ToggleBox(cntrl)\r\n",
                                "id=btnDing2", "id=rowDong1", "title=\"Click the blue"})
        EXPECT_NE(with.find(present), std::string::npos) << present;

    const std::string without = build("03/09/2004", "03/11/2004", false);
    for (const char *absent : {"SCRIPT", "btnDing", "rowDong", "title=", "ToggleBox"})
        EXPECT_EQ(without.find(absent), std::string::npos) << absent;
    // Without scripts the head keeps its layout: a blank line and one HTML comment sit between
    // "</STYLE>" and "</HEAD>".
    const auto lines = splitLines(without);
    const auto style = std::find(lines.begin(), lines.end(), "</STYLE>");
    ASSERT_LT(style + 3, lines.end());
    EXPECT_EQ(style[1], "");
    EXPECT_TRUE(style[2].starts_with("<!--") && style[2].ends_with("-->")) << style[2];
    EXPECT_EQ(style[3], "</HEAD>");
}

TEST_F(ReportDocument, TextSizeZeroBecomesTenForTheCallerToo)
{
    // Zero becomes 10 and is written back through the reference; other values, even -3, are used
    // and left as given.
    for (short given : {0, 10, 14, -3}) {
        SCOPED_TRACE(given);
        std::string end = "03/10/2004";
        short size = given;
        LoadReportDays("03/10/2004", end, host);
        BuildReport("03/10/2004", end, true, size, host);
        const short used = given == 0 ? 10 : given;
        EXPECT_EQ(size, used);
        // The size goes into the .txtNotes rule in pixels, e.g. 14 gives font-size:14px.
        const std::string rule =
            "\r\n.txtNotes{font-size:" + std::to_string(used) +
            "px;font-family:Verdana,Arial;font-weight:normal;color:Black;}\r\n";
        EXPECT_NE(readBytes(reportPath()).find(rule), std::string::npos);
    }
}

TEST_F(ReportDocument, EmptyTitleIsSeededOnceAndAGivenOneIsKept)
{
    // With no title stored, the build writes a default into both the heading and the ini.
    const std::string seeded = build("03/10/2004", "03/10/2004");
    EXPECT_NE(seeded.find("\r\n<H2>Tam Calendar Version 1.0</H2>\r\n"), std::string::npos);
    EXPECT_EQ(IniAccess("Main", "ViewTitle", std::string(), false), "Tam Calendar Version 1.0");

    // A stored title goes out verbatim, with its ampersand and tags unescaped, and the ini keeps
    // it.
    IniAccess("Main", "ViewTitle", "Ann & Bob's <u>year</u>", true);
    const std::string kept = build("03/10/2004", "03/10/2004");
    EXPECT_NE(kept.find("\r\n<H2>Ann & Bob's <u>year</u></H2>\r\n"), std::string::npos);
    EXPECT_EQ(IniAccess("Main", "ViewTitle", std::string(), false), "Ann & Bob's <u>year</u>");
}

TEST_F(ReportDocument, ProgressBeforeEachDayAndYieldsForEveryCell)
{
    // March 10 2004 is a Wednesday, so its row opens with blank cells for the 7th to the 9th.
    build("03/10/2004", "03/10/2004");
    // One day reports {0, 1} and three days {0, 2} to {2, 2}, each pair sent before that day is
    // written; {0, 100} closes the build.
    EXPECT_EQ(host.progress, (std::vector<std::pair<float, float>>{{0, 1}, {0, 100}}));
    EXPECT_EQ(host.yields, 1 + 3); // the day, and the blank cells of March 7 to 9

    host.progress.clear();
    host.yields = 0;
    // March 7 2004 is a Sunday, so there are no blank cells and exactly one yield per day.
    build("03/07/2004", "03/09/2004");
    EXPECT_EQ(host.progress,
              (std::vector<std::pair<float, float>>{{0, 2}, {1, 2}, {2, 2}, {0, 100}}));
    EXPECT_EQ(host.yields, 3);
}

TEST_F(ReportDocument, OldReportIsReplacedAndNoDateLeavesNone)
{
    // A stale file at the report path must not survive into the new document.
    writeBytes(reportPath(), "an old report that must go");
    const std::string document = build("03/10/2004", "03/10/2004");
    EXPECT_TRUE(document.starts_with("\r\n<HEAD>\r\n"));
    EXPECT_EQ(document.find("old report"), std::string::npos);

    std::string end = "03/10/2004";
    short size = 12;
    // An unparsable begin lists nothing, so the build returns an empty path and leaves no report
    // behind, including the one just built.
    LoadReportDays("not a date", end, host);
    EXPECT_EQ(BuildReport("not a date", end, true, size, host), "");
    EXPECT_FALSE(fs::exists(reportPath()));
}

// A new report is the user's alone; one that replaces another takes its mode,
// once whole, even a read-only one (as a person without root's power).
TEST_F(ReportDocument, AReportKeepsTheModeOfTheOneItReplaces)
{
    writeNote("03/10/2004", "x");
    // 0600 stands for "no earlier report": the new file comes out owner-only even though umask 022
    // would allow 0644. The other modes are first given to an old file at the path.
    for (const mode_t mode : {0600, 0644, 0444}) {
        SCOPED_TRACE(mode);
        fs::remove(reportPath());
        if (mode != 0600) {
            writeBytes(reportPath().string(), "old");
            fs::permissions(reportPath(), fs::perms(mode));
        }
        // Runs in a child process so the umask change and the dropped override stay out of this
        // process; the child exits 0 only if the document holds the note "x" and no message box
        // came up.
        const test::ChildEnd end = test::runInChild([&] {
            test::dropPermissionOverride();
            ::umask(022);
            return build("03/10/2004", "03/11/2004").find("x") == std::string::npos ||
                           !host.prompt.messages.empty()
                       ? 1
                       : 0;
        });
        EXPECT_EQ(end.exitCode, 0);
        struct stat status;
        ASSERT_EQ(::stat(reportPath().c_str(), &status), 0);
        // 07777 keeps the permission and special bits and drops the file-type bits that st_mode
        // also carries.
        EXPECT_EQ(status.st_mode & 07777, mode);
    }
}

TEST_F(ReportDocument, EmptyEndMeansUpToNow)
{
    using namespace std::chrono;
    // Today as a whole day, so begin is exactly three calendar days back, in the short text form
    // the report parses.
    const auto today = floor<days>(system_clock::now());
    const std::string begin = shortDateText(year_month_day(today - days(3)));
    std::string end;
    short size = 12;
    LoadReportDays(begin, end, host);
    // An empty end stays empty after listing, yet at least the three days up to now are listed.
    EXPECT_TRUE(end.empty());
    EXPECT_GE(ReportDates.size(), 3u);
    BuildReport(begin, end, true, size, host);
    // The build fills in the end it used; the check accepts a date as early as yesterday.
    ASSERT_TRUE(parseDateText(end).has_value());
    EXPECT_GE(parseDateText(end)->day, today - days(1));
    EXPECT_EQ(ReportDates.front(), begin);
}

TEST_F(ReportDocument, DaysAreListedWithTheirNotesAsTheStoreGivesThem)
{
    writeNote("12/31/2003", "Party\r\nat <i>nine</i>");
    writeNote("01/02/2004", "solo\nline");
    struct Case
    {
        const char *name;
        const char *begin;
        const char *end;
        std::vector<std::string> dates;
        std::vector<std::string> notes;
    };
    // Notes come back as stored: CRLF and a bare LF both kept, HTML unescaped, and empty text for
    // days without a note. With times of day only the begin entry is listed, time included; end
    // before begin and an unparsable begin each give one empty date and one empty note.
    const Case cases[] = {
        {"across a year end",
         "12/30/2003",
         "01/02/2004",
         {"12/30/2003", "12/31/2003", "1/1/2004", "1/2/2004"},
         {"", "Party\r\nat <i>nine</i>", "", "solo\nline"}},
        {"one day keeps its text",
         "12/31/2003",
         "12/31/2003",
         {"12/31/2003"},
         {"Party\r\nat <i>nine</i>"}},
        {"one day with times of day",
         "12/31/2003 10:00 PM",
         "1/1/2004 9:00 AM",
         {"12/31/2003 10:00 PM"},
         {"Party\r\nat <i>nine</i>"}},
        {"end before begin", "01/02/2004", "12/30/2003", {""}, {""}},
        {"begin no date", "someday", "01/02/2004", {""}, {""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LoadReportDays(c.begin, c.end, host);
        EXPECT_EQ(ReportDates, c.dates);
        EXPECT_EQ(ReportNotes, c.notes);
    }
}

TEST_F(ReportDocument, UnreadableNoteIsShownAsTheMarker)
{
    // With passwords on, the raw ini entry written next is one the note reader can't turn into
    // text, so the report shows kUnreadableNote at the note's 28-space indent.
    AppSettings.UsePass = true;
    IniAccess("Days", "03102004T", "737" + std::string(40, 'A'), true);
    const std::string document = build("03/10/2004", "03/10/2004");
    EXPECT_NE(document.find("\r\n" + std::string(28, ' ') + kUnreadableNote + "\r\n"),
              std::string::npos);
}

TEST_F(ReportDocument, DeleteIfExistsRemovesOnlyAFileWithContent)
{
    const fs::path full = m_folder.path() / "full.htm";
    const fs::path empty = m_folder.path() / "empty.htm";
    const fs::path folder = m_folder.path() / "folder.htm";
    writeBytes(full, "x");
    writeBytes(empty, "");
    fs::create_directory(folder);
    writeBytes(folder / "inside", "x");
    // Called on a non-empty file, an empty file, a non-empty folder and a missing path; only the
    // first is removed, and the missing path raises no box or error.
    for (const fs::path &path : {full, empty, folder, m_folder.path() / "missing.htm"})
        DeleteIfExists(path.string());
    EXPECT_FALSE(fs::exists(full));
    EXPECT_TRUE(fs::exists(empty));
    EXPECT_TRUE(fs::exists(folder / "inside"));
}

TEST_F(ReportDocument, AppendTextFileAppendsAndNamesTheDefaultFile)
{
    std::string path;
    // An empty path picks tempdump.txt in the application folder, returns it and writes it back
    // into path, so the next call appends to that same file.
    EXPECT_EQ(AppendTextFile("one\r\n", path, host), AppSettings.AppFolder + "tempdump.txt");
    EXPECT_EQ(path, AppSettings.AppFolder + "tempdump.txt");
    AppendTextFile("two\xE9", path, host);
    // Bytes go out unchanged: no line-ending conversion, and the 0xE9 byte is kept.
    EXPECT_EQ(readBytes(path), "one\r\ntwo\xE9");
    EXPECT_TRUE(host.prompt.messages.empty());
}

// A year's report whose file cannot be written: Abort at the first box stops the
// whole build instead of asking again for each of the 366 days.
TEST_F(ReportDocument, AbortStopsTheWholeBuild)
{
    struct Case
    {
        const char *name;
        MsgAnswer answer;
        std::size_t boxes;
        bool isPathReturned;
    };
    // With Ignore, every failing step asks again (2 × 367 = 734 boxes) and the path still comes
    // back; Abort ends after the first box with an empty path.
    const Case cases[] = {
        {"abort", MsgAnswer::Abort, 1, false},
        {"ignore asks at every part", MsgAnswer::Ignore, 2 * 367, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A folder at the report path means the report file can't be opened for writing.
        fs::create_directory(reportPath());
        // Resetting the host clears the messages, progress and queued answers left by the previous
        // case.
        host = {};
        // Queues one answer more than the expected box count, so an extra box would still be
        // answered and would show up in the count.
        host.prompt.answers.assign(c.boxes + 1, c.answer);
        LoadReportDays("01/01/2004", "12/31/2004", host);
        std::string end = "12/31/2004";
        short size = 0;
        const std::string path = BuildReport("01/01/2004", end, true, size, host);
        EXPECT_EQ(host.prompt.messages.size(), c.boxes);
        EXPECT_EQ(path.empty(), !c.isPathReturned);
        // Even an aborted build ends on the closing {0, 100}.
        EXPECT_EQ(host.progress.back(), std::make_pair(0.0f, 100.0f));
        fs::remove(reportPath());
    }
}

TEST_F(ReportDocument, AppendTextFileAsksAbortRetryIgnore)
{
    const fs::path missing = m_folder.path() / "missing";
    const std::string openFailed = "Error: 76 - Path not found\r\nFrom: TamCal.";
    const std::string notOpen = "Error: 52 - Bad file name or number\r\nFrom: TamCal.";
    struct Case
    {
        const char *name;
        MsgAnswer answer;
        std::vector<std::string> texts;
        bool isWritten;
    };
    // Abort gives one box and no file. Ignore goes on to write to the unopened file, which raises
    // error 52 as a second box. Retry runs after the callback has created the folder, so the
    // second open works and the text is written after a single box.
    const Case cases[] = {
        {"abort", MsgAnswer::Abort, {openFailed}, false},
        {"ignore goes on to the write, which fails too",
         MsgAnswer::Ignore,
         {openFailed, notOpen},
         false},
        {"retry after the folder is there", MsgAnswer::Retry, {openFailed}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(missing);
        ActingPrompt prompt;
        prompt.onMessage = [&](const Message &) {
            if (c.answer == MsgAnswer::Retry)
                fs::create_directory(missing);
            return c.answer;
        };
        std::string path = (missing / "out.txt").string();
        // The path given is returned unchanged in every case.
        EXPECT_EQ(AppendTextFile("text", path, prompt), (missing / "out.txt").string());
        ASSERT_EQ(prompt.messages.size(), c.texts.size());
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const Message &message = prompt.messages[i];
            EXPECT_EQ(message.text, c.texts[i]);
            EXPECT_EQ(message.title, "An Error Occured!");
            EXPECT_EQ(message.buttons, MsgButtons::AbortRetryIgnore);
            EXPECT_EQ(message.icon, MsgIcon::Exclamation);
            // Every box uses the same title, Abort/Retry/Ignore buttons, the exclamation icon, and
            // button index 2 as its default.
            EXPECT_EQ(message.defaultButton, 2);
        }
        EXPECT_EQ(readBytes(path), c.isWritten ? "text" : "");
    }
}

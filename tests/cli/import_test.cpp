/*
 * Tests the command line's import. A profile's own export, in text or JSON, imported into an empty
 * profile gives back the same notes. A journal export of titled, timed entries becomes one note
 * per day. A refused file leaves the profile byte for byte as it was, an unwritable profile ends
 * with status 1, and a conflict copy is merged and then moved away. The program runs on the
 * fixture's profile, and the results are read back through the notes library, whose profile path
 * is a global that notesOf changes.
 */
#include "cliprofile.h"
#include "notes/keepboth.h"
#include "profile/inifile.h"

#include <QStringList>

#include <sys/stat.h>

#include <filesystem>
#include <map>

namespace tamcal::test {
namespace {

using Import = CliProfile;
using Notes = std::map<std::string, std::string>; // display date, note text

// Notes that test the forms' edges: line ends, a blank line and a date line
// inside a note, a note that ends its last line, the characters beyond ASCII.
const Notes kNotes{
    {"12/31/1999", "last day\r\n\r\n01/01/2000 is not a day of its own here"},
    {"01/01/2000", "\x80 euro, \xE9t\xE9, \xFF"},
    {"02/29/2004", "leap day\r\nends its line\r\n"},
    {"07/04/2004", "x"},
};

// Points the library's global profile path at the given file and reads back each day named in
// kNotes. The path is left there, so the caller must set it back before reading the fixture's own
// profile again.
Notes notesOf(const std::string &profile)
{
    AppSettings.IniPath = profile;
    FakePrompt prompt;
    Notes notes;
    for (const auto &[day, text] : kNotes)
        notes[day] = ReadDayNote(day, prompt);
    return notes;
}

TEST_F(Import, ExportedTextAndJsonComeBackAsTheSameNotes)
{
    for (const auto &[day, note] : kNotes)
        addNote(day, note);
    for (const char *format : {"text", "json"}) {
        SCOPED_TRACE(format);
        const QString exported = file("exported");
        ASSERT_EQ(tamcal({"--export", "--format", format, "--out", exported}).exitCode, 0);
        const std::string other = folder.file("other.ini");
        // A fresh profile for each format, so the JSON pass cannot see notes left by the text
        // pass.
        writeBytes(other, "[Main]\r\nUsePass=False\r\n");
        const ProgramRun run = runProgram(
            TAMCAL_EXECUTABLE, {"--profile", QString::fromStdString(other), "--import", exported});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // All four days are new to the empty profile, so none is counted as kept-both.
        EXPECT_EQ(run.out.toStdString(),
                  "4 days added and 0 days with both texts kept, from exported.\n");
        EXPECT_EQ(notesOf(other), kNotes);
        // Restores the global path that notesOf moved, so that later reads in this fixture see the
        // fixture's profile again.
        AppSettings.IniPath = profile;
    }
}

// Entries of one day are sorted by time and written as "time title", with the body on the
// following lines and a blank line between entries. The day that already holds "mine" gets both
// texts kept, with the source file named. A body that is empty or only a line end adds no line,
// and the escaped character arrives as the diary's single byte.
TEST_F(Import, AJrnlExportBecomesOneNoteADayInTimeOrder)
{
    addNote("3/14/2024", "mine");
    writeBytes(folder.file("jrnl.json"), R"({"tags": {"@work": 1}, "entries": [
        {"title": "Evening walk.", "body": "Rain at last.\nWet shoes.", "date": "2024-03-14",
         "time": "19:30", "tags": [], "starred": false},
        {"title": "Coffee with Sam.", "body": "", "date": "2024-03-14", "time": "08:05",
         "tags": [], "starred": true},
        {"title": "Caf\u00e9 opened.", "body": "\n", "date": "2024-03-15", "time": "12:00"}
    ]})");
    const ProgramRun run = tamcal({"--import", file("jrnl.json")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    FakePrompt prompt;
    EXPECT_EQ(ReadDayNote("3/14/2024", prompt),
              keepBothTexts("mine",
                            "08:05 Coffee with Sam.\r\n\r\n19:30 Evening walk.\r\nRain at "
                            "last.\r\nWet shoes.",
                            "from jrnl.json"));
    EXPECT_EQ(ReadDayNote("3/15/2024", prompt), "12:00 Caf\xE9 opened.");
}

// Whatever is refused leaves the profile as it was, byte for byte.
TEST_F(Import, ARefusedFileImportsNothing)
{
    addNote("7/4/2004", "mine");
    // The first entry is valid, but the second holds a character outside the diary's character
    // set, so the whole file is refused and the valid day is not added either.
    writeBytes(folder.file("emoji.json"),
               "[{\"date\": \"2004-07-05\", \"text\": \"fine\"},"
               " {\"date\": \"2004-07-06\", \"text\": \"party \xF0\x9F\x8E\x89\"}]");
    // Month 13 makes the only entry dateless, which is reported by its one-based position.
    writeBytes(folder.file("baddate.json"), R"({"entries": [{"date": "2004-13-01"}]})");
    writeBytes(folder.file("prose.txt"), "Dear diary,\nnothing to see.\n");
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.file("folder"));
    struct Case
    {
        const char *name;
        QString file;
        std::string said;
    };
    const std::vector<Case> cases{
        {"a character the diary cannot hold", file("emoji.json"),
         "the note of 07/06/2004 holds the character U+1F389 (\xF0\x9F\x8E\x89)"},
        {"a jrnl entry without a day", file("baddate.json"), "entry 1 has no date"},
        {"no form TamCal reads", file("prose.txt"), "neither a TamCal profile"},
        {"a pipe", file("pipe"), "can't be read"},
        {"a folder", file("folder"), "can't be read"},
        {"a missing file", file("missing"), "No such file or directory"},
        {"the profile itself", QString::fromStdString(profile), "can't be read"},
    };
    // A snapshot taken once, since every case must leave the profile exactly as it was.
    const std::string before = readBytes(profile);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = tamcal({"--import", c.file});
        EXPECT_TRUE(run.isFinished);
        // Status 2 marks an input that is refused before anything is written.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.toStdString().find(c.said), std::string::npos) << run.err.toStdString();
        EXPECT_EQ(readBytes(profile), before);
    }
}

TEST_F(Import, AProfileThatCannotBeWrittenEndsWithStatusOne)
{
    addNote("7/4/2004", "mine");
    writeBytes(folder.file("other.ini"), "[Days]\r\n07052004T=6E6577\r\n");
    // A read-only profile stops the merge after the input was accepted, which is reported as
    // status 1 rather than 2.
    ASSERT_EQ(::chmod(profile.c_str(), 0444), 0);
    const ProgramRun run = tamcal({"--import", file("other.ini")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_NE(run.err.toStdString().find("Nothing was merged"), std::string::npos);
}

// A conflict copy merged from the command line is put away as at start-up.
TEST_F(Import, AConflictCopyIsMergedAndPutIntoBackups)
{
    // A file named as a conflict copy of the profile is merged, and its new day is added. Its day
    // shared with the profile keeps a single text rather than a kept-both pair. The copy itself is
    // moved into backups beside the profile.
    addNote("7/4/2004", "mine");
    const std::string copy = folder.file("tamcal.sync-conflict-20260314-101500-ABCDEFG.ini");
    writeBytes(copy, "[Main]\r\nUsePass=False\r\n[Days]\r\n07042004T=6D696E65\r\n"
                     "07052004T=6E6577\r\n");
    const ProgramRun run = tamcal({"--import", QString::fromStdString(copy)});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(exists(copy));
    EXPECT_TRUE(exists(folder.file("backups/tamcal.sync-conflict-20260314-101500-ABCDEFG.ini")));
    FakePrompt prompt;
    EXPECT_EQ(ReadDayNote("7/5/2004", prompt), "new");
    EXPECT_EQ(ReadDayNote("7/4/2004", prompt), "mine");
}

} // namespace
} // namespace tamcal::test

// The export is the way out of the program: every note, as other tools read it.
#include "cliprofile.h"

#include "forms/windows1252.h"
#include "notes/protection.h"
#include "notes/storedform.h"
#include "profile/inifile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <map>

namespace tamcal::test {
namespace {

// Fixture whose helper runs the JSON export on the fixture's profile and returns the parsed array.
// A non-zero exit or unparsable output is recorded as a failure, but the test goes on with
// whatever array the document holds, which is empty for a non-array.
class Export : public CliProfile
{
protected:
    QJsonArray exportJson(QStringList arguments)
    {
        // The format options are appended after the caller's own, so tests pass only range or
        // password options.
        arguments << "--export"
                  << "--format"
                  << "json";
        const ProgramRun run = tamcal(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
        EXPECT_TRUE(document.isArray());
        return document.array();
    }
};

// Notes that a careless writer of JSON or of the character set would spoil.
const std::map<std::string, std::string> kNotes = {
    {"02/29/2004", "leap day\r\nsecond line\r\n"},
    {"12/31/1999", "quote \" backslash \\ slash / tab\t<b>markup</b>"},
    {"01/01/2000", "\x80 euro, \x81 unassigned, \xE9t\xE9, \xFF, \x9F"},
    {"07/04/2004", "x"},
};

// Folds each CR LF into LF, the line break the export writes. The search resumes at the replaced
// position, so "\r\r\n" becomes "\r\n": a lone CR before a pair survives.
std::string lineFeeds(std::string text)
{
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.replace(at, 2, "\n");
    return text;
}

TEST_F(Export, JsonRoundTripsEveryNoteOldestFirst)
{
    for (const auto &[day, note] : kNotes)
        addNote(day, note);
    // What no note is: an empty value, and keys that name no day.
    IniAccess("Days", "03012004T", "", true);
    // These keys have the stored key's shape but month 13 or no digits. The export must skip them
    // rather than fail, and the size check below proves none leaked in.
    IniAccess("Days", "13012004T", "41", true);
    IniAccess("Days", "Garbage", "41", true);

    const QJsonArray days = exportJson({});
    ASSERT_EQ(days.size(), qsizetype(kNotes.size()));
    // Expected order is written out because the map sorts by text, which would put 01/01/2000
    // before 12/31/1999.
    const char *const order[] = {"12/31/1999", "01/01/2000", "02/29/2004", "07/04/2004"};
    const char *const iso[] = {"1999-12-31", "2000-01-01", "2004-02-29", "2004-07-04"};
    FakePrompt prompt;
    for (qsizetype i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(order[i]);
        const QJsonObject entry = days[i].toObject();
        EXPECT_EQ(entry.value("date").toString(), iso[i]);
        // No member beyond the date and the text may appear.
        EXPECT_EQ(entry.keys(), QStringList({"date", "text"}));
        // JSON readers expect "\n" between lines, where the notes keep CR LF.
        const QString text = entry.value("text").toString();
        // Compares against the note as the library reads it, decoded from Windows-1252. Each byte
        // beyond ASCII must come out as that code page's character.
        EXPECT_EQ(text, fromWindows1252(ReadDayNote(order[i], prompt)).replace("\r\n", "\n"));
        // Re-encoding the exported text gives the original bytes with CR LF folded, so no
        // character was lost on the way out.
        EXPECT_EQ(toWindows1252(text), lineFeeds(kNotes.at(order[i])));
    }
}

TEST_F(Export, RangeKeepsTheDaysWithinBothEnds)
{
    for (const auto &[day, note] : kNotes)
        addNote(day, note);
    struct RangeCase
    {
        const char *name;
        QStringList arguments;
        QStringList dates;
    };
    // Crossed ends or a range past the last note give an empty array with status 0, not an error,
    // as exportJson demands success.
    const RangeCase cases[] = {
        {"both ends included",
         {"--from", "1/1/2000", "--to", "2/29/2004"},
         {"2000-01-01", "2004-02-29"}},
        {"from only", {"--from", "03/01/2004"}, {"2004-07-04"}},
        {"to only", {"--to", "12/31/1999"}, {"1999-12-31"}},
        {"empty range", {"--from", "7/5/2004"}, {}},
        {"ends crossed", {"--from", "7/4/2004", "--to", "1/1/2000"}, {}},
    };
    for (const RangeCase &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList dates;
        for (const QJsonValue &entry : exportJson(c.arguments))
            dates << entry.toObject().value("date").toString();
        EXPECT_EQ(dates, c.dates);
    }
}

TEST_F(Export, ProtectedNotesNeedThePasswordElseTheyAreMarkedUnreadable)
{
    addNote("3/14/2004", "Pi day", "secret");
    addNote("3/15/2004", "Ides", "secret");
    // Protection is switched on in the profile only after the notes were added with their
    // password.
    IniAccess("Main", "UsePass", "True", true);
    writeBytes(folder.file("password.txt"), "secret\n");

    // First run, with the right password file: both texts come back in date order.
    const QJsonArray read = exportJson({"--password-file", file("password.txt")});
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].toObject().value("text").toString(), "Pi day");
    EXPECT_EQ(read[1].toObject().value("text").toString(), "Ides");

    const QJsonArray locked = exportJson({});
    ASSERT_EQ(locked.size(), 2);
    // The whole object is compared, so a locked entry must keep its date but carry no text member
    // at all.
    EXPECT_EQ(locked[0].toObject(), QJsonObject({{"date", "2004-03-14"}, {"unreadable", true}}));
    EXPECT_EQ(locked[1].toObject().value("unreadable"), QJsonValue(true));
}

// A diary of a few hundred notes, protected as the settings window protects it,
// comes back exactly, every one of them sealed in the profile.
TEST_F(Export, SealedNotesComeBackExactlyWithThePasswordFile)
{
    IniAccess("Main", "KeyOperations", "1", true);
    IniAccess("Main", "KeyMemory", "8192", true);
    std::map<QString, std::string> notes;
    for (int d = 0; d < 300; ++d) {
        // The day of the month cycles 1 to 28 while the year rises: d=0 gives 1/1/1800 and d=299
        // gives 1/20/2099. That makes 300 distinct days and 300 map keys.
        const std::string day = "1/" + std::to_string(d % 28 + 1) + "/" + std::to_string(1800 + d);
        const std::string note =
            "day " + std::to_string(d) + "\r\nCaf\xE9 \"" + std::string(d % 7, '!');
        addNote(day, note);
        // Keyed by the ISO date the export writes, so each exported entry finds its own note.
        notes[QString::asprintf("%04d-01-%02d", 1800 + d, d % 28 + 1)] = note;
    }
    FakePrompt prompt;
    // The prompt answers hold the password with the single Windows-1252 byte, while the file below
    // spells it in UTF-8. The export must convert the file's line before use.
    prompt.passwords = {"s\xE9same", "s\xE9same"};
    ASSERT_TRUE(turnProtectionOn(prompt));
    // Every Days line must be in the sealed form, so the export has to open a sealed value for
    // each note.
    for (const auto &[key, value] : ReadIniSection("Days", profile))
        ASSERT_EQ(storedFormOf(value), StoredForm::Sealed) << key;
    writeBytes(folder.file("password.txt"), "s\xC3\xA9same\n");

    const QJsonArray days = exportJson({"--password-file", file("password.txt")});
    ASSERT_EQ(days.size(), qsizetype(notes.size()));
    for (const QJsonValue &entry : days) {
        const QString date = entry.toObject().value("date").toString();
        EXPECT_EQ(toWindows1252(entry.toObject().value("text").toString()), lineFeeds(notes[date]))
            << date.toStdString();
    }
}

TEST_F(Export, DaysWithLinesThatAreNeverReadAreNamed)
{
    // The lower-case t key repeats a day already read, and a second section whose name differs
    // only in case follows. Lines the program never shows are named on stderr while the run still
    // succeeds. The key that names no day is not reported.
    writeBytes(profile, "[Days]\r\n03142004T=41\r\n03142004t=42\r\n[Main]\r\n"
                        "[days]\r\n03152004T=43\r\nnoday=44\r\n");
    const ProgramRun run = tamcal({"--export", "--format", "json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err.toStdString(),
              "tamcal: The profile holds lines of these days that are never shown, as a line of "
              "the same day comes before them: 03/14/2004, 03/15/2004. Mend the profile by hand "
              "to see them.\n");
    // Parsed directly rather than through exportJson, because this run is expected to write to
    // stderr.
    const QJsonArray days = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].toObject().value("text").toString(), "A");
}

TEST_F(Export, TextIsADiaryToReadInTheSystemsCharacters)
{
    addNote("7/4/2004", "Fireworks\r\nat nine");
    addNote("7/5/2004", "Caf\xE9");

    const ProgramRun run = tamcal({"--export", "--out", file("diary.txt")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Each day is its display date, its note with LF line ends, then a blank line. The output here
    // is UTF-8, and with --out nothing goes to stdout.
    EXPECT_EQ(readBytes(folder.file("diary.txt")),
              "07/04/2004\nFireworks\nat nine\n\n07/05/2004\nCaf\xC3\xA9\n\n");
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
} // namespace tamcal::test

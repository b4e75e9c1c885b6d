/*
 * Writes the notes in a range of days as readable text or as JSON. RunExport first loads the
 * profile settings and refuses an output that is the diary's own file; each refusal returns its
 * exit status. It then reads every noted day in the range through the prompt, marks notes that
 * come back as kUnreadableNote, and reports how many of them there are. Finally it writes the
 * chosen format to the output file or to standard output.
 */
#include "cli/actions.h"

#include "cli/cliprompt.h"
#include "cli/importformats.h"
#include "cli/output.h"
#include "dates/datetext.h"
#include "forms/windows1252.h"
#include "notes/daynotes.h"
#include "notes/notedays.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace tamcal {

namespace {

using std::chrono::year_month_day;

struct ExportedNote
{
    year_month_day day;
    std::string text; // as ReadDayNote gives it: Windows-1252, lines ending CR LF
    bool isReadable;
};

std::vector<ExportedNote> notesInRange(const ExportRequest &request, CommandLinePrompt &prompt)
{
    std::vector<ExportedNote> notes;
    for (const year_month_day day : NotedDays()) {
        // Both bounds are included, and a missing bound does not limit that side.
        if ((request.from && day < *request.from) || (request.to && day > *request.to))
            continue;
        std::string text = ReadDayNote(displayDateText(day), prompt);
        // An unreadable note is kept, with a flag, so it still appears in the export as a date
        // with no text.
        const bool isReadable = text != kUnreadableNote;
        notes.push_back({day, std::move(text), isReadable});
    }
    return notes;
}

QString isoDate(year_month_day day)
{
    char text[16];
    // The year is padded to four digits and the month and day to two, so 7/4/2004 becomes
    // "2004-07-04".
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()),
                  unsigned(day.day()));
    return QString::fromLatin1(text);
}

// A diary to read: the day's date, its note with the system's line ends, a blank line.
QByteArray asText(const std::vector<ExportedNote> &notes)
{
    QString text;
    for (const ExportedNote &note : notes) {
        text += QString::fromStdString(displayDateText(note.day)) + "\n";
        text += note.isReadable ? fromWindows1252(note.text).replace("\r\n", "\n")
                                : QString(kUnopenedExportText);
        text += "\n\n";
    }
    return text.toUtf8();
}

// What other programs read: the note's text exactly, its lines ending in "\n"
// as JSON readers expect.
QByteArray asJson(const std::vector<ExportedNote> &notes)
{
    QJsonArray days;
    for (const ExportedNote &note : notes) {
        QJsonObject entry{{"date", isoDate(note.day)}};
        if (note.isReadable)
            entry.insert("text", fromWindows1252(note.text).replace("\r\n", "\n"));
        else
            entry.insert("unreadable", true);
        days.append(entry);
    }
    return QJsonDocument(days).toJson(QJsonDocument::Indented);
}

} // namespace

int RunExport(const ExportRequest &request, CommandLinePrompt &prompt)
{
    if (const auto refused = LoadProfileSettings())
        return *refused;
    if (const auto refused = RefuseDiaryFile(request.out))
        return *refused;
    // Hidden note days are told on standard error before any note is read.
    if (const std::string hidden = hiddenNoteDaysText(HiddenNoteDays()); !hidden.empty())
        std::fprintf(stderr, "tamcal: %s\n", hidden.c_str());
    const std::vector<ExportedNote> notes = notesInRange(request, prompt);
    // Passes on the number of notes that could not be read.
    TellUnopenedNotes(std::size_t(std::count_if(
        notes.begin(), notes.end(), [](const auto &note) { return !note.isReadable; })));
    const QByteArray bytes = request.format == ExportFormat::Json ? asJson(notes) : asText(notes);
    // WriteOutput returns a reason only on failure. An empty out is named "standard output" in the
    // message.
    if (const auto reason =
            WriteOutput(request.out, {bytes.constData(), std::size_t(bytes.size())}))
        return ReportNotWritten(request.out.empty() ? "standard output" : request.out, *reason);
    return kExitSucceeded;
}

} // namespace tamcal

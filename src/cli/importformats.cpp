/*
 * Works out which form a file to import takes, reads it into entries grouped by day, and joins
 * each day's entries into a single note. importFormatOf is tried first; importedDiary then sends a
 * profile straight to otherDiaryOf and sends every export form through importedNotes. The readers
 * signal a bad file by throwing BadFile. importedNotes catches it, so one bad entry refuses the
 * whole file. Every note leaves here in Windows-1252 with CR LF line ends.
 */
#include "cli/importformats.h"

#include "dates/datetext.h"
#include "forms/windows1252.h"
#include "notes/copymerge.h"
#include "notes/notedays.h"
#include "profile/profiletext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>

namespace tamcal {

namespace {

using std::chrono::year_month_day;

// One entry of a day as a file gives it, before the day's entries are joined.
struct Entry
{
    QString time; // orders the entries of a day; empty sorts first
    QString text;
};
using EntriesByDay = std::map<year_month_day, std::vector<Entry>>;

constexpr qsizetype kDisplayDateSize = 10; // "MM/DD/YYYY"

// The parts are joined as month, day, year and then "T", and the first eight characters must all
// be digits before dayOfKey sees the key. A two-digit month, a two-digit day and a four-digit year
// give exactly eight digits; any sign or blank among them gives nothing.
std::optional<year_month_day> dayOf(QStringView month, QStringView day, QStringView year)
{
    const QString key = month.toString() + day.toString() + year.toString() + "T";
    for (const QChar c : key.left(8)) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return dayOfKey(key.toStdString());
}

// "YYYY-MM-DD", as jrnl and the JSON export write a day.
std::optional<year_month_day> isoDay(const QString &text)
{
    // Both the length of ten and the dashes at positions 4 and 7 must hold. The year is then taken
    // from characters 0 to 3, the month from 5 and 6, and the day from 8 and 9.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    return dayOf(QStringView(text).mid(5, 2), QStringView(text).mid(8, 2),
                 QStringView(text).left(4));
}

// "MM/DD/YYYY", as the text export writes a day.
std::optional<year_month_day> displayDay(QStringView text)
{
    // The slashes must stand at positions 2 and 5. The month is characters 0 and 1, the day is 3
    // and 4, and the year is the last four.
    if (text.size() != kDisplayDateSize || text[2] != '/' || text[5] != '/')
        return std::nullopt;
    return dayOf(text.left(2), text.mid(3, 2), text.right(4));
}

QString withLineFeeds(QString text)
{
    // CR LF pairs are replaced first, so each pair becomes one line feed rather than two. Only
    // then do lone carriage returns become line feeds.
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

// Thrown by the readers below when a file cannot be taken. importedNotes catches it and turns its
// reason into the refusal the person reads.
class BadFile
{
public:
    std::string reason;
};

QJsonArray jsonArray(const QJsonValue &value, const char *what)
{
    if (!value.isArray())
        throw BadFile{std::string(what) + " is not a list"};
    return value.toArray();
}

year_month_day entryDay(const QJsonObject &entry, qsizetype index)
{
    const auto day = isoDay(entry.value("date").toString());
    if (!day)
        throw BadFile{"entry " + std::to_string(index + 1) + " has no date of the form YYYY-MM-DD"};
    return *day;
}

// Each jrnl entry becomes its time, a blank and the trimmed title, followed by the trimmed body on
// the next line when there is a body. An entry that is not an object reads as an empty object, so
// it has no date and refuses the file.
EntriesByDay jrnlEntries(const QJsonObject &document)
{
    EntriesByDay days;
    const QJsonArray entries = jsonArray(document.value("entries"), "\"entries\"");
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const QString time = entry.value("time").toString();
        QString text = (time.isEmpty() ? QString() : time + " ") +
                       withLineFeeds(entry.value("title").toString()).trimmed();
        const QString body = withLineFeeds(entry.value("body").toString()).trimmed();
        if (!body.isEmpty())
            text += "\n" + body;
        days[entryDay(entry, i)].push_back({time, text});
    }
    return days;
}

// The date is read before the unreadable flag is checked, so even a passed-over entry needs a
// valid date. These entries carry no time, so the stable sort keeps their order in the file.
EntriesByDay tamcalJsonEntries(const QJsonArray &entries, std::size_t &passedOver)
{
    EntriesByDay days;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries[i].toObject();
        const year_month_day day = entryDay(entry, i);
        if (entry.value("unreadable").toBool()) {
            ++passedOver;
            continue;
        }
        // The text must be a JSON string, and an empty string is accepted.
        if (!entry.value("text").isString())
            throw BadFile{"entry " + std::to_string(i + 1) + " has no text"};
        days[day].push_back({{}, withLineFeeds(entry.value("text").toString())});
    }
    return days;
}

// Where each day of a text export starts: a date line at the start of the file
// or after a blank line.
std::vector<qsizetype> dayStarts(const QString &text)
{
    // A date line is ten characters that form a display date, followed by a line feed or by the
    // end of the text. A view that runs past the end is shorter than ten characters, so displayDay
    // rejects it.
    const auto isDayStart = [&](qsizetype at) {
        const qsizetype end = at + kDisplayDateSize;
        return displayDay(QStringView(text).mid(at, kDisplayDateSize)) &&
               (end == text.size() || text[end] == '\n');
    };
    std::vector<qsizetype> starts;
    if (isDayStart(0))
        starts.push_back(0);
    // The search goes on from gap + 1, so a run of three line feeds is checked at two places.
    for (qsizetype gap = text.indexOf("\n\n"); gap >= 0; gap = text.indexOf("\n\n", gap + 1)) {
        if (isDayStart(gap + 2))
            starts.push_back(gap + 2);
    }
    return starts;
}

// The end of the last day's note: before the blank line that closes it.
qsizetype lastNoteEnd(const QString &text)
{
    // A text that ends in two line feeds loses 2 characters, one that ends in a single line feed
    // loses 1, and any other text loses none.
    return text.size() - (text.endsWith("\n\n") ? 2 : text.endsWith('\n') ? 1 : 0);
}

EntriesByDay textEntries(const QString &text, std::size_t &passedOver)
{
    EntriesByDay days;
    const std::vector<qsizetype> starts = dayStarts(text);
    if (starts.empty() || starts.front() != 0)
        throw BadFile{"its first line is no date of the form MM/DD/YYYY"};
    for (std::size_t s = 0; s < starts.size(); ++s) {
        // The note starts after the ten characters of the date and the line feed that follows
        // them. A date that ends the file gives a from past the to, and so an empty note.
        const qsizetype from = starts[s] + kDisplayDateSize + 1;
        // Subtracting 2 drops the two line feeds of the blank line before the next date.
        const qsizetype to = s + 1 < starts.size() ? starts[s + 1] - 2 : lastNoteEnd(text);
        const QString note = from < to ? text.mid(from, to - from) : QString();
        // Only a note equal to the whole placeholder text is counted and skipped.
        if (note == kUnopenedExportText) {
            ++passedOver;
            continue;
        }
        // This cannot yield nothing, because dayStarts accepted only positions where displayDay
        // succeeds.
        days[*displayDay(QStringView(text).mid(starts[s], kDisplayDateSize))].push_back({{}, note});
    }
    return days;
}

std::string characterName(char32_t character)
{
    // The code is written in upper-case hex and padded to at least four digits, so 0x3B1 becomes
    // "U+03B1", followed by the character itself in parentheses.
    const QString code = QString::number(character, 16).toUpper().rightJustified(4, '0');
    return "U+" + code.toStdString() + " (" +
           QString::fromUcs4(&character, 1).toUtf8().toStdString() + ")";
}

// The day's entries in the order of their times, one note; nothing is taken
// when any text holds a character the diary cannot keep.
DayNotes joinedNotes(EntriesByDay days)
{
    DayNotes notes;
    for (auto &[day, entries] : days) {
        // Times are compared as text, so "09:00" sorts before "10:00" but "9:00" sorts after it.
        // The stable sort keeps entries with equal times in the order of the file.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry &a, const Entry &b) { return a.time < b.time; });
        QStringList texts;
        for (const Entry &entry : entries)
            texts << entry.text;
        const QString text = texts.join("\n\n");
        // Only the first character that cannot be kept is named. Throwing here drops the notes of
        // every day.
        if (const QList<char32_t> unstorable = unstorableCharacters(text); !unstorable.isEmpty())
            throw BadFile{"the note of " + displayDateText(day) + " holds the character " +
                          characterName(unstorable.front()) +
                          ", which the diary's character set (Windows-1252) cannot hold"};
        // Line feeds become CR LF before the text is converted to Windows-1252.
        notes.emplace_back(day, toWindows1252(QString(text).replace("\n", "\r\n")));
    }
    return notes;
}

QString withoutByteOrderMark(const QByteArray &bytes)
{
    // The bytes are decoded as UTF-8 first, and a byte-order mark then shows up as the single
    // character U+FEFF.
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace

std::optional<ImportFormat> importFormatOf(const QByteArray &bytes)
{
    // The checks run in a fixed order: a JSON object holding "entries" is jrnl, any JSON array is
    // TamCal's JSON, a file with a Days or Main section is a profile, and a text whose first ten
    // characters form a display date is a text export. A JSON object without "entries" falls
    // through to the later checks. The profile check reads the raw bytes, not the trimmed text.
    const QString text = withoutByteOrderMark(bytes).trimmed();
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8());
    if (json.isObject() && json.object().contains("entries"))
        return ImportFormat::Jrnl;
    if (json.isArray())
        return ImportFormat::TamCalJson;
    const ProfileText profile(bytes.toStdString());
    if (!profile.keyNames("Days").empty() || !profile.keyNames("Main").empty())
        return ImportFormat::Profile;
    if (displayDay(QStringView(text).left(kDisplayDateSize)))
        return ImportFormat::Text;
    return std::nullopt;
}

ImportedNotes importedNotes(const QByteArray &bytes, ImportFormat format)
{
    ImportedNotes imported;
    const QString text = withoutByteOrderMark(bytes);
    try {
        EntriesByDay days;
        if (format == ImportFormat::Jrnl)
            days = jrnlEntries(QJsonDocument::fromJson(text.toUtf8()).object());
        else if (format == ImportFormat::TamCalJson)
            days = tamcalJsonEntries(QJsonDocument::fromJson(text.toUtf8()).array(),
                                     imported.passedOver);
        else
            days = textEntries(withLineFeeds(text), imported.passedOver);
        imported.notes = joinedNotes(std::move(days));
    } catch (const BadFile &bad) {
        // The whole result is reset, so neither the notes read so far nor the count of passed-over
        // days survive a refusal.
        imported = {};
        imported.refusal = bad.reason;
    }
    return imported;
}

ImportedDiary importedDiary(const std::string &path, const std::string &bytes)
{
    ImportedDiary imported;
    const QByteArray data = QByteArray::fromStdString(bytes);
    const std::optional<ImportFormat> format = importFormatOf(data);
    if (!format) {
        imported.refusal = "it is neither a TamCal profile, nor a jrnl JSON export, nor an "
                           "export of TamCal in text or JSON";
        return imported;
    }
    // A profile is not read through importedNotes, so its passedOver count stays 0.
    if (*format == ImportFormat::Profile) {
        imported.diary = otherDiaryOf(ProfileText(bytes), originOf(path));
        return imported;
    }
    const ImportedNotes notes = importedNotes(data, *format);
    imported.refusal = notes.refusal;
    imported.passedOver = notes.passedOver;
    // The diary is set only when the notes were read without a refusal.
    if (notes.refusal.empty())
        imported.diary = otherDiaryOfNotes(notes.notes, originOf(path));
    return imported;
}

} // namespace tamcal

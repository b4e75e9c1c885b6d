#pragma once

#include "notes/diarymerge.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace tamcal {

// What the export writes in place of a protected note whose password was not
// given; an import passes such a day over.
inline constexpr const char *kUnopenedExportText =
    "(protected by a password that was not given or does not fit)";

// The forms a file to import may take.
enum class ImportFormat {
    Profile,    // another profile, or one of its safety copies
    Jrnl,       // a jrnl JSON export: an object with "entries"
    TamCalJson, // TamCal's own JSON export: an array of days
    Text,       // TamCal's own text export: a date line, the note, a blank line
};

// The form of the file's bytes; nothing when it is none of them.
std::optional<ImportFormat> importFormatOf(const QByteArray &bytes);

// Notes read from an export, one per day, in the diary's character set with
// lines ending CR LF; or why nothing of the file is taken.
struct ImportedNotes
{
    DayNotes notes;
    std::size_t passedOver = 0; // days exported without their text
    std::string refusal;        // empty when the notes were read
};

// Reads the notes of a file in one of the export forms (not Profile). Several
// entries of one day become one note, in the order of their times.
ImportedNotes importedNotes(const QByteArray &bytes, ImportFormat format);

// The days of a file to import as another diary, whatever form it takes; or
// why nothing of it is taken. `path` names the days' origin.
struct ImportedDiary
{
    std::optional<OtherDiary> diary;
    std::size_t passedOver = 0; // days exported without their text
    std::string refusal;        // empty when the diary was read
};
ImportedDiary importedDiary(const std::string &path, const std::string &bytes);

} // namespace tamcal

/*
 * Chooses the page layout, the file name and the folder offered when a report is printed or kept
 * as PDF.
 */
#include "forms/reportoutput.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QStandardPaths>

namespace tamcal {

namespace {

// Room around the report on paper, in millimetres.
constexpr double kPaperMargin = 12;

} // namespace

QPageLayout reportPageLayout(const QLocale &locale)
{
    // Only ImperialUSSystem picks Letter; the UK imperial system and metric locales get A4.
    const auto size =
        locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4;
    return QPageLayout(QPageSize(size), QPageLayout::Portrait,
                       QMarginsF(kPaperMargin, kPaperMargin, kPaperMargin, kPaperMargin),
                       QPageLayout::Millimeter);
}

QString proposedPdfName(QDate begin, QDate end)
{
    // Year-first dates make the offered names sort in date order.
    const QString format = "yyyy-MM-dd";
    return "TamCal " + begin.toString(format) + " to " + end.toString(format) + ".pdf";
}

QString proposedPdfFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents path that is empty or is not an existing folder falls back to the home folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace tamcal

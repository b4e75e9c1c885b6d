/*
 * Reads a picture through readRegularFile, capped at 256 MiB, and decodes the bytes with Qt. The
 * QString overload first encodes the name into the system's bytes.
 */
#include "forms/picturefile.h"

#include "profile/safefile.h"

#include <QFile>

namespace tamcal {

namespace {

// Larger than any background picture a person would choose.
constexpr std::size_t kLargestPicture = std::size_t(256) * 1024 * 1024;

} // namespace

QPixmap readPicture(const std::string &path)
{
    int error = 0;
    const std::optional<std::string> bytes = readRegularFile(path, kLargestPicture, error);
    QPixmap picture;
    // When the read fails, the pixmap stays null, and that null pixmap is the result.
    if (bytes)
        picture.loadFromData(reinterpret_cast<const uchar *>(bytes->data()),
                             static_cast<uint>(bytes->size()));
    return picture;
}

QPixmap readPicture(const QString &path)
{
    return readPicture(QFile::encodeName(path).toStdString());
}

} // namespace tamcal

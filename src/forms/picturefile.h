#pragma once

#include <QPixmap>
#include <QString>

#include <string>

namespace tamcal {

// The picture in the file, or a null picture when the file is no regular file
// (a pipe, a device: nothing waits on them), can't be read, is over 256 MiB or
// holds no picture Qt can read.
QPixmap readPicture(const std::string &path);
// The same for a name as Qt holds it, such as a file dialog's.
QPixmap readPicture(const QString &path);

} // namespace tamcal

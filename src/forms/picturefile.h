#pragma once

#include <QPixmap>
#include <QString>

namespace tamcal {

// The picture in the file, or a null picture when the file is no regular file
// (a pipe, a device: nothing waits on them), can't be read, is over 256 MiB or
// holds no picture Qt can read.
QPixmap readPicture(const QString &path);

} // namespace tamcal

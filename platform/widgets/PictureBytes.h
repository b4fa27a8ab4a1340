#pragma once
// A picture file held in memory (a data file's picture column) made into a pixmap.

#include <QByteArray>
#include <QImage>
#include <QPixmap>

namespace pl {

// The picture, or a null pixmap when the bytes are no picture Qt can read. Formats Qt reads itself are
// recognised by their first bytes: left unnamed, Qt would load every image plugin to ask it first.
QPixmap pixmapFromBytes(const QByteArray &bytes);
// The same as an image, which a thread other than the window system's may make once the application
// object exists.
QImage imageFromBytes(const QByteArray &bytes);

} // namespace pl

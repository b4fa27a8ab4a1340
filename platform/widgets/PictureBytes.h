#pragma once
// A picture file held in memory (a data file's picture column) made into a pixmap.

#include <QByteArray>
#include <QPixmap>

namespace pl {

// The picture, or a null pixmap when the bytes are no picture Qt can read. Formats Qt reads itself are
// recognised by their first bytes: left unnamed, Qt would load every image plugin to ask it first.
QPixmap pixmapFromBytes(const QByteArray &bytes);

} // namespace pl

#include "platform/widgets/PictureBytes.h"

#include <QBuffer>
#include <QImageReader>

namespace pl {

namespace {

// The format of the bytes when Qt reads it without a plugin, else none.
QByteArray builtInFormat(const QByteArray &bytes)
{
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (bytes.startsWith("BM"))
        return "bmp";
    return {};
}

} // namespace

QImage imageFromBytes(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = builtInFormat(bytes);
    QImageReader reader(&buffer, format);
    // Named, the format is read by Qt's own handler; left to detection, Qt loads every image plugin to ask
    // each whether it reads that format before its own handler is tried.
    reader.setAutoDetectImageFormat(format.isEmpty());
    return reader.read();
}

QPixmap pixmapFromBytes(const QByteArray &bytes)
{
    return QPixmap::fromImage(imageFromBytes(bytes));
}

} // namespace pl

#include "catalogue/windows/MemberPhoto.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace pagelark {

QImage MemberPhoto::read(const QString &path, const QSize &box)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // Read one byte past the bound: a device or a growing file is cut off there as well.
    QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > MaxFileBytes)
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(int(MaxPixels * 4 / (1024 * 1024)) + 1);
    // The size comes from the file's header, before anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > MaxPixels)
        return {};
    if (box.isValid() && !box.isEmpty() && (size.width() > box.width() || size.height() > box.height()))
        reader.setScaledSize(box);
    return reader.read();
}

} // namespace pagelark

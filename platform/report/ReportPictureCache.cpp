#include "platform/report/ReportPictureCache.h"

#include <QImageReader>

namespace pl {

QImage ReportPictureCache::picture(const QString &path) const
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_pictures.constFind(path);
    if (found != m_pictures.constEnd())
        return found.value();
    QImageReader reader(path);
    // Label pictures are bitmaps saved under a .jpg name.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    m_pictures.insert(path, image);
    return image;
}

} // namespace pl

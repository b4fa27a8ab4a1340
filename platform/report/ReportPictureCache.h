#pragma once
// Pictures a report shows, read once per document: the same logo or label repeats on many pages.

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

namespace pl {

class ReportPictureCache
{
public:
    // The picture in the file, recognised by its content whatever its extension says;
    // a null image when the file is missing or unreadable.
    QImage picture(const QString &path) const;

private:
    mutable QMutex m_mutex;
    mutable QHash<QString, QImage> m_pictures;
};

} // namespace pl

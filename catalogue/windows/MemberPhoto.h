#pragma once
// A member's photo read from its file within bounds: at most MaxFileBytes are read and at most
// MaxPixels decoded, so a huge or hostile file never holds the window up or fills the memory.

#include <QImage>
#include <QSize>
#include <QString>

namespace pagelark {

class MemberPhoto
{
public:
    static constexpr qint64 MaxFileBytes = 32LL * 1024 * 1024;
    static constexpr qint64 MaxPixels = 40LL * 1000 * 1000;

    // The picture in the file, recognised by its content whatever its name says, decoded no larger
    // than `box` when one is given (the window stretches it to its box anyway). A null image when
    // the file is missing, too large, or not a picture the program can show.
    static QImage read(const QString &path, const QSize &box = {});
};

} // namespace pagelark

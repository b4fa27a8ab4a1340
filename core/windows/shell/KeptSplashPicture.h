#pragma once
// The splash picture kept decoded in the program folder from one start to the next. Package.mdb holds the
// picture, but opening it costs a key derivation: with the picture kept, the splash shows while the file
// opens, and the file's own picture, once read, decides whether the kept one still stands.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QLatin1StringView>
#include <QString>

#include <optional>

namespace pagelark {

struct KeptPicture
{
    QImage image;
    QByteArray sourceDigest; // of the picture file it was decoded from
};

class KeptSplashPicture
{
public:
    // Its file in the program folder; the build keeps the shipped picture there too, so a new program folder
    // starts as fast as later.
    static constexpr QLatin1StringView FileName{"SplashPicture.cache"};

    explicit KeptSplashPicture(QString path);
    static KeptSplashPicture inProgramFolder();

    // The picture kept, or none when nothing (whole) is kept there.
    std::optional<KeptPicture> read() const;
    // Keeps the picture decoded from the picture file `source` in place of what was kept; no picture, nothing.
    // A folder that cannot be written keeps nothing, and the next start opens the file first.
    void keep(const QImage &image, QByteArrayView source) const;
    void forget() const;

    // Whether a kept picture was decoded from this picture file.
    static bool isFrom(const KeptPicture &kept, QByteArrayView source);

private:
    QString m_path;
};

} // namespace pagelark

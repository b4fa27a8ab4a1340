/*
 * Keeps a decoded image in a raw file, a fixed header followed by the pixel rows, and reads it
 * back only when every part checks out. read returns nothing for any mismatch in magic, size,
 * format or length. keep converts the image to one of two formats and writes it atomically; it
 * deletes the file instead when the image cannot be kept. isFrom compares the stored SHA-1 with
 * that of fresh source bytes, so a caller can tell whether the kept picture still matches.
 */
#include "core/windows/shell/KeptSplashPicture.h"

#include "platform/data/ProgramFolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSaveFile>

#include <cstring>

namespace pagelark {

namespace {

// Pixels as the window system takes them, without a conversion at each start.
constexpr QImage::Format OpaqueFormat = QImage::Format_RGB32;
constexpr QImage::Format TranslucentFormat = QImage::Format_ARGB32_Premultiplied;
constexpr char Magic[8] = {'P', 'L', 'S', 'P', 'L', 'S', 'H', '1'};
// This bounds each side both when reading and when keeping. At four bytes a pixel, the largest
// kept picture has 8192 × 8192 × 4 = 268,435,456 pixel bytes.
constexpr int MaxSide = 8192;

// The file: the magic, the source's SHA-1, width, height and format (each 32 bits, native order: the file
// never leaves the machine that wrote it), then the rows, four bytes a pixel.
struct Header
{
    char magic[sizeof Magic];
    char sourceDigest[20];
    qint32 width;
    qint32 height;
    qint32 format;
};

// A SHA-1 is 20 bytes, exactly the size of Header::sourceDigest.
QByteArray digestOf(QByteArrayView source)
{
    return QCryptographicHash::hash(source, QCryptographicHash::Sha1);
}

} // namespace

KeptSplashPicture::KeptSplashPicture(QString path) : m_path(std::move(path)) {}

KeptSplashPicture KeptSplashPicture::inProgramFolder()
{
    return KeptSplashPicture(pl::programPath(QLatin1Char('\\') + FileName));
}

std::optional<KeptPicture> KeptSplashPicture::read() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Header header;
    if (file.read(reinterpret_cast<char *>(&header), sizeof header) != qint64(sizeof header)
        || std::memcmp(header.magic, Magic, sizeof Magic) != 0)
        return std::nullopt;
    const auto format = static_cast<QImage::Format>(header.format);
    // Size and format are checked before any image is allocated. read accepts only the two formats
    // keep writes.
    if (header.width < 1 || header.width > MaxSide || header.height < 1 || header.height > MaxSide
        || (format != OpaqueFormat && format != TranslucentFormat))
        return std::nullopt;
    QImage image(header.width, header.height, format);
    // The file must be exactly the header plus the pixel bytes: a 100 × 50 picture needs 20,000
    // bytes after the header. A truncated or overlong file is refused, and so is a failed
    // allocation, which shows as isNull.
    if (image.isNull() || file.size() != qint64(sizeof header) + image.sizeInBytes()
        || file.read(reinterpret_cast<char *>(image.bits()), image.sizeInBytes()) != image.sizeInBytes())
        return std::nullopt;
    return KeptPicture{std::move(image), QByteArray(header.sourceDigest, sizeof header.sourceDigest)};
}

void KeptSplashPicture::keep(const QImage &image, QByteArrayView source) const
{
    // An image that cannot be kept also removes the old file, so a stale picture is never read
    // back.
    if (image.isNull() || image.width() > MaxSide || image.height() > MaxSide) {
        forget();
        return;
    }
    // The conversion puts the image into one of the two formats read accepts.
    const QImage pixels = image.convertToFormat(image.hasAlphaChannel() ? TranslucentFormat : OpaqueFormat);
    // The empty braces zero the header before its fields are filled.
    Header header{};
    std::memcpy(header.magic, Magic, sizeof Magic);
    const QByteArray digest = digestOf(source);
    std::memcpy(header.sourceDigest, digest.constData(), sizeof header.sourceDigest);
    header.width = pixels.width();
    header.height = pixels.height();
    header.format = pixels.format();
    // Whole or not at all: a start never reads half a picture.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(reinterpret_cast<const char *>(&header), sizeof header) != qint64(sizeof header)
        || file.write(reinterpret_cast<const char *>(pixels.constBits()), pixels.sizeInBytes()) != pixels.sizeInBytes()
        || !file.commit())
        forget();
}

void KeptSplashPicture::forget() const
{
    QFile::remove(m_path);
}

bool KeptSplashPicture::isFrom(const KeptPicture &kept, QByteArrayView source)
{
    return kept.sourceDigest == digestOf(source);
}

} // namespace pagelark

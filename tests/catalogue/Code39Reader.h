#pragma once
// Reads a drawn Code 39 bar code back with zxing-cpp, as a scanner at the desk would.

#include <QImage>
#include <QPainter>
#include <QString>
#include <ReadBarcode.h>

namespace booktest {

// The picture as it stands, its edges taken as the end of the label: empty text when nothing reads.
inline QString readCode39AsItStands(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

// The picture is set on a white margin (a label's quiet zone) first; empty text when nothing reads.
inline QString readCode39(const QImage &picture)
{
    QImage page(picture.width() + 80, picture.height() + 20, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(40, 10, picture);
    painter.end();
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code39);
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                int(page.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? QString::fromStdString(result.text()) : QString();
}

} // namespace booktest

/*
 * Turns a module matrix into a grayscale picture and decodes that picture with zxing-cpp, so the
 * tests can check that library glyphs describe a symbol a scanner reads back to the input text.
 * readGlyphs chains the steps: glyphsToModules, then render, then read. All three get the same
 * symbology, so the decoder looks only for the one format it should find.
 */
#include "tests/barcode_library/BarcodeScanner.h"

#include <ReadBarcode.h>

#include <QPainter>

namespace BarcodeScanner {

namespace {

// QuietModules and Pdf417RowModules count modules and are multiplied by scale. LinearHeight is in
// pixels and does not grow with scale.
constexpr int QuietModules = 12;
constexpr int LinearHeight = 60;
constexpr int Pdf417RowModules = 3;

// Limits the decoder to the expected format. An enum value not listed here gives None.
ZXing::BarcodeFormat zxingFormat(kestrel::Symbology symbology)
{
    switch (symbology) {
    case kestrel::Symbology::EAN8:
        return ZXing::BarcodeFormat::EAN8;
    case kestrel::Symbology::EAN13:
        return ZXing::BarcodeFormat::EAN13;
    case kestrel::Symbology::Code128:
        return ZXing::BarcodeFormat::Code128;
    case kestrel::Symbology::PDF417:
        return ZXing::BarcodeFormat::PDF417;
    }
    return ZXing::BarcodeFormat::None;
}

} // namespace

QImage render(const kestrel::ModuleMatrix &modules, kestrel::Symbology symbology, int scale)
{
    const bool stacked = symbology == kestrel::Symbology::PDF417;
    const int rowHeight = stacked ? Pdf417RowModules * scale : LinearHeight;
    const int quiet = QuietModules * scale;
    // At scale 3, an EAN-13 matrix 95 wide and 1 high gives 95*3 + 2*36 = 357 by 60 + 72 = 132
    // pixels. Grayscale8 keeps one byte per pixel, which read() relies on.
    QImage image(modules.width * scale + 2 * quiet, modules.height * rowHeight + 2 * quiet, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < modules.height; ++y) {
        for (int x = 0; x < modules.width; ++x) {
            if (modules.at(x, y))
                painter.fillRect(quiet + x * scale, quiet + y * rowHeight, scale, rowHeight, Qt::black);
        }
    }
    return image;
}

Reading read(const QImage &image, kestrel::Symbology symbology)
{
    Reading reading;
    ZXing::DecodeHints hints;
    hints.setFormats(zxingFormat(symbology));
    hints.setTryHarder(true);
    // Bytes above 127 in the symbol are read as Windows-1252. zxing hands the text back as UTF-8,
    // which is what the tests compare against.
    hints.setCharacterSet("windows-1252");
    // Lum expects one byte per pixel, matching Grayscale8. bytesPerLine is passed because QImage
    // pads each scan line to a 4-byte boundary.
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                                int(image.bytesPerLine()));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    reading.found = result.isValid();
    // Format and error are filled even when nothing was found, so a failing test can print why.
    reading.format = QString::fromStdString(ZXing::ToString(result.format()));
    reading.error = QString::fromStdString(ZXing::ToString(result.error()));
    if (reading.found)
        reading.text = QByteArray::fromStdString(result.text());
    return reading;
}

Reading readGlyphs(kestrel::Symbology symbology, const QByteArray &glyphsUtf8)
{
    const kestrel::ModuleMatrix modules = kestrel::glyphsToModules(symbology, glyphsUtf8.toStdString());
    // A zero width means the glyphs could not be turned into modules. Rendering is skipped and the
    // Reading carries a message instead.
    if (modules.width == 0) {
        Reading nothing;
        nothing.error = QStringLiteral("glyphs give no modules");
        return nothing;
    }
    return read(render(modules, symbology), symbology);
}

} // namespace BarcodeScanner

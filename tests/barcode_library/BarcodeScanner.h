#pragma once

#include "barcode_library/KestrelGlyphs.h"

#include <QByteArray>
#include <QImage>

// Draws library glyph strings as barcode images and reads them back with zxing-cpp.
namespace BarcodeScanner {

// Black modules on white, `scale` pixels per module, a quiet zone all round. PDF417 rows are
// three modules high; 1D symbols get a fixed height.
QImage render(const kestrel::ModuleMatrix &modules, kestrel::Symbology symbology, int scale = 3);

struct Reading
{
    bool found = false;
    QByteArray text; // UTF-8, bytes taken as Windows-1252
    QString format;  // zxing's name of the symbology it found
    QString error;
};

Reading read(const QImage &image, kestrel::Symbology symbology);

// glyphs -> modules -> image -> text
Reading readGlyphs(kestrel::Symbology symbology, const QByteArray &glyphsUtf8);

} // namespace BarcodeScanner

/*
 * Turns a barcode glyph string into a grid of modules with the glyph library and paints the grid
 * as filled rectangles stretched over a box. toSymbology maps the shared function enum onto the
 * library's symbology. drawBarcode then scans each row for runs of dark modules.
 */
#include "platform/report/BarcodeDrawing.h"

#include "barcode_library/KestrelGlyphs.h"

#include <QPainter>

namespace pl {

namespace {

kestrel::Symbology toSymbology(KestrelFunction function)
{
    switch (function) {
    case KestrelFunction::EAN8:
        return kestrel::Symbology::EAN8;
    case KestrelFunction::EAN13:
        return kestrel::Symbology::EAN13;
    case KestrelFunction::Code128:
        return kestrel::Symbology::Code128;
    case KestrelFunction::PDF417:
        return kestrel::Symbology::PDF417;
    }
    // Reached only for a value outside the enum's four cases.
    return kestrel::Symbology::Code128;
}

} // namespace

void drawBarcode(QPainter &painter, const QRectF &box, KestrelFunction symbology, const QString &glyphs,
                 const QColor &colour)
{
    if (glyphs.isEmpty())
        return;
    const kestrel::ModuleMatrix modules = kestrel::glyphsToModules(toSymbology(symbology), glyphs.toStdString());
    if (modules.width <= 0 || modules.height <= 0)
        return;
    // Modules are stretched rather than kept square: 100 modules in a 50-point-wide box give 0.5
    // points each.
    const double moduleWidth = box.width() / modules.width;
    const double moduleHeight = box.height() / modules.height;
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // Antialiasing is off so bar edges stay crisp. save and restore give the painter back its pen,
    // brush and hints afterwards.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // One rectangle per run of dark modules, so neighbouring bars leave no hairline gaps.
    for (int y = 0; y < modules.height; ++y) {
        int x = 0;
        while (x < modules.width) {
            if (!modules.at(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < modules.width && modules.at(x, y))
                ++x;
            painter.drawRect(QRectF(box.left() + start * moduleWidth, box.top() + y * moduleHeight,
                                    (x - start) * moduleWidth, moduleHeight));
        }
    }
    painter.restore();
}

} // namespace pl

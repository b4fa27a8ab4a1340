#pragma once
// Draws a barcode glyph string of the function library as bar modules filling a box
// (Linux has no barcode fonts to print the glyphs with).

#include "platform/report/KestrelFunctions.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace pl {

void drawBarcode(QPainter &painter, const QRectF &box, KestrelFunction symbology, const QString &glyphs,
                 const QColor &colour);

} // namespace pl

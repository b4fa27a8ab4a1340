#pragma once
// How big a label's barcode prints: its picture, with a white quiet zone on each side, is scaled
// to the room the catalogue gives it, so a long text gets narrower bars. Bars too narrow to print
// and read back make the label one that cannot be printed.

#include <QSize>
#include <QSizeF>

namespace pagelark {

// One dot of a 300 dpi printer, in millimetres: the narrowest bar such a printer can make.
inline constexpr double PrinterDotMm = 25.4 / 300.0;
// The narrowest narrow bar a label is printed with, in those dots. One dot prints, but bars of
// one and two dots (the wide bar is twice the narrow) do not read back: below four dots a scanner
// misreads wide bars for narrow ones once the print or the scan blurs the edges a little.
inline constexpr int NarrowestLabelBarDots = 4;
inline constexpr double NarrowestLabelBarMm = NarrowestLabelBarDots * PrinterDotMm;
// White space before the first bar and after the last, in narrow bars, so a scanner finds where
// the code starts and ends instead of taking the label's frame for a bar.
inline constexpr int QuietZoneNarrows = 10;

// The picture's width with the quiet zone on both sides.
inline int widthWithQuietZone(int pictureWidth, int narrowPixels)
{
    return pictureWidth + 2 * QuietZoneNarrows * narrowPixels;
}

// The printed width, in millimetres, of a narrow bar of narrowPixels in a picture of this size
// (quiet zone included) once it is scaled, keeping its shape, into the room (millimetres).
double printedNarrowBarMm(const QSize &picture, int narrowPixels, const QSizeF &roomMm);

inline bool barsPrintable(double narrowBarMm)
{
    return narrowBarMm >= NarrowestLabelBarMm;
}

} // namespace pagelark

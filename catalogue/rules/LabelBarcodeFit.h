#pragma once
// How big a label's barcode prints. Its picture, a Code 39 code with a white quiet zone on each side,
// is scaled keeping its shape into the room the catalogue gives it, so a longer text gets narrower
// bars. Where the bars of a one-column label would be too narrow to scan, the label takes two or
// three columns of the catalogue; only a text too long for a label across the whole page gets none.

#include <QSize>
#include <QSizeF>

#include <optional>

namespace pagelark {

// The narrowest narrow bar a label prints with: a hundredth of an inch, two dots of a 203 dpi label
// printer and three of a 300 dpi printer. Narrower, a bar of one or two dots comes and goes with the
// print's blur and the scanner misreads wide bars for narrow ones.
inline constexpr double NarrowestLabelBarMm = 0.254;
// From this narrow bar up, a wide bar twice the narrow one scans; under it the wide bar is made 2.5
// times the narrow one (ISO/IEC 16388 asks at least 2.2 there).
inline constexpr double TwiceWideFromMm = 0.5;
// White space before the first bar and after the last, in narrow bars, so a scanner finds where
// the code starts and ends instead of taking the label's frame for a bar.
inline constexpr int QuietZoneNarrows = 10;

// The room for a label's picture in the catalogue, in millimetres.
struct LabelRoom
{
    QSizeF pictureMm;         // the picture's room in a label of one column
    int columns = 1;          // the most columns a label may take
    double columnWidthMm = 0; // what each further column adds to the room's width

    QSizeF across(int labelColumns) const
    {
        return QSizeF(pictureMm.width() + (labelColumns - 1) * columnWidthMm, pictureMm.height());
    }
};

// How one label's code is drawn and how wide its label is.
struct LabelBarcodePlan
{
    int columns = 1;       // catalogue columns the label takes
    int narrow = 0;        // narrow element, in pixels of the picture
    int wide = 0;          // wide bars and spaces, in pixels of the picture
    int pictureHeight = 0; // pixels: a wide code's picture is taller, so it fills the room's height
    double narrowMm = 0.0; // the narrow bar as printed
};

// The width in pixels of a code of this many characters between start and stop, with two narrow
// elements of white after the stop character, as drawCode39 draws it.
inline int code39Width(int characters, int narrow, int wide)
{
    return (characters + 2) * (7 * narrow + 3 * wide) + 2 * narrow;
}

// The picture's width with the quiet zone on both sides.
inline int widthWithQuietZone(int pictureWidth, int narrowPixels)
{
    return pictureWidth + 2 * QuietZoneNarrows * narrowPixels;
}

// The printed width, in millimetres, of a narrow bar of narrowPixels in a picture of this size
// (quiet zone included) once it is scaled, keeping its shape, into the room (millimetres).
double printedNarrowBarMm(const QSize &picture, int narrowPixels, const QSizeF &roomMm);

// The label for a text of this many characters drawn in a picture at least this many pixels high:
// the fewest columns where its bars print at least NarrowestLabelBarMm wide, twice-wide bars where
// the narrow bar prints half a millimetre or more there, else wide bars 2.5 times the narrow. The
// picture is made taller when the code is wide, so every label's bars and caption print as high.
// Nothing when even a label of every column is too narrow.
std::optional<LabelBarcodePlan> planLabelBarcode(int characters, int pictureHeight, const LabelRoom &room);

// The most characters a label's text may have.
int longestLabelBarcode(int pictureHeight, const LabelRoom &room);

} // namespace pagelark

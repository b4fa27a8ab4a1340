#pragma once
// Code 39 barcodes (ISO/IEC 16388) drawn on a picture box, with the text as a caption below the bars.

#include <QString>

namespace pagelark {

class PictureBox;

// Draws the text in capitals between start and stop characters, without a check character, and fits
// the box's width to the code. An empty text only clears the box. Characters without a Code 39
// pattern draw nothing but still show in the caption.
void DrawBarcode(QString text, PictureBox &surface);
// The same drawing with the narrow and wide elements given in pixels, for a picture that prints at a
// size where the wide bar must be more than twice the narrow one to scan: wide bars and wide spaces
// are both `wide`. An empty text leaves the box blank.
void drawCode39(QString text, PictureBox &surface, int narrow, int wide);

// The pattern of a character code: one digit per bar (1 narrow, 2 wide), a blank after a bar for a
// wide space after it; "" for codes without a pattern. Codes 1 and 2 stand for start and stop.
QString code39Pattern(int characterCode);
// The narrow element for a box of this inner height: height / 40, halves to even, at least 1.
int code39NarrowWidth(int innerHeight);

} // namespace pagelark

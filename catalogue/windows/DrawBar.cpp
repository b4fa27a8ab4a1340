/*
 * Draws Code 39 barcodes onto a PictureBox. Each character is looked up in a pattern table, and
 * the text is framed by start and stop patterns. The bars are painted left to right as filled
 * rectangles, then the surface width is fitted to them and the caption is printed beneath.
 * DrawBarcode derives the bar widths from the box height, while drawCode39 takes them from the
 * caller.
 */
#include "catalogue/windows/DrawBar.h"

#include "catalogue/windows/PictureBox.h"
#include "platform/widgets/Geometry.h"

#include <QHash>
#include <algorithm>

namespace pagelark {

namespace {

// Also drawn for "*" and for characters 1 and 2, which drawCode39 puts before and after the text.
const QString StartStop = QStringLiteral("1 1221");

const QHash<QChar, QString> &patterns()
{
    static const QHash<QChar, QString> table = {
        {u'0', QStringLiteral("11 221")},
        {u'1', QStringLiteral("21 112")},
        {u'2', QStringLiteral("12 112")},
        {u'3', QStringLiteral("22 111")},
        {u'4', QStringLiteral("11 212")},
        {u'5', QStringLiteral("21 211")},
        {u'6', QStringLiteral("12 211")},
        {u'7', QStringLiteral("11 122")},
        {u'8', QStringLiteral("21 121")},
        {u'9', QStringLiteral("12 121")},
        {u'A', QStringLiteral("211 12")},
        {u'B', QStringLiteral("121 12")},
        {u'C', QStringLiteral("221 11")},
        {u'D', QStringLiteral("112 12")},
        {u'E', QStringLiteral("212 11")},
        {u'F', QStringLiteral("122 11")},
        {u'G', QStringLiteral("111 22")},
        {u'H', QStringLiteral("211 21")},
        {u'I', QStringLiteral("121 21")},
        {u'J', QStringLiteral("112 21")},
        {u'K', QStringLiteral("2111 2")},
        {u'L', QStringLiteral("1211 2")},
        {u'M', QStringLiteral("2211 1")},
        {u'N', QStringLiteral("1121 2")},
        {u'O', QStringLiteral("2121 1")},
        {u'P', QStringLiteral("1221 1")},
        {u'Q', QStringLiteral("1112 2")},
        {u'R', QStringLiteral("2112 1")},
        {u'S', QStringLiteral("1212 1")},
        {u'T', QStringLiteral("1122 1")},
        {u'U', QStringLiteral("2 1112")},
        {u'V', QStringLiteral("1 2112")},
        {u'W', QStringLiteral("2 2111")},
        {u'X', QStringLiteral("1 1212")},
        {u'Y', QStringLiteral("2 1211")},
        {u'Z', QStringLiteral("1 2211")},
        {u'-', QStringLiteral("1 1122")},
        {u'.', QStringLiteral("2 1121")},
        {u' ', QStringLiteral("1 2121")},
        {u'*', StartStop},
        {u'$', QStringLiteral("1 1 1 11")},
        {u'/', QStringLiteral("1 1 11 1")},
        {u'+', QStringLiteral("1 11 1 1")},
        {u'%', QStringLiteral("11 1 1 1")},
        {QChar(1), StartStop},
        {QChar(2), StartStop},
    };
    return table;
}

} // namespace

QString code39Pattern(int characterCode)
{
    // Codes outside 0 to 90 become 0, which has no entry, so value() gives "" and the character
    // draws nothing. The same happens for any code in range that has no entry, such as "!".
    if (characterCode < 0 || characterCode > 90)
        characterCode = 0;
    return patterns().value(QChar(characterCode));
}

int code39NarrowWidth(int innerHeight)
{
    // An inner height of 80 pixels gives 2, and a very low box still gets 1.
    return std::max(1, int(pl::roundHalfEven(innerHeight / 40.0)));
}

void DrawBarcode(QString text, PictureBox &surface)
{
    // Only clears the surface; unlike drawCode39, it keeps any picture the surface holds.
    if (text.isEmpty()) {
        surface.Cls();
        return;
    }
    const int narrow = code39NarrowWidth(surface.innerHeight());
    drawCode39(text, surface, narrow, 2 * narrow);
}

void drawCode39(QString text, PictureBox &surface, int narrow, int wide)
{
    text = text.toUpper();
    surface.removePicture();
    // Cleared before the checks, so an empty text or a box with no room leaves a blank surface.
    surface.Cls();
    // A box with no room inside cannot be fitted to the code: nothing is drawn.
    if (text.isEmpty() || surface.innerWidth() <= 0)
        return;

    const double th = surface.textHeight(text);
    const double tw = surface.textWidth(text);
    const QString framed = QChar(1) + text + QChar(2);
    const double barTop = 0;
    // Bars stop one and a half text heights above the inner bottom, and the caption starts a
    // quarter text height below them.
    const double barBottom = surface.innerHeight() - 1.5 * th;
    const auto fitWidth = [&surface](double pixelsWanted) {
        // Scales the outer width by wanted pixels over inner pixels, and is skipped when the inner
        // width is zero.
        if (surface.innerWidth() > 0)
            surface.setOuterWidthTwips(surface.outerWidthTwips() * pixelsWanted / surface.innerWidth());
    };
    // Room for the code with some to spare (1.1 times 15 narrow elements a character, where a character
    // takes 13 when the wide is twice the narrow), fitted exactly once it is drawn.
    fitWidth(framed.size() * 1.1 * (7 * narrow + 3 * wide) / 13 * 15);

    const QColor black(Qt::black);
    const QColor white(Qt::white);
    double x = 0;
    const auto paint = [&](int width, const QColor &colour) {
        surface.fillRect(QRectF(x, barTop, width, barBottom - barTop), colour);
        x += width;
    };
    for (const QChar c : framed) {
        // Each digit draws a narrow gap, then a narrow ("1") or wide bar; a space adds wide minus
        // narrow to the next gap. With narrow 2 and wide 4, "12" paints 2+2+2+4 = 10 pixels.
        for (const QChar element : code39Pattern(c.unicode())) {
            if (element == u' ') { // the gap before the next bar made wide
                paint(wide - narrow, white);
                continue;
            }
            paint(narrow, white);
            paint(element == u'1' ? narrow : wide, black);
        }
    }
    paint(narrow, white);

    // x already ends with the trailing narrow gap, and one more narrow is added to it.
    fitWidth(x + narrow);
    // Centred in the fitted inner width using the text width measured at the start.
    surface.printText(QPointF((surface.innerWidth() - tw) / 2, barBottom + 0.25 * th), text);
}

} // namespace pagelark

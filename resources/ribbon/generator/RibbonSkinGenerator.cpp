// Draws the ribbon's skin pictures (ids 101-103, 118-141) for the BLACK, BLUE and SILVER themes and
// writes them with their resource file. Run: ribbon_skin_generator <resources/ribbon folder>
//
// The pieces are cut from whole shapes drawn once (a group frame, a tab, a button), so ends and
// stretched middles always match. Opaque pieces are drawn over the exact background rows they lie on
// in the ribbon, so their corners blend in.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>
#include <cstdio>
#include <functional>

namespace {

// Rows of the background strip (picture 101, 142 rows) as the ribbon places it: its row 26 is the
// control's top edge; the tab strip covers rows 26-49, the group frames rows 50-138.
constexpr int StripHeight = 142;
// Rows 0-25 lie above the control and are never seen, so stripRow paints them flat stripTop;
// tabShape starts its background from this row.
constexpr int StripHiddenRows = 26;
// Row 49 separates the tab strip from the body; row BodyLastRow + 1 (140) takes the same colour,
// and the current tab paints over row 49.
constexpr int BodyBorderRow = 49;
constexpr int BodyFirstRow = 50;
// The body gradient runs to row 139, one row past the group frames, so row 140 is the lower border
// line and row 141, the last, is the shadow.
constexpr int BodyLastRow = 139;
// groupFrame renders exactly these 89 strip rows, so every frame and launcher piece is cut from an
// image 89 rows high.
constexpr int FrameHeight = 89;  // rows 50-138
constexpr int BandFirstRow = 70; // frame rows of the caption band
constexpr int BandLastRow = 86;
constexpr int LauncherFirstRow = 71; // frame row of the launcher's top
// A tab image covers strip rows 26 to 49, so its last row (23) lies on the body border row.
constexpr int TabHeight = 24;
// Height of both button pictures, which are drawn on transparency rather than over the strip.
constexpr int ButtonHeight = 66;

// One theme's colours; name is also the folder its pictures go into and the prefix of their paths
// in the resource file. The hi* colours serve the highlighted group frame and the launchers drawn
// on it, tab* the current tab, tabHover* the other tab picture.
struct Palette
{
    QString name;
    QColor back;
    QColor stripTop, stripBottom;
    QColor bodyBorder, bodyTop, bodyBottom, shadow;
    QColor groupBorder, groupTop, groupBottom, bandTop, bandBottom;
    QColor hiBorder, hiTop, hiBottom, hiBandTop, hiBandBottom;
    QColor tabBorder, tabTop;
    QColor tabHoverBorder, tabHoverTop, tabHoverBottom;
    QColor launcherGlyph, launcherGlyphOn, glip, glipOn;
    int waveAlpha; // strength of the light waves on the window background (0: plain)
};

// Straight-line blend per channel: t = 0 gives a, t = 1 gives b, and t = 0.5 of (0,0,0) and
// (255,255,255) gives mid grey. Alpha is not blended, so the result is opaque.
QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// Maps row onto 0..1 across first..last; e.g. row 60 of 50..139 gives t = 10/89. A one-row range
// gives top instead of dividing by zero.
QColor lerpRow(const QColor &top, const QColor &bottom, int row, int first, int last)
{
    return mix(top, bottom, last == first ? 0.0 : double(row - first) / double(last - first));
}

// Colour of one row of the background strip.
QColor stripRow(const Palette &p, int row)
{
    // Traced for the 142-row strip: rows 0-25 flat stripTop, 26-48 a blend to stripBottom, 49
    // border, 50-139 the body blend, 140 border, 141 shadow.
    if (row < StripHiddenRows)
        return p.stripTop;
    if (row < BodyBorderRow)
        return lerpRow(p.stripTop, p.stripBottom, row, StripHiddenRows, BodyBorderRow - 1);
    if (row == BodyBorderRow || row == BodyLastRow + 1)
        return p.bodyBorder;
    if (row <= BodyLastRow)
        return lerpRow(p.bodyTop, p.bodyBottom, row, BodyFirstRow, BodyLastRow);
    return p.shadow;
}

// Every pixel of image row y takes strip row firstRow + y, so a piece painted on it carries the
// exact background it will sit on; e.g. firstRow 50 makes image row 0 the first body row.
QImage filledWithStrip(const Palette &p, int width, int firstRow, int rows)
{
    QImage image(width, rows, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, stripRow(p, firstRow + y));
    return image;
}

// Starts fully clear, so only painted pixels show; used for the pieces saved with alpha.
QImage transparentImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Full-height slice of columns first to first + count - 1.
QImage columns(const QImage &whole, int first, int count)
{
    return whole.copy(first, 0, count, whole.height());
}

// Saves each piece as <root>/<palette name>/<id>.png and records its path relative to root.
// writeResourceFile lists only paths recorded so far, so it must run after the last write.
class Writer
{
public:
    explicit Writer(QString root) : m_root(std::move(root)) {}

    void write(const Palette &p, int id, const QImage &image, bool transparent)
    {
        const QString folder = m_root + QLatin1Char('/') + p.name;
        QDir().mkpath(folder);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, QString::number(id));
        // Opaque pieces are saved as RGB32, which drops alpha; only pieces passed with transparent
        // true keep it.
        const QImage out = transparent ? image.convertToFormat(QImage::Format_ARGB32)
                                       : image.convertToFormat(QImage::Format_RGB32);
        // A failed save ends the program with status 1, so the resource file is not rewritten
        // after a failure.
        if (!out.save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            std::exit(1);
        }
        // The listed path is relative to the folder holding the .qrc, e.g. BLUE/101.png.
        m_files << QStringLiteral("%1/%2.png").arg(p.name, QString::number(id));
    }

    void writeResourceFile()
    {
        // Written beside the palette folders so the relative paths resolve; with the /ribbon
        // prefix each picture is reachable as :/ribbon/<theme>/<id>.png.
        QFile qrc(m_root + QStringLiteral("/ribbon_skins.qrc"));
        if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text)) {
            std::fprintf(stderr, "cannot write the resource file\n");
            std::exit(1);
        }
        QTextStream out(&qrc);
        out << "<!DOCTYPE RCC>\n<!-- Written by ribbon_skin_generator. -->\n<RCC version=\"1.0\">\n"
            << "    <qresource prefix=\"/ribbon\">\n";
        for (const QString &file : m_files)
            out << "        <file>" << file << "</file>\n";
        out << "    </qresource>\n</RCC>\n";
    }

private:
    QString m_root;
    QStringList m_files;
};

// Background strip and its two end pieces.
void drawStrip(Writer &w, const Palette &p)
{
    // Picture 101 is an 11-pixel-wide sample of the whole 142-row strip.
    w.write(p, 101, filledWithStrip(p, 11, 0, StripHeight), false);

    QImage left = filledWithStrip(p, 7, 0, StripHeight);
    // The left end gets a one-pixel border column at x = 0 on rows 49 to 140, joining the two
    // horizontal border rows; the right end (103) is plain strip.
    for (int y = BodyBorderRow; y <= BodyLastRow + 1; ++y)
        left.setPixelColor(0, y, p.bodyBorder);
    w.write(p, 102, left, false);
    w.write(p, 103, filledWithStrip(p, 7, 0, StripHeight), false);
}

// One group frame, 40 wide, over the strip rows it covers; highlighted or plain.
QImage groupFrame(const Palette &p, bool highlighted)
{
    const int width = 40;
    // The background is strip rows 50-138, the rows the frame covers.
    QImage image = filledWithStrip(p, width, BodyFirstRow, FrameHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Border on columns 1 to width-3 and rows 1 to 87: the left end keeps one column of gap, the right
    // end one of shadow and one of gap.
    const QRectF border(1.5, 1.5, width - 4, FrameHeight - 3);
    // With a 1-pixel pen on half-pixel coordinates, x 1.5..37.5 strokes columns 1 and 37, and y
    // 1.5..87.5 strokes rows 1 and 87.
    QPainterPath shape;
    shape.addRoundedRect(border, 3, 3);

    painter.save();
    // Fills are clipped to the rounded shape, so the corners outside it keep the strip background.
    painter.setClipPath(shape);
    // The upper part is a vertical gradient from row 2 to row 70, where the caption band starts.
    QLinearGradient fill(0, 2, 0, BandFirstRow);
    fill.setColorAt(0, highlighted ? p.hiTop : p.groupTop);
    fill.setColorAt(1, highlighted ? p.hiBottom : p.groupBottom);
    painter.fillRect(QRectF(0, 0, width, BandFirstRow), fill);
    // The caption band is filled one row at a time from row 70 through 87, each row blended
    // between the band colours by lerpRow.
    for (int y = BandFirstRow; y <= BandLastRow + 1; ++y) {
        const QColor band = lerpRow(highlighted ? p.hiBandTop : p.bandTop, highlighted ? p.hiBandBottom : p.bandBottom,
                                    y, BandFirstRow, BandLastRow);
        painter.fillRect(QRectF(0, y, width, 1), band);
    }
    // A soft light line where the caption band begins.
    QColor seam = Qt::white;
    seam.setAlpha(highlighted ? 140 : 90);
    painter.fillRect(QRectF(0, BandFirstRow, width, 1), seam);
    // Restoring drops the clip, so the highlight, the border and the shadow can be drawn outside
    // it.
    painter.restore();

    // Inner highlight along the top for a little depth.
    QColor shine = Qt::white;
    shine.setAlpha(highlighted ? 230 : 170);
    painter.setPen(QPen(shine, 1));
    // y = 2.5 puts the line on row 2, just inside the border, from column 4 to 34, clear of the
    // rounded corners.
    painter.drawLine(QPointF(4, 2.5), QPointF(width - 6, 2.5));

    // The border is stroked after the fills so they do not cover its antialiased edge.
    painter.setPen(QPen(highlighted ? p.hiBorder : p.groupBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    // A faint shadow right of the frame.
    QColor shadow = highlighted ? p.hiBorder : p.groupBorder;
    shadow.setAlpha(60);
    painter.setPen(QPen(shadow, 1));
    // x = 38.5 lands on column 38, between the border (37) and the final gap column (39).
    painter.drawLine(QPointF(width - 1.5, 4), QPointF(width - 1.5, FrameHeight - 4));
    return image;
}

void drawFrames(Writer &w, const Palette &p)
{
    const QImage plain = groupFrame(p, false);
    // Left end: columns 0-3, that is the gap column, the border and two columns of fill.
    w.write(p, 121, columns(plain, 0, 4), false);
    // Middle pieces come from column 18, far from both rounded ends, so repeating them gives a
    // straight frame.
    w.write(p, 122, columns(plain, 18, 5), false);
    // Right end: columns 35-39, with the border at 37, the shadow at 38 and the gap at 39.
    w.write(p, 123, columns(plain, plain.width() - 5, 5), false);
    const QImage lit = groupFrame(p, true);
    w.write(p, 124, columns(lit, 0, 4), false);
    w.write(p, 125, columns(lit, 18, 4), false);
    w.write(p, 126, columns(lit, lit.width() - 5, 5), false);
}

// The small corner-and-arrow glyph that opens a group's dialog.
void drawLauncherGlyph(QPainter &painter, const QColor &colour)
{
    // Straight strokes are drawn without antialiasing so they stay one crisp pixel wide. Only the
    // diagonal is smoothed, and the painter is left with antialiasing off.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 1));
    // Corner at the top left, along row 3 and column 3 from 3 to 8.
    painter.drawLine(3, 3, 8, 3);
    painter.drawLine(3, 3, 3, 8);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Arrowhead at the bottom right, where the diagonal ends.
    painter.drawLine(7, 10, 10, 10);
    painter.drawLine(10, 7, 10, 10);
}

void drawLaunchers(Writer &w, const Palette &p)
{
    // Each launcher picture starts from a 15 x 14 cut of the frame at column 18, row 71, so it
    // matches the band it is drawn on. Frame row 71 is strip row 121.
    const auto bandBehind = [&](bool highlighted) {
        // The launcher lies on the frame's caption band, rows 71 to 84.
        const QImage frame = groupFrame(p, highlighted);
        return frame.copy(18, LauncherFirstRow, 15, 14);
    };
    QImage plain = bandBehind(false);
    {
        QPainter painter(&plain);
        drawLauncherGlyph(painter, p.launcherGlyph);
    }
    w.write(p, 118, plain, false);

    // Picture 119 uses the highlighted frame and the glyphOn colour.
    QImage on = bandBehind(true);
    {
        QPainter painter(&on);
        drawLauncherGlyph(painter, p.launcherGlyphOn);
    }
    w.write(p, 119, on, false);

    // Picture 120 covers the whole 15 x 14 cut with a warm rounded box and a dark glyph, the same
    // in every theme.
    QImage over = bandBehind(true);
    {
        QPainter painter(&over);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, 0, 14);
        fill.setColorAt(0, QColor(255, 251, 226));
        fill.setColorAt(1, QColor(255, 219, 117));
        painter.setBrush(fill);
        painter.setPen(QPen(QColor(226, 184, 84), 1));
        painter.drawRoundedRect(QRectF(0.5, 0.5, 14, 13), 2, 2);
        drawLauncherGlyph(painter, QColor(96, 62, 10));
    }
    w.write(p, 120, over, false);
}

// A tab, 40 wide and 24 high, over the strip rows 26 to 49.
QImage tabShape(const Palette &p, bool current)
{
    // The current tab is 38 pixels wide and the other tab picture 57; drawTabs cuts both into
    // 10-pixel ends and a middle.
    const int width = current ? 38 : 57;
    // The background is strip rows 26-49, so the tab's bottom row lies on the body border row 49.
    QImage image = filledWithStrip(p, width, StripHiddenRows, TabHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double r = 3;
    QPainterPath outline;
    if (current) {
        // Open at the bottom: the current tab runs into the ribbon body below it.
        outline.moveTo(1.5, TabHeight);
        outline.lineTo(1.5, 1.5 + r);
        outline.quadTo(1.5, 1.5, 1.5 + r, 1.5);
        outline.lineTo(width - 1.5 - r, 1.5);
        outline.quadTo(width - 1.5, 1.5, width - 1.5, 1.5 + r);
        outline.lineTo(width - 1.5, TabHeight);
        // A closed copy fills the tab while the open outline is stroked, so no line is drawn along
        // the bottom.
        QPainterPath body = outline;
        body.closeSubpath();
        // The fill ends in bodyTop, the colour of the body's first row, so the tab runs on into
        // the body.
        QLinearGradient fill(0, 1, 0, TabHeight);
        fill.setColorAt(0, p.tabTop);
        fill.setColorAt(1, p.bodyTop);
        painter.fillPath(body, fill);
        painter.setPen(QPen(p.tabBorder, 1));
        painter.drawPath(outline);
        // The bottom row takes the body's colour so the tab and the body are one surface.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(p.bodyTop);
        // Row 23 is strip row 49, the body border. Repainting columns 2 to width-3 with bodyTop
        // cuts the border under the tab, leaving the outline's ends at columns 1 and width-2.
        painter.drawLine(2, TabHeight - 1, width - 3, TabHeight - 1);
    } else {
        QPainterPath shape;
        // The other tab is a closed rounded box 20.5 high, so it ends above row 23 and the body
        // border under it stays.
        shape.addRoundedRect(QRectF(1.5, 1.5, width - 3, TabHeight - 3.5), r, r);
        QLinearGradient fill(0, 1, 0, TabHeight - 1);
        fill.setColorAt(0, p.tabHoverTop);
        fill.setColorAt(1, p.tabHoverBottom);
        painter.fillPath(shape, fill);
        painter.setPen(QPen(p.tabHoverBorder, 1));
        painter.drawPath(shape);
    }
    return image;
}

void drawTabs(Writer &w, const Palette &p)
{
    // Current tab, 38 wide: the ends are columns 0-9 and 28-37 and the middle is 10-27, so the
    // three pieces cover every column once.
    const QImage current = tabShape(p, true);
    w.write(p, 127, columns(current, 0, 10), false);
    w.write(p, 128, columns(current, 10, 18), false);
    w.write(p, 129, columns(current, current.width() - 10, 10), false);
    // Other tab, 57 wide: the ends are columns 0-9 and 47-56 and the middle is 10-46.
    const QImage hover = tabShape(p, false);
    w.write(p, 130, columns(hover, 0, 10), false);
    w.write(p, 131, columns(hover, 10, 37), false);
    w.write(p, 132, columns(hover, hover.width() - 10, 10), false);
}

// A large button's skin: pointed at (hover) or held down (pressed).
QImage buttonShape(bool pressed)
{
    // Buttons take no palette: the same 55 x 66 hover and pressed skins are written into every
    // theme folder.
    const int width = 55;
    QImage image = transparentImage(width, ButtonHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The rectangle 0.5..54.5 by 0.5..65.5 puts the 1-pixel outline on the outermost columns and
    // rows.
    const QRectF outer(0.5, 0.5, width - 1, ButtonHeight - 1);
    QLinearGradient fill(0, 0, 0, ButtonHeight);
    // Three-stop gradients: the pressed look is darkest at 0.45, while the hover look is lightest
    // at the top and deepens towards the bottom.
    if (pressed) {
        fill.setColorAt(0, QColor(252, 206, 139));
        fill.setColorAt(0.45, QColor(253, 180, 98));
        fill.setColorAt(1, QColor(255, 212, 132));
    } else {
        fill.setColorAt(0, QColor(255, 252, 232));
        fill.setColorAt(0.45, QColor(255, 238, 178));
        fill.setColorAt(1, QColor(255, 222, 124));
    }
    painter.setBrush(fill);
    painter.setPen(QPen(pressed ? QColor(194, 138, 48) : QColor(225, 190, 96), 1));
    painter.drawRoundedRect(outer, 3, 3);
    // Inner light edge (hover) or inner shade (pressed).
    QColor inner = pressed ? QColor(160, 90, 20, 70) : QColor(255, 255, 255, 190);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(inner, 1));
    // Inset by one pixel with a smaller radius, so the second line follows the outer one just
    // inside it.
    painter.drawRoundedRect(outer.adjusted(1, 1, -1, -1), 2, 2);
    return image;
}

void drawButtons(Writer &w, const Palette &p)
{
    const QImage pressed = buttonShape(true);
    // The ends are 3 columns wide and keep their alpha, since the rounded corners leave clear
    // pixels; the 49-column middle (columns 3-51) is saved opaque.
    w.write(p, 135, columns(pressed, 0, 3), true);
    w.write(p, 136, columns(pressed, 3, 49), false);
    w.write(p, 137, columns(pressed, pressed.width() - 3, 3), true);
    const QImage hover = buttonShape(false);
    w.write(p, 138, columns(hover, 0, 3), true);
    w.write(p, 139, columns(hover, 3, 49), false);
    w.write(p, 140, columns(hover, hover.width() - 3, 3), true);
}

QImage glip(const QColor &colour)
{
    // A 5 x 4 picture with row 0 left empty. Rows 1, 2 and 3 get 5, 3 and 1 pixels (x 0-4, 1-3 and
    // 2), a triangle pointing down.
    QImage image = transparentImage(5, 4);
    for (int row = 0; row < 3; ++row)
        for (int x = row; x < 5 - row; ++x)
            image.setPixelColor(x, row + 1, colour);
    return image;
}

void drawGlips(Writer &w, const Palette &p)
{
    // 133 takes the glip colour and 134 the glipOn colour, both on transparency.
    w.write(p, 133, glip(p.glip), true);
    w.write(p, 134, glip(p.glipOn), true);
}

// The main window's background: soft light waves on the theme's back colour, fading out at the
// right and bottom edges so the picture blends into the window's back colour.
void drawBackground(Writer &w, const Palette &p)
{
    // A zero waveAlpha (SILVER) gives a single pixel of the back colour instead of a picture.
    if (p.waveAlpha == 0) {
        QImage dot(1, 1, QImage::Format_RGB32);
        dot.fill(p.back);
        w.write(p, 141, dot, false);
        return;
    }
    const int width = 499, height = 157;
    QImage waves = transparentImage(width, height);
    {
        QPainter painter(&waves);
        painter.setRenderHint(QPainter::Antialiasing);
        // A broad glow centred near the top left at (60, 10) with radius 300, fading to clear.
        QRadialGradient glow(QPointF(60, 10), 300);
        glow.setColorAt(0, QColor(255, 255, 255, p.waveAlpha));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(waves.rect(), glow);
        // Three wave bands with tops at y0 = 30, 56 and 82. Each runs from x -10 to 520, past both
        // sides of the 499-pixel picture, so no band end shows.
        for (int band = 0; band < 3; ++band) {
            QPainterPath path;
            const double y0 = 30 + band * 26;
            path.moveTo(-10, y0 + 40);
            path.cubicTo(120, y0 - 30, 260, y0 + 70, 520, y0 - 10);
            path.lineTo(520, y0 + 6);
            path.cubicTo(260, y0 + 88, 120, y0 - 8, -10, y0 + 62);
            path.closeSubpath();
            QLinearGradient light(0, 0, width, 0);
            // Each lower band is fainter: with waveAlpha 70 (BLUE) the starting alphas are 70, 46
            // and 23, each fading to 0 at the right.
            light.setColorAt(0, QColor(255, 255, 255, p.waveAlpha * (3 - band) / 3));
            light.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillPath(path, light);
        }
    }
    // Fade to nothing towards the right and bottom edges.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // fx falls from 1 at x = 338 to 0 at x = 498, and fy from 1 at y = 96 to 0 at y = 156;
            // e.g. pixel (418, 126) keeps 0.5 x 0.5, a quarter of its alpha.
            const double fx = std::min(1.0, double(width - 1 - x) / 160.0);
            const double fy = std::min(1.0, double(height - 1 - y) / 60.0);
            QColor c = waves.pixelColor(x, y);
            c.setAlphaF(float(c.alphaF() * fx * fy));
            waves.setPixelColor(x, y, c);
        }
    }
    // The faded waves are laid over an opaque fill of the back colour, so the saved picture needs
    // no alpha and its right and bottom edges equal the back colour.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(p.back);
    QPainter painter(&image);
    painter.drawImage(0, 0, waves);
    painter.end();
    w.write(p, 141, image, false);
}

// The three themes, in the order main draws them and the resource file lists them; each name
// becomes a folder under the root.
QList<Palette> palettes()
{
    Palette black;
    black.name = QStringLiteral("BLACK");
    black.back = QColor(70, 70, 70);
    black.stripTop = QColor(83, 83, 83);
    black.stripBottom = QColor(52, 52, 52);
    black.bodyBorder = QColor(28, 28, 28);
    black.bodyTop = QColor(241, 241, 241);
    black.bodyBottom = QColor(205, 205, 205);
    black.shadow = QColor(45, 45, 45);
    black.groupBorder = QColor(158, 158, 158);
    black.groupTop = QColor(250, 250, 250);
    black.groupBottom = QColor(222, 222, 222);
    black.bandTop = QColor(108, 108, 108);
    black.bandBottom = QColor(78, 78, 78);
    black.hiBorder = QColor(118, 118, 118);
    black.hiTop = QColor(255, 255, 255);
    black.hiBottom = QColor(236, 236, 236);
    black.hiBandTop = QColor(128, 128, 128);
    black.hiBandBottom = QColor(96, 96, 96);
    black.tabBorder = QColor(28, 28, 28);
    black.tabTop = QColor(255, 255, 255);
    black.tabHoverBorder = QColor(135, 135, 135);
    black.tabHoverTop = QColor(118, 118, 118);
    black.tabHoverBottom = QColor(86, 86, 86);
    black.launcherGlyph = QColor(225, 225, 225);
    black.launcherGlyphOn = QColor(255, 255, 255);
    black.glip = QColor(50, 50, 50);
    black.glipOn = QColor(0, 0, 0);
    black.waveAlpha = 34;

    Palette blue;
    blue.name = QStringLiteral("BLUE");
    blue.back = QColor(142, 176, 218);
    blue.stripTop = QColor(222, 235, 252);
    blue.stripBottom = QColor(196, 219, 248);
    blue.bodyBorder = QColor(141, 178, 227);
    blue.bodyTop = QColor(236, 243, 253);
    blue.bodyBottom = QColor(205, 222, 245);
    blue.shadow = QColor(120, 156, 206);
    blue.groupBorder = QColor(168, 196, 233);
    blue.groupTop = QColor(250, 252, 255);
    blue.groupBottom = QColor(220, 233, 250);
    blue.bandTop = QColor(204, 222, 247);
    blue.bandBottom = QColor(190, 212, 243);
    blue.hiBorder = QColor(134, 172, 226);
    blue.hiTop = QColor(255, 255, 255);
    blue.hiBottom = QColor(233, 242, 254);
    blue.hiBandTop = QColor(219, 233, 252);
    blue.hiBandBottom = QColor(203, 223, 250);
    blue.tabBorder = QColor(141, 178, 227);
    blue.tabTop = QColor(255, 255, 255);
    blue.tabHoverBorder = QColor(158, 194, 240);
    blue.tabHoverTop = QColor(246, 250, 255);
    blue.tabHoverBottom = QColor(214, 231, 253);
    blue.launcherGlyph = QColor(62, 106, 184);
    blue.launcherGlyphOn = QColor(21, 66, 139);
    blue.glip = QColor(21, 66, 139);
    blue.glipOn = QColor(10, 36, 90);
    blue.waveAlpha = 70;

    Palette silver;
    silver.name = QStringLiteral("SILVER");
    silver.back = QColor(208, 212, 221);
    silver.stripTop = QColor(240, 242, 245);
    silver.stripBottom = QColor(215, 219, 226);
    silver.bodyBorder = QColor(166, 172, 182);
    silver.bodyTop = QColor(251, 251, 252);
    silver.bodyBottom = QColor(226, 229, 234);
    silver.shadow = QColor(150, 156, 166);
    silver.groupBorder = QColor(188, 193, 201);
    silver.groupTop = QColor(255, 255, 255);
    silver.groupBottom = QColor(235, 237, 241);
    silver.bandTop = QColor(221, 224, 230);
    silver.bandBottom = QColor(207, 211, 218);
    silver.hiBorder = QColor(158, 164, 174);
    silver.hiTop = QColor(255, 255, 255);
    silver.hiBottom = QColor(245, 246, 248);
    silver.hiBandTop = QColor(231, 234, 239);
    silver.hiBandBottom = QColor(216, 220, 227);
    silver.tabBorder = QColor(166, 172, 182);
    silver.tabTop = QColor(255, 255, 255);
    silver.tabHoverBorder = QColor(184, 190, 199);
    silver.tabHoverTop = QColor(252, 252, 253);
    silver.tabHoverBottom = QColor(228, 231, 236);
    silver.launcherGlyph = QColor(92, 98, 106);
    silver.launcherGlyphOn = QColor(60, 66, 74);
    silver.glip = QColor(92, 98, 106);
    silver.glipOn = QColor(50, 55, 62);
    silver.waveAlpha = 0;

    return {black, blue, silver};
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // A missing or extra argument ends with status 2 before any file is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: ribbon_skin_generator <resources/ribbon folder>\n");
        return 2;
    }
    // The one argument is the root folder; each palette gets its own folder under it.
    Writer writer(QString::fromLocal8Bit(argv[1]));
    // Every palette gets the same pictures, ids 101-103 and 118-141.
    for (const Palette &p : palettes()) {
        drawStrip(writer, p);
        drawLaunchers(writer, p);
        drawFrames(writer, p);
        drawTabs(writer, p);
        drawGlips(writer, p);
        drawButtons(writer, p);
        drawBackground(writer, p);
    }
    // Written once, after all three themes, so it lists every picture saved in this run.
    writer.writeResourceFile();
    return 0;
}

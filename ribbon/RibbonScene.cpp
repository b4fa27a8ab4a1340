/*
 * Holds every drawable and clickable piece of the ribbon, kept per PieceSet in an ordered map
 * keyed by element index. The constructor creates element 0 of each set as a template with its
 * size and flags. createElement clones that template, hidden and with a new z, and the layout code
 * moves the clones into place. All geometry is kept in twips, and pixelRect converts it only for
 * painting and hit testing. One counter, m_nextZ, orders all pieces: paint draws in ascending z
 * and pieceAt searches in descending z, so the latest created or brought-forward visible piece is
 * on top.
 */
#include "ribbon/RibbonScene.h"

#include "platform/errors/RuntimeError.h"
#include "platform/widgets/Geometry.h"
#include "ribbon/RibbonTheme.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

namespace pl::ribbon {

namespace {

constexpr int CaptionPixelSize = 13;      // Verdana 9.75 pt at 96 dpi
constexpr int ButtonCaptionPixelSize = 9; // Verdana 6.75 pt at 96 dpi

// The PieceSet value is the index into m_sets.
std::size_t slot(PieceSet set)
{
    return static_cast<std::size_t>(set);
}

} // namespace

RibbonScene::RibbonScene()
{
    using S = PieceSet;
    // A stretched picture keeps its rectangle when setPicture runs and is scaled to it when
    // painted; other pictures take the picture's own size.
    const auto picture = [this](S set, double l, double t, double w, double h, bool stretched = false) {
        createElementZero(set, PieceKind::Picture, QRectF(l, t, w, h));
        at(set, 0).stretched = stretched;
    };
    const auto label = [this](S set, double l, double t, double w, double h) {
        createElementZero(set, PieceKind::Label, QRectF(l, t, w, h));
    };
    // Hit areas are labels that paint skips, but pieceAt still finds them.
    const auto hitArea = [&](S set, double l, double t, double w, double h) {
        label(set, l, t, w, h);
        at(set, 0).hitArea = true;
    };
    // Captions size themselves: setCaption fits the rectangle to the text in the given pixel size.
    const auto caption = [&](S set, double l, double t, double w, double h, int pixelSize, std::uint32_t colour) {
        label(set, l, t, w, h);
        RibbonPiece &piece = at(set, 0);
        piece.autoSize = true;
        piece.fontPixelSize = pixelSize;
        piece.foreColor = colour;
    };

    // The background strip starts 390 twips above the control, so its top part is never seen.
    picture(S::Barra2, 0, -390, 30720, 2130, true);
    // The layout later moves the tab, group and button templates. What their clones inherit from
    // here are the widths, heights, flags and fonts; every tab end, for example, is 150 twips
    // wide.
    picture(S::BarraLeft, 0, -390, 165, 2130);
    picture(S::BarraRight, 480, -390, 165, 2130);
    for (S set : {S::Barra2, S::BarraLeft, S::BarraRight})
        at(set, 0).visible = true;

    picture(S::TabLeft, 1680, 120, 150, 360);
    picture(S::TabCenter, 1920, 120, 270, 360, true);
    picture(S::TabRight, 2280, 120, 150, 360);
    picture(S::TabLeftOver, 1680, 600, 150, 360);
    picture(S::TabCenterOver, 1920, 600, 270, 360, true);
    picture(S::TabRightOver, 2280, 600, 150, 360);
    caption(S::TabCaption, 840, 180, 690, 240, CaptionPixelSize, 0x000000);
    hitArea(S::TabMouse, 2520, 120, 735, 360);

    picture(S::CatLeftOff, 5040, 150, 60, 1335);
    picture(S::CatCenterOff, 5160, 150, 75, 1335, true);
    picture(S::CatRightOff, 5400, 150, 75, 1335);
    picture(S::CatLeftOn, 5760, 150, 60, 1335);
    picture(S::CatCenterOn, 5880, 150, 60, 1335, true);
    picture(S::CatRightOn, 6120, 150, 75, 1335);
    caption(S::CatCaption, 5040, 1200, 630, 240, CaptionPixelSize, 0xFFFFFF);
    hitArea(S::CatMouse, 4560, 150, 375, 1350);
    picture(S::CatDlg, 3600, 1320, 225, 210);
    picture(S::CatDlgOn, 3840, 1320, 225, 210);
    picture(S::CatDlgOver, 4080, 1320, 225, 210);

    picture(S::ButtonLeft, 960, 1800, 45, 990);
    picture(S::ButtonCenter, 1080, 1800, 735, 990, true);
    picture(S::ButtonRight, 1920, 1800, 45, 990);
    picture(S::ButtonLeftOver, 2520, 1800, 45, 990);
    picture(S::ButtonCenterOver, 2640, 1800, 735, 990, true);
    picture(S::ButtonRightOver, 3480, 1800, 45, 990);
    picture(S::ButtonIcon, 1320, 1920, 615, 495);
    caption(S::ButtonCaption, 1440, 2520, 510, 180, ButtonCaptionPixelSize, SystemColour::ButtonText);
    at(S::ButtonCaption, 0).centred = true;
    picture(S::GlipOff, 2160, 1560, 75, 60);
    picture(S::GlipOn, 2280, 1560, 75, 60);
    hitArea(S::ButMouse, 2040, 1800, 375, 990);
}

void RibbonScene::createElementZero(PieceSet set, PieceKind kind, QRectF rect)
{
    RibbonPiece piece;
    piece.set = set;
    piece.kind = kind;
    piece.rect = rect;
    // z comes from the shared counter, so creation order decides stacking until bringToFront is
    // called.
    piece.z = m_nextZ++;
    m_sets[slot(set)].emplace(0, piece);
}

bool RibbonScene::exists(PieceSet set, int index) const
{
    return m_sets[slot(set)].count(index) != 0;
}

RibbonPiece &RibbonScene::at(PieceSet set, int index)
{
    auto &elements = m_sets[slot(set)];
    const auto found = elements.find(index);
    // A missing index throws subscriptOutOfRange, so every setter below throws for an element that
    // was never created.
    if (found == elements.end())
        throw subscriptOutOfRange();
    return found->second;
}

const RibbonPiece &RibbonScene::at(PieceSet set, int index) const
{
    // The const overload reuses the non-const lookup and changes nothing.
    return const_cast<RibbonScene *>(this)->at(set, index);
}

int RibbonScene::highestIndex(PieceSet set) const
{
    // Reads the largest key. removeElementsAbove0 never removes key 0, so a set that got its
    // template stays non-empty.
    return m_sets[slot(set)].rbegin()->first;
}

int RibbonScene::elementCount(PieceSet set) const
{
    return static_cast<int>(m_sets[slot(set)].size());
}

void RibbonScene::createElement(PieceSet set, int index)
{
    // An existing element is left as it is, so a second call does not reset its position or
    // visibility.
    if (exists(set, index))
        return;
    // The clone takes the template's current state, including any position, caption or picture
    // already set on index 0.
    RibbonPiece copy = at(set, 0);
    copy.index = index;
    copy.visible = false;
    copy.z = m_nextZ++;
    m_sets[slot(set)].emplace(index, copy);
}

void RibbonScene::removeElementsAbove0(PieceSet set)
{
    auto &elements = m_sets[slot(set)];
    // upper_bound(0) is the first key above 0, so only the template survives.
    elements.erase(elements.upper_bound(0), elements.end());
}

void RibbonScene::setVisible(PieceSet set, int index, bool visible)
{
    at(set, index).visible = visible;
}

bool RibbonScene::isVisible(PieceSet set, int index) const
{
    return at(set, index).visible;
}

void RibbonScene::bringToFront(PieceSet set, int index)
{
    at(set, index).z = m_nextZ++;
}

void RibbonScene::setLeft(PieceSet set, int index, double left)
{
    at(set, index).rect.moveLeft(left);
}

void RibbonScene::setTop(PieceSet set, int index, double top)
{
    at(set, index).rect.moveTop(top);
}

void RibbonScene::setWidth(PieceSet set, int index, double width)
{
    at(set, index).rect.setWidth(width);
}

void RibbonScene::setCaption(PieceSet set, int index, const QString &caption)
{
    RibbonPiece &piece = at(set, index);
    piece.caption = caption;
    if (piece.autoSize)
        fitToText(piece);
}

void RibbonScene::setPicture(PieceSet set, int index, const QPixmap &picture)
{
    RibbonPiece &piece = at(set, index);
    piece.picture = picture;
    // A picture that is not stretched resizes the piece to the picture's pixel size, converted to
    // twips.
    if (!piece.stretched)
        piece.rect.setSize(QSizeF(pixelsToTwips(picture.width()), pixelsToTwips(picture.height())));
}

QStringList RibbonScene::captionLines(const QString &caption)
{
    // All three line-break forms split a caption, so a CR-LF pair counts as one break.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return caption.split(lineBreak);
}

QFont RibbonScene::labelFont(int pixelSize)
{
    // Verdana where installed, else the metric-close DejaVu Sans.
    QFont font;
    font.setFamilies({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

void RibbonScene::fitToText(RibbonPiece &piece) const
{
    const QFontMetrics metrics(labelFont(piece.fontPixelSize));
    const QStringList lines = captionLines(piece.caption);
    int widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // The height is one line's height plus one line spacing for each further line; three lines
    // give height plus two line spacings.
    const int height = metrics.height() + (static_cast<int>(lines.size()) - 1) * metrics.lineSpacing();
    piece.rect.setSize(QSizeF(pixelsToTwips(widest), pixelsToTwips(height)));
}

std::vector<const RibbonPiece *> RibbonScene::piecesBackToFront() const
{
    std::vector<const RibbonPiece *> pieces;
    for (const auto &elements : m_sets)
        for (const auto &entry : elements)
            pieces.push_back(&entry.second);
    // Every z comes from m_nextZ++, so no two pieces share a z and the order is fully determined.
    std::sort(pieces.begin(), pieces.end(), [](const RibbonPiece *a, const RibbonPiece *b) { return a->z < b->z; });
    return pieces;
}

QRect RibbonScene::pixelRect(const RibbonPiece &piece)
{
    // Edges are rounded, not sizes, so pieces that touch in twips touch on screen.
    const int left = twipsToPixels(piece.rect.left());
    const int top = twipsToPixels(piece.rect.top());
    const int right = twipsToPixels(piece.rect.left() + piece.rect.width());
    const int bottom = twipsToPixels(piece.rect.top() + piece.rect.height());
    return QRect(left, top, right - left, bottom - top);
}

const RibbonPiece *RibbonScene::pieceAt(QPoint pixel) const
{
    const auto pieces = piecesBackToFront();
    // Searching from the back of the list finds the frontmost piece first. Hidden pieces are
    // skipped, but hit areas are included.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        if ((*it)->visible && pixelRect(**it).contains(pixel))
            return *it;
    }
    return nullptr;
}

void RibbonScene::paint(QPainter &painter, const QPalette &palette) const
{
    for (const RibbonPiece *piece : piecesBackToFront()) {
        // Hidden pieces and hit areas are never drawn, and a picture piece without a pixmap draws
        // nothing.
        if (!piece->visible || piece->hitArea)
            continue;
        const QRect target = pixelRect(*piece);
        if (piece->kind == PieceKind::Picture) {
            if (piece->picture.isNull())
                continue;
            // A stretched picture is scaled to the converted rectangle; any other picture is drawn
            // at its own size from the top-left corner.
            if (piece->stretched)
                painter.drawPixmap(target, piece->picture);
            else
                painter.drawPixmap(target.topLeft(), piece->picture);
            continue;
        }
        if (piece->caption.isEmpty())
            continue;
        painter.setFont(labelFont(piece->fontPixelSize));
        painter.setPen(colourOf(piece->foreColor, palette));
        const QFontMetrics metrics(painter.font());
        int y = target.top();
        for (const QString &line : captionLines(piece->caption)) {
            const int width = metrics.horizontalAdvance(line);
            // Only pieces flagged centred, which the ButtonCaption template is, centre each line
            // in the rectangle; the offset uses integer division.
            const int x = piece->centred ? target.left() + (target.width() - width) / 2 : target.left();
            // drawText places text on its baseline, so the ascent is added to the line's top.
            painter.drawText(QPoint(x, y + metrics.ascent()), line);
            y += metrics.lineSpacing();
        }
    }
}

} // namespace pl::ribbon

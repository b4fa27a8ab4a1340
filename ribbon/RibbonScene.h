#pragma once
// The ribbon's display pieces: indexed sets of pictures and labels with positions in twips,
// visibility and a front-to-back order. The layouts place them, the hover logic shows and hides them,
// and the control paints them and finds the one under the pointer.

#include <QFont>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

class QPainter;
class QPalette;

namespace pl::ribbon {

enum class PieceSet {
    Barra2,
    BarraLeft,
    BarraRight,
    TabLeft,
    TabCenter,
    TabRight,
    TabLeftOver,
    TabCenterOver,
    TabRightOver,
    TabCaption,
    TabMouse,
    CatLeftOff,
    CatCenterOff,
    CatRightOff,
    CatLeftOn,
    CatCenterOn,
    CatRightOn,
    CatCaption,
    CatMouse,
    CatDlg,
    CatDlgOn,
    CatDlgOver,
    ButtonLeft,
    ButtonCenter,
    ButtonRight,
    ButtonLeftOver,
    ButtonCenterOver,
    ButtonRightOver,
    ButtonIcon,
    ButtonCaption,
    GlipOff,
    GlipOn,
    ButMouse,
};
inline constexpr int PieceSetCount = static_cast<int>(PieceSet::ButMouse) + 1;

enum class PieceKind { Picture, Label };

struct RibbonPiece
{
    PieceSet set = PieceSet::Barra2;
    int index = 0;
    PieceKind kind = PieceKind::Picture;
    bool stretched = false; // a picture scaled to the piece's size; otherwise the piece takes the picture's size
    bool autoSize = false;  // a label that takes the size of its text
    bool hitArea = false;   // a label without caption that only catches the mouse
    bool centred = false;   // label lines centred on the widest one
    QRectF rect;            // twips, from the control's top-left corner
    bool visible = false;
    std::uint64_t z = 0; // larger is further in front
    QString tag;
    QString toolTip;
    QString caption;
    std::uint32_t foreColor = 0; // Windows colour value, system colours included
    int fontPixelSize = 0;
    QPixmap picture;
};

class RibbonScene
{
public:
    RibbonScene();

    bool exists(PieceSet set, int index) const;
    // Throws "Subscript out of range" for an element that does not exist.
    RibbonPiece &at(PieceSet set, int index);
    const RibbonPiece &at(PieceSet set, int index) const;
    int highestIndex(PieceSet set) const;
    int elementCount(PieceSet set) const;

    // A new element is a hidden copy of element 0, in front of everything.
    void createElement(PieceSet set, int index);
    void removeElementsAbove0(PieceSet set);

    void setVisible(PieceSet set, int index, bool visible);
    bool isVisible(PieceSet set, int index) const;
    void bringToFront(PieceSet set, int index);

    void setLeft(PieceSet set, int index, double left);
    void setTop(PieceSet set, int index, double top);
    void setWidth(PieceSet set, int index, double width);
    // A self-sizing label takes the width and height of its text.
    void setCaption(PieceSet set, int index, const QString &caption);
    // A picture that is not stretched takes the picture's size.
    void setPicture(PieceSet set, int index, const QPixmap &picture);

    // Every piece, back to front.
    std::vector<const RibbonPiece *> piecesBackToFront() const;
    // The visible piece in front at a pixel of the control, or nullptr.
    const RibbonPiece *pieceAt(QPoint pixel) const;

    void paint(QPainter &painter, const QPalette &palette) const;

    // The rectangle a piece covers on screen, in pixels.
    static QRect pixelRect(const RibbonPiece &piece);
    static QFont labelFont(int pixelSize);
    static QStringList captionLines(const QString &caption);

private:
    void createElementZero(PieceSet set, PieceKind kind, QRectF rect);
    void fitToText(RibbonPiece &piece) const;

    std::array<std::map<int, RibbonPiece>, PieceSetCount> m_sets;
    std::uint64_t m_nextZ = 1;
};

} // namespace pl::ribbon

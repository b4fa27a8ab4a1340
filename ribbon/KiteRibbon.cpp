/*
 * A ribbon widget. AddTab, AddCat and AddButton fill the model, Refresh has the layout build the
 * tab and category pieces, and the scene paints those pieces and finds the piece under a point. A
 * theme choice sets the caption colours and loads a skin picture into element 0 of each skinned
 * piece set. Mouse input goes through one captured piece: a press captures the piece under the
 * pointer, moves and releases go to it until every button is up, and a left release still on it
 * emits ButtonClick or CatClick, or selects a tab. The widget's height is fixed by the background
 * strip picture.
 */
#include "ribbon/KiteRibbon.h"

#include "platform/widgets/Geometry.h"
#include "ribbon/RibbonTheme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace pl::ribbon {

namespace {

using S = PieceSet;

// Pairs a skin resource id with the piece set whose element 0 receives that picture.
struct SkinPiece
{
    int id;
    PieceSet set;
};

// In the order a theme loads them.
constexpr SkinPiece SkinPieces[] = {
    {SkinId::Barra2, S::Barra2},
    {SkinId::BarraLeft, S::BarraLeft},
    {SkinId::BarraRight, S::BarraRight},
    {SkinId::CatDlg, S::CatDlg},
    {SkinId::CatDlgOn, S::CatDlgOn},
    {SkinId::CatDlgOver, S::CatDlgOver},
    {SkinId::CatLeftOff, S::CatLeftOff},
    {SkinId::CatCenterOff, S::CatCenterOff},
    {SkinId::CatRightOff, S::CatRightOff},
    {SkinId::CatLeftOn, S::CatLeftOn},
    {SkinId::CatCenterOn, S::CatCenterOn},
    {SkinId::CatRightOn, S::CatRightOn},
    {SkinId::TabLeft, S::TabLeft},
    {SkinId::TabCenter, S::TabCenter},
    {SkinId::TabRight, S::TabRight},
    {SkinId::TabLeftOver, S::TabLeftOver},
    {SkinId::TabCenterOver, S::TabCenterOver},
    {SkinId::TabRightOver, S::TabRightOver},
    {SkinId::GlipOff, S::GlipOff},
    {SkinId::GlipOn, S::GlipOn},
    {SkinId::ButtonLeftOver, S::ButtonLeftOver},
    {SkinId::ButtonCenterOver, S::ButtonCenterOver},
    {SkinId::ButtonRightOver, S::ButtonRightOver},
    {SkinId::ButtonLeft, S::ButtonLeft},
    {SkinId::ButtonCenter, S::ButtonCenter},
    {SkinId::ButtonRight, S::ButtonRight},
};

// The strip's height less this hidden part is the control's height. At 15 twips a pixel, 390 twips
// is 26 pixels, so a 2130-twip (142-pixel) strip leaves 116 pixels.
constexpr double StripAboveControl = 390; // twips of the background strip above the control

} // namespace

KiteRibbon::KiteRibbon(QWidget *parent) : QWidget(parent)
{
    registerSkinResources();
    // Mouse tracking delivers moves with no button held, which the hover look needs.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    applySizeRule();
}

void KiteRibbon::applySizeRule()
{
    const int height = twipsToPixels(m_scene.at(S::Barra2, 0).rect.height() - StripAboveControl);
    // The height is set only when a bound differs; resizeEvent calls this, and once the height is
    // fixed the call does nothing.
    if (minimumHeight() != height || maximumHeight() != height)
        setFixedHeight(height);
}

void KiteRibbon::Resize()
{
    applySizeRule();
}

void KiteRibbon::Refresh()
{
    applySizeRule();
    // Tab captions take the colours that applyTheme stored.
    m_layout.buildTabs(m_tabCaptionColor, m_currentTabCaptionColor);
    m_layout.buildCats();
    update();
}

void KiteRibbon::AddTab(const QString &zID, const QString &zCaption)
{
    m_model.addTab(zID, zCaption);
}

void KiteRibbon::AddCat(const QString &zID, const QString &zTab, const QString &zCaption, bool zDlgButton)
{
    m_model.addCat(zID, zTab, zCaption, zDlgButton);
}

void KiteRibbon::AddButton(const QString &zID, const QString &zSubCat, const QString &zCaption, int zPicture,
                           bool zMore, const QString &zToolTip)
{
    m_model.addButton(zID, zSubCat, zCaption, zPicture, zMore, zToolTip);
}

void KiteRibbon::setTheme(int theme)
{
    // Theme numbers outside 0-2 fall back to 0.
    m_theme = (theme < 0 || theme > 2) ? 0 : theme;
    emit propertyChanged(QStringLiteral("Theme"));
    applyTheme();
}

void KiteRibbon::applyTheme()
{
    const Theme theme = themeFromNumber(m_theme);
    const ThemeColours colours = themeColours(theme);
    // Caption colours go to element 0 of CatCaption and ButtonCaption; the tab colours are kept
    // for the next Refresh or selectTab.
    m_scene.at(S::CatCaption, 0).foreColor = colours.categoryCaption;
    m_tabCaptionColor = colours.tabCaption;
    m_currentTabCaptionColor = colours.currentTabCaption;
    m_scene.at(S::ButtonCaption, 0).foreColor = colours.buttonCaption;
    m_backColor = colours.back;
    m_foreColor = colours.fore;
    update();

    // Only element 0 takes the pictures; drawn elements get them at the next layout.
    const QString name = themeName(theme);
    for (const SkinPiece &piece : SkinPieces)
        m_scene.setPicture(piece.set, 0, loadSkinPicture(piece.id, name));
}

void KiteRibbon::setButtonCenter(bool centre)
{
    m_model.setButtonCenter(centre);
    emit propertyChanged(QStringLiteral("ButtonCenter"));
}

void KiteRibbon::setImageList(const QList<QIcon> *images, QSize imageSize)
{
    m_model.setImageList(images, imageSize);
}

QPixmap KiteRibbon::loadBackground() const
{
    return loadSkinPicture(SkinId::Background, themeName(themeFromNumber(m_theme)));
}

QVariantMap KiteRibbon::storedProperties() const
{
    QVariantMap properties;
    // Only values that differ from their defaults (theme 0, no centring, back 0x464646, fore
    // 0xFFFFFF) are stored.
    if (m_theme != 0)
        properties.insert(QStringLiteral("Theme"), m_theme);
    if (m_model.buttonCenter())
        properties.insert(QStringLiteral("ButtonCenter"), true);
    if (m_backColor != 0x464646)
        properties.insert(QStringLiteral("BackColor"), m_backColor);
    if (m_foreColor != 0xFFFFFF)
        properties.insert(QStringLiteral("ForeColor"), m_foreColor);
    return properties;
}

void KiteRibbon::restoreProperties(const QVariantMap &properties)
{
    // Missing keys read as the defaults that storedProperties leaves out; the theme number is only
    // recorded here, and applyTheme is not called.
    m_theme = properties.value(QStringLiteral("Theme"), 0).toInt();
    m_model.setButtonCenter(properties.value(QStringLiteral("ButtonCenter"), false).toBool());
}

QSize KiteRibbon::sizeHint() const
{
    // The same height that applySizeRule fixes; 640 is only the suggested width.
    return QSize(640, twipsToPixels(m_scene.at(S::Barra2, 0).rect.height() - StripAboveControl));
}

bool KiteRibbon::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        // Returning true keeps the base class from handling the tooltip again. The rect passed
        // keeps the tip up only while the pointer stays on that piece.
        auto *help = static_cast<QHelpEvent *>(event);
        const RibbonPiece *piece = m_scene.pieceAt(help->pos());
        if (piece && !piece->toolTip.isEmpty())
            QToolTip::showText(help->globalPos(), piece->toolTip, this, RibbonScene::pixelRect(*piece));
        else
            QToolTip::hideText();
        return true;
    }
    if (event->type() == QEvent::Leave) {
        // The hover look goes with the pointer.
        m_hover.hoverTab(-1);
        m_hover.hoverCat(-1);
        m_hover.hoverButton(-1);
        update();
    }
    return QWidget::event(event);
}

void KiteRibbon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The back colour fills the whole widget first, and the pieces are painted over it.
    painter.fillRect(rect(), colourOf(m_backColor, palette()));
    m_scene.paint(painter, palette());
}

void KiteRibbon::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applySizeRule();
}

std::optional<KiteRibbon::PieceRef> KiteRibbon::pieceAt(QPoint pixel) const
{
    const RibbonPiece *piece = m_scene.pieceAt(pixel);
    if (!piece)
        return std::nullopt;
    return PieceRef{piece->set, piece->index};
}

void KiteRibbon::mouseMoveEvent(QMouseEvent *event)
{
    // While a piece is captured, moves go to it wherever the pointer is, so the hover look stays
    // on the pressed piece during a drag.
    const auto target = m_captured ? m_captured : pieceAt(event->position().toPoint());
    if (target)
        pointerMovedOver(*target);
}

void KiteRibbon::mousePressEvent(QMouseEvent *event)
{
    // Only the first press captures; a further button pressed during a hold re-shows the pressed
    // look but cannot make a left release click.
    if (!m_captured) {
        m_captured = pieceAt(event->position().toPoint());
        m_leftPressCanClick = event->button() == Qt::LeftButton;
    }
    if (m_captured)
        pressedOn(*m_captured);
}

void KiteRibbon::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click shows the pressed look but makes no second click.
    mousePressEvent(event);
    m_leftPressCanClick = false;
}

void KiteRibbon::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_captured)
        return;
    const PieceRef piece = *m_captured;
    // The capture lasts until the last button is up; e.g. with left and right held, releasing
    // right keeps the capture and makes no click.
    const bool stillPressed = event->buttons() != Qt::NoButton;
    if (!stillPressed)
        m_captured.reset();
    releasedOn(piece);
    // A click needs all buttons up, the left button released, a press that could click, and the
    // pointer still on the same existing piece. Pressing a button and dragging off it clears the
    // pressed look without a ButtonClick.
    if (stillPressed || event->button() != Qt::LeftButton || !m_leftPressCanClick)
        return;
    m_leftPressCanClick = false;
    if (m_scene.exists(piece.set, piece.index)
        && RibbonScene::pixelRect(m_scene.at(piece.set, piece.index)).contains(event->position().toPoint()))
        clickedOn(piece);
}

void KiteRibbon::pointerMovedOver(PieceRef piece)
{
    switch (piece.set) {
    case S::TabMouse:
        m_hover.hoverTab(piece.index);
        m_hover.hoverCat(-1);
        m_hover.hoverButton(-1);
        break;
    case S::CatMouse:
    case S::CatDlg:
    case S::CatDlgOn:
        m_hover.hoverTab(-1);
        m_hover.hoverCat(piece.index);
        m_hover.hoverButton(-1);
        if (piece.set == S::CatDlgOn)
            m_hover.showLauncherPointedAt(piece.index);
        break;
    case S::ButMouse:
        m_hover.hoverTab(-1);
        // A button's own category stays highlighted: its index is the tag of the ButtonCenter
        // element with the same index.
        m_hover.hoverCat(m_scene.at(S::ButtonCenter, piece.index).tag.toInt());
        m_hover.hoverButton(piece.index);
        break;
    case S::Barra2:
    case S::BarraLeft:
    case S::BarraRight:
        m_hover.hoverTab(-1);
        m_hover.hoverCat(-1);
        m_hover.hoverButton(-1);
        break;
    // Other pieces change no hover state and cause no repaint.
    default:
        return;
    }
    update();
}

void KiteRibbon::pressedOn(PieceRef piece)
{
    // Only button pieces have a pressed look.
    if (piece.set == S::ButMouse && m_scene.exists(piece.set, piece.index)) {
        m_hover.showPressed(piece.index, true);
        update();
    }
}

void KiteRibbon::releasedOn(PieceRef piece)
{
    if (piece.set == S::ButMouse && m_scene.exists(piece.set, piece.index)) {
        m_hover.showPressed(piece.index, false);
        update();
    }
}

void KiteRibbon::clickedOn(PieceRef piece)
{
    switch (piece.set) {
    case S::ButMouse:
        // Tag of the ButMouse element and caption of the ButtonCaption element with the same
        // index.
        emit ButtonClick(m_scene.at(S::ButMouse, piece.index).tag, m_scene.at(S::ButtonCaption, piece.index).caption);
        break;
    case S::CatDlgOver:
        // Of the launcher pieces, only CatDlgOver emits CatClick.
        emit CatClick(m_scene.at(S::CatCaption, piece.index).tag, m_scene.at(S::CatCaption, piece.index).caption);
        break;
    case S::TabMouse:
        selectTab(piece.index);
        break;
    default:
        break;
    }
}

void KiteRibbon::selectTab(int index)
{
    // Marks the tab first, then takes the tab record by index, makes it current by id and rebuilds
    // the categories. TabClick is emitted last, so handlers see the new tab shown.
    m_hover.markCurrentTab(index, m_tabCaptionColor, m_currentTabCaptionColor);
    const RibbonTab tab = m_model.tabs().at(index);
    m_model.setCurrentTab(tab.id);
    m_layout.buildCats();
    update();
    emit TabClick(tab.id, tab.caption);
}

} // namespace pl::ribbon

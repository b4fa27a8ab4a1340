/*
 * Turns the model into positions and visibility of scene pieces, measured in twips. buildTabs and
 * buildCats first drop every element above index 0 of their piece sets. They then clone index 0,
 * the template the scene created, for each further element and chain the elements from left to
 * right. Each element is a left end, a stretched middle and a right end, covered by a hit area of
 * their combined width. buildCats shows only the groups whose tab matches the model's current tab.
 * For each one it calls buildCatButtons, which places that group's buttons from the left of the
 * group's middle and returns the width the middle must stretch to. Each step gives pieces a fresh
 * z order through bringToFront, so later pieces paint over earlier ones and are hit first.
 */
#include "ribbon/RibbonLayout.h"

#include "platform/widgets/Geometry.h"
#include "ribbon/RibbonModel.h"
#include "ribbon/RibbonScene.h"

#include <initializer_list>

namespace pl::ribbon {

namespace {

using S = PieceSet;

// These are the eight sets that make up one tab. Removing and creating always cover all of them,
// so each tab index exists in every set and the index lookups below cannot throw.
constexpr std::initializer_list<S> TabSets = {S::TabCaption,  S::TabLeft,       S::TabCenter,    S::TabRight,
                                              S::TabLeftOver, S::TabCenterOver, S::TabRightOver, S::TabMouse};
constexpr std::initializer_list<S> CatSets = {S::CatLeftOff,   S::CatLeftOn,   S::CatRightOff, S::CatRightOn,
                                              S::CatCenterOff, S::CatCenterOn, S::CatCaption,  S::CatMouse,
                                              S::CatDlg,       S::CatDlgOn,    S::CatDlgOver};
constexpr std::initializer_list<S> ButtonSets = {S::ButtonLeft,     S::ButtonCenter,     S::ButtonRight,
                                                 S::ButtonLeftOver, S::ButtonCenterOver, S::ButtonRightOver,
                                                 S::ButtonCaption,  S::ButtonIcon,       S::GlipOn,
                                                 S::GlipOff,        S::ButMouse};
// There are two button skins. RibbonHover::hoverButton shows the plain pieces, and
// RibbonHover::showPressed shows the Over pieces.
constexpr std::initializer_list<S> ButtonSkinSets = {S::ButtonLeft,     S::ButtonRight,     S::ButtonCenter,
                                                     S::ButtonLeftOver, S::ButtonRightOver, S::ButtonCenterOver};

} // namespace

RibbonLayout::RibbonLayout(const RibbonModel &model, RibbonScene &scene) : m_model(model), m_scene(scene) {}

void RibbonLayout::buildTabs(std::uint32_t tabCaptionColour, std::uint32_t currentTabCaptionColour)
{
    RibbonScene &s = m_scene;
    // Index 0 stays as the template. A model with no tabs therefore leaves only the template
    // pieces, in whatever place and visibility they already had.
    for (S set : TabSets)
        s.removeElementsAbove0(set);

    const auto &tabs = m_model.tabs();
    for (int i = 0; i < tabs.size(); ++i) {
        if (i == 0) {
            // The first tab reuses template element 0 instead of a clone.
            s.setLeft(S::TabLeft, 0, FirstTabLeft);
        } else {
            for (S set : TabSets)
                s.createElement(set, i);
            // Each tab starts where the right end of the previous one ends.
            s.setLeft(S::TabLeft, i, s.at(S::TabRight, i - 1).rect.left() + s.at(S::TabRight, i).rect.width());
        }
        const double left = s.at(S::TabLeft, i).rect.left();
        s.setLeft(S::TabMouse, i, left);
        s.setTop(S::TabCaption, i, TabCaptionTop);
        for (S set :
             {S::TabCenter, S::TabLeft, S::TabRight, S::TabCenterOver, S::TabLeftOver, S::TabRightOver, S::TabMouse})
            s.setTop(set, i, 0);

        s.setCaption(S::TabCaption, i, tabs.at(i).caption);
        const double captionWidth = s.at(S::TabCaption, i).rect.width();
        // The middle starts after the left end and is as wide as the caption. For example, with
        // left 90, a left end 150 wide and a caption 690 wide, the middle spans 240 to 930 and the
        // right end starts at 930.
        const double centerLeft = left + s.at(S::TabLeft, i).rect.width();
        s.setWidth(S::TabCenter, i, captionWidth);
        s.setLeft(S::TabCenter, i, centerLeft);
        s.setLeft(S::TabCaption, i, centerLeft);
        const double rightLeft = centerLeft + captionWidth;
        s.setLeft(S::TabRight, i, rightLeft);

        s.setWidth(S::TabCenterOver, i, captionWidth);
        s.setLeft(S::TabCenterOver, i, centerLeft);
        s.setLeft(S::TabLeftOver, i, left);
        s.setLeft(S::TabRightOver, i, rightLeft);
        s.setWidth(S::TabMouse, i, s.at(S::TabLeft, i).rect.width() + s.at(S::TabRight, i).rect.width() + captionWidth);

        s.at(S::TabCaption, i).foreColor = tabCaptionColour;
        s.setVisible(S::TabCaption, i, true);
        // Only index 0 gets the current-tab skin here. Clones start hidden because createElement
        // hides them, whichever tab the model holds as current.
        if (i == 0) {
            for (S set : {S::TabCenter, S::TabLeft, S::TabRight})
                s.setVisible(set, 0, true);
            s.at(S::TabCaption, 0).foreColor = currentTabCaptionColour;
        }
        s.setVisible(S::TabMouse, i, true);

        // The caption and then the hit area are brought forward last. That puts the caption over
        // the skins and lets pieceAt find the hit area first, while paint never draws the hit
        // area.
        for (S set : {S::TabCenter, S::TabLeft, S::TabRight, S::TabCenterOver, S::TabLeftOver, S::TabRightOver,
                      S::TabCaption, S::TabMouse})
            s.bringToFront(set, i);
    }
}

void RibbonLayout::buildCats()
{
    RibbonScene &s = m_scene;
    // Tops are set on template index 0 before any cloning, so every group clone inherits them.
    for (S set :
         {S::CatCenterOff, S::CatCenterOn, S::CatLeftOff, S::CatLeftOn, S::CatRightOff, S::CatRightOn, S::CatMouse})
        s.setTop(set, 0, CatTop);
    s.setTop(S::CatCaption, 0, CatCaptionTop);

    QList<RibbonCat> shown;
    const QString currentTab = m_model.currentTab();
    for (const RibbonCat &cat : m_model.cats()) {
        // Both names must be non-empty, so a group with an empty tab is never shown, even when the
        // current tab is also empty.
        if (!cat.tab.isEmpty() && !currentTab.isEmpty() && cat.tab == currentTab)
            shown.append(cat);
    }

    // Buttons are cleared here as well because every rebuild recreates the buttons of the shown
    // groups.
    for (S set : CatSets)
        s.removeElementsAbove0(set);
    for (S set : ButtonSets)
        s.removeElementsAbove0(set);
    // After the removal the highest button index is 0, so buildCatButtons numbers real buttons
    // from 1. Button template 0 stays hidden, and with no groups no template piece stays visible.
    for (S set : {S::ButtonLeft, S::ButtonCenter, S::ButtonRight, S::ButtonCaption, S::ButtonIcon, S::ButMouse})
        s.setVisible(set, 0, false);
    for (S set : CatSets)
        s.setVisible(set, 0, false);

    for (int i = 0; i < shown.size(); ++i) {
        const RibbonCat &cat = shown.at(i);
        if (i == 0) {
            s.setLeft(S::CatLeftOff, 0, FirstCatLeft);
        } else {
            for (S set : CatSets)
                s.createElement(set, i);
            // Frames touch: each begins where the previous one's right end ends.
            s.setLeft(S::CatLeftOff, i, s.at(S::CatRightOff, i - 1).rect.left() + s.at(S::CatRightOff, i).rect.width());
        }
        const double left = s.at(S::CatLeftOff, i).rect.left();
        s.setLeft(S::CatMouse, i, left);
        s.setCaption(S::CatCaption, i, cat.caption);
        s.at(S::CatCaption, i).tag = cat.id;

        const double middleLeft = left + s.at(S::CatLeftOff, i).rect.width();
        s.setLeft(S::CatCenterOff, i, middleLeft);
        // The row of buttons starts at the middle's left edge, rounded half to even.
        const double rowWidth = buildCatButtons(cat.id, static_cast<double>(roundHalfEven(middleLeft)), i);

        const double captionWidth = s.at(S::CatCaption, i).rect.width();
        // A group without a launcher reserves no room for one.
        const double launcherWidth = cat.dlgButton ? s.at(S::CatDlg, i).rect.width() : 0.0;
        double middleWidth = captionWidth + launcherWidth;
        // When the buttons are wider, the middle stretches to the row. For example, with a row of
        // 2000, a caption of 600 and a launcher of 225, the caption starts 587.5 into the middle.
        // Otherwise the middle is caption plus launcher and the caption sits at its left edge.
        if (middleWidth < rowWidth) {
            middleWidth = rowWidth;
            // Centred on the part of the middle left of the launcher, so the launcher never covers
            // the caption's end ("Library Info." keeps its period).
            s.setLeft(S::CatCaption, i, middleLeft + (middleWidth - launcherWidth - captionWidth) / 2);
        } else {
            s.setLeft(S::CatCaption, i, middleLeft);
        }
        s.setWidth(S::CatCenterOff, i, middleWidth);
        const double rightLeft = middleLeft + middleWidth;
        s.setLeft(S::CatRightOff, i, rightLeft);

        s.setWidth(S::CatCenterOn, i, middleWidth);
        s.setLeft(S::CatCenterOn, i, middleLeft);
        s.setLeft(S::CatLeftOn, i, left);
        s.setLeft(S::CatRightOn, i, rightLeft);
        // The hit area spans both end pieces and the middle, starting at the group's left.
        s.setWidth(S::CatMouse, i,
                   s.at(S::CatLeftOff, i).rect.width() + s.at(S::CatRightOff, i).rect.width() + middleWidth);

        for (S set : {S::CatCaption, S::CatCenterOff, S::CatLeftOff, S::CatRightOff, S::CatMouse})
            s.setVisible(set, i, true);
        for (S set : {S::CatCenterOff, S::CatLeftOff, S::CatRightOff, S::CatCenterOn, S::CatLeftOn, S::CatRightOn,
                      S::CatCaption, S::CatMouse})
            s.bringToFront(set, i);

        // The launcher sits in the bottom right corner of the frame.
        const QRectF rightEnd = s.at(S::CatRightOff, i).rect;
        const QRectF launcher = s.at(S::CatDlg, i).rect;
        // The launcher's right edge lies 15 twips inside the right end piece. Its bottom lies 60
        // above the frame's bottom: with a right end at top 360 and 1335 high and a launcher 210
        // high, the top is 1425.
        const double launcherLeft = rightEnd.left() - launcher.width() + LauncherOverlap;
        const double launcherTop = rightEnd.top() + rightEnd.height() - (launcher.height() + LauncherBottomMargin);
        for (S set : {S::CatDlg, S::CatDlgOn, S::CatDlgOver}) {
            s.setLeft(set, i, launcherLeft);
            s.setTop(set, i, launcherTop);
        }
        // The On and Over looks start hidden; RibbonHover switches them later.
        s.setVisible(S::CatDlgOn, i, false);
        s.setVisible(S::CatDlgOver, i, false);
        s.setVisible(S::CatDlg, i, cat.dlgButton);
        for (S set : {S::CatDlg, S::CatDlgOn, S::CatDlgOver})
            s.bringToFront(set, i);
    }

    // All button pieces go in front of the frames; both skins start hidden.
    for (int j = 0; j <= s.highestIndex(S::ButMouse); ++j) {
        for (S set : ButtonSkinSets) {
            s.setVisible(set, j, false);
            s.bringToFront(set, j);
        }
        for (S set : {S::ButtonIcon, S::ButtonCaption, S::GlipOff, S::GlipOn, S::ButMouse})
            s.bringToFront(set, j);
    }
}

// Gathers the model's buttons whose subCat equals catId, in model order. They are numbered after
// the highest existing button index, so the buttons of successive groups get consecutive indices
// across the whole row.
double RibbonLayout::buildCatButtons(const QString &catId, double startLeft, int catIndex)
{
    RibbonScene &s = m_scene;
    double total = 0;
    QList<RibbonButton> row;
    for (const RibbonButton &button : m_model.buttons()) {
        if (button.subCat == catId)
            row.append(button);
    }

    const int start = s.highestIndex(S::ButMouse) + 1;
    for (int k = 0; k < row.size(); ++k) {
        const RibbonButton &button = row.at(k);
        const int j = start + k;
        for (S set : ButtonSets)
            s.createElement(set, j);

        s.at(S::ButMouse, j).tag = button.id;
        // The hit area holds the button's key, and the middle piece holds the shown group's
        // position as text.
        s.at(S::ButtonCenter, j).tag = QString::number(catIndex);

        // Every button gets the same top: the group frame template's top plus 60, which is 420
        // once buildCats has set the frame top to 360.
        const double top = s.at(S::CatLeftOff, 0).rect.top() + ButtonTopInCat;
        s.setTop(S::ButMouse, j, top);
        for (S set : ButtonSkinSets)
            s.setTop(set, j, top);

        // The first button starts at startLeft. Each later one starts 30 twips after the previous
        // button's hit area.
        const double x = k == 0
                             ? startLeft
                             : s.at(S::ButMouse, j - 1).rect.left() + s.at(S::ButMouse, j - 1).rect.width() + ButtonGap;
        for (S set : {S::ButMouse, S::ButtonLeft, S::ButtonLeftOver})
            s.setLeft(set, j, x);
        const double middleLeft = x + s.at(S::ButtonLeft, j).rect.width();
        s.setLeft(S::ButtonCenter, j, middleLeft);
        s.setLeft(S::ButtonCenterOver, j, middleLeft);

        s.setCaption(S::ButtonCaption, j, button.caption);
        s.setPicture(S::ButtonIcon, j, button.picture);

        const QRectF middle = s.at(S::ButtonCenter, j).rect;
        const QRectF icon = s.at(S::ButtonIcon, j).rect;
        const QRectF caption = s.at(S::ButtonCaption, j).rect;
        double iconTop = middle.top() + IconTopInButton;
        // With centring, icon and caption are centred in the middle piece's height. A "more"
        // button also leaves room for the glyph. For example, with a middle 990 high, an icon 495
        // high and a caption 180 high, free is 315, so the icon sits 157.5 down, or 112.5 down for
        // a "more" button.
        if (m_model.buttonCenter()) {
            const double free = middle.height() - (icon.height() + caption.height());
            iconTop = button.more ? middle.top() + (free - caption.height() / 2) / 2 : middle.top() + free / 2;
        }
        s.setTop(S::ButtonIcon, j, iconTop);
        const double captionTop = iconTop + icon.height();
        s.setTop(S::ButtonCaption, j, captionTop);
        // The glyph is centred in a caption-high band under the caption. For example, with a
        // caption 180 high and a glyph 60 high, it sits 60 below the caption's bottom.
        const double glipTop = captionTop + caption.height()
                               + (caption.height() - s.at(S::GlipOff, j).rect.height()) / 2;
        s.setTop(S::GlipOff, j, glipTop);
        s.setTop(S::GlipOn, j, glipTop);

        double captionLeft = middleLeft;
        double contentWidth = icon.width();
        // The middle's width is the wider of icon and caption, and the narrower one is centred
        // over it.
        if (caption.width() > icon.width()) {
            s.setLeft(S::ButtonIcon, j, captionLeft + (caption.width() - icon.width()) / 2);
            contentWidth = caption.width();
        } else {
            s.setLeft(S::ButtonIcon, j, middleLeft);
            captionLeft = middleLeft + (icon.width() - caption.width()) / 2;
        }
        s.setLeft(S::ButtonCaption, j, captionLeft);

        const double glipLeft = captionLeft + (caption.width() - s.at(S::GlipOn, j).rect.width()) / 2;
        s.setLeft(S::GlipOff, j, glipLeft);
        s.setLeft(S::GlipOn, j, glipLeft);

        s.setWidth(S::ButtonCenter, j, contentWidth);
        s.setWidth(S::ButtonCenterOver, j, contentWidth);
        s.setLeft(S::ButtonRight, j, middleLeft + contentWidth);
        s.setLeft(S::ButtonRightOver, j, middleLeft + contentWidth);

        s.setWidth(S::ButMouse, j,
                   s.at(S::ButtonLeft, j).rect.width() + contentWidth + s.at(S::ButtonRight, j).rect.width());
        s.at(S::ButMouse, j).toolTip = button.toolTip;

        for (S set : {S::ButtonIcon, S::ButtonCaption, S::ButMouse})
            s.setVisible(set, j, true);
        if (button.more) {
            s.setVisible(S::GlipOff, j, true);
            s.bringToFront(S::GlipOff, j);
            s.bringToFront(S::GlipOn, j);
        }
        // A gap is added after each button and the last one is taken off, rounded half to even. A
        // group with no buttons returns -30, so buildCats keeps the caption-based middle width.
        total += s.at(S::ButMouse, j).rect.width() + ButtonGap;
    }
    return static_cast<double>(roundHalfEven(total - ButtonGap));
}

} // namespace pl::ribbon

/*
 * Keeps the hover, pressed and current-tab looks in the shared RibbonScene by switching the
 * visibility of skin pieces at one index. Each hover method runs hoverPass over indices 0 to the
 * highest index of that kind's hit-area set: it clears every other element and applies the look to
 * one. The clear helpers return at once when the piece that shows the look is hidden, so only
 * elements that show it are changed. markCurrentTab first removes any tab hover, then turns the
 * selected skin on only at the given index and recolours every tab caption.
 */
#include "ribbon/RibbonHover.h"

#include "ribbon/RibbonScene.h"

#include <functional>

namespace pl::ribbon {

namespace {

using S = PieceSet;

// Clears every element of a kind but the one given, which gets its look in between.
void hoverPass(int index, int highest, const std::function<void(int)> &clear, const std::function<void()> &apply)
{
    // -1 means no element gets the look: every index from 0 to highest is cleared and apply never
    // runs.
    if (index == -1) {
        for (int i = 0; i <= highest; ++i)
            clear(i);
        return;
    }
    for (int i = 0; i < index; ++i)
        clear(i);
    // apply runs between the two clearing loops. For example, index 2 with highest 4 clears 0 and
    // 1, applies the look to 2, then clears 3 and 4.
    apply();
    for (int i = index + 1; i <= highest; ++i)
        clear(i);
}

} // namespace

RibbonHover::RibbonHover(RibbonScene &scene) : m_scene(scene) {}

void RibbonHover::clearTab(int i)
{
    // Only elements that show the look are touched, to keep repainting low.
    if (!m_scene.isVisible(S::TabCenterOver, i))
        return;
    for (S set : {S::TabCenterOver, S::TabLeftOver, S::TabRightOver})
        m_scene.setVisible(set, i, false);
}

void RibbonHover::clearCat(int i)
{
    if (!m_scene.isVisible(S::CatCenterOn, i))
        return;
    for (S set : {S::CatCenterOn, S::CatLeftOn, S::CatRightOn})
        m_scene.setVisible(set, i, false);
    // Launcher looks are reset only for groups whose launcher is shown.
    if (m_scene.isVisible(S::CatDlg, i)) {
        m_scene.setVisible(S::CatDlgOn, i, false);
        m_scene.setVisible(S::CatDlgOver, i, false);
    }
}

void RibbonHover::clearButton(int i)
{
    if (!m_scene.isVisible(S::ButtonCenter, i))
        return;
    for (S set : {S::ButtonLeft, S::ButtonRight, S::ButtonCenter})
        m_scene.setVisible(set, i, false);
    // Only buttons that show the unlit glyph have the lit glyph to hide.
    if (m_scene.isVisible(S::GlipOff, i))
        m_scene.setVisible(S::GlipOn, i, false);
}

void RibbonHover::hoverTab(int index)
{
    hoverPass(
        index, m_scene.highestIndex(S::TabMouse), [this](int i) { clearTab(i); },
        [this, index] {
            // The current tab never gets the hover look.
            if (m_scene.isVisible(S::TabCenter, index))
                return;
            for (S set : {S::TabCenterOver, S::TabLeftOver, S::TabRightOver})
                m_scene.setVisible(set, index, true);
        });
}

void RibbonHover::hoverCat(int index)
{
    hoverPass(
        index, m_scene.highestIndex(S::CatMouse), [this](int i) { clearCat(i); },
        [this, index] {
            for (S set : {S::CatCenterOn, S::CatLeftOn, S::CatRightOn})
                m_scene.setVisible(set, index, true);
            // While its group is hovered, the launcher shows its On look. Over is switched off
            // here and is set again only by showLauncherPointedAt.
            if (m_scene.isVisible(S::CatDlg, index)) {
                m_scene.setVisible(S::CatDlgOn, index, true);
                m_scene.setVisible(S::CatDlgOver, index, false);
            }
        });
}

void RibbonHover::hoverButton(int index)
{
    hoverPass(
        index, m_scene.highestIndex(S::ButMouse), [this](int i) { clearButton(i); },
        [this, index] {
            // A button whose left skin is already shown keeps its look, so repeated moves over it
            // change nothing.
            if (m_scene.isVisible(S::ButtonLeft, index))
                return;
            for (S set : {S::ButtonLeft, S::ButtonCenter, S::ButtonRight})
                m_scene.setVisible(set, index, true);
            if (m_scene.isVisible(S::GlipOff, index))
                m_scene.setVisible(S::GlipOn, index, true);
        });
}

void RibbonHover::markCurrentTab(int index, std::uint32_t tabCaptionColour, std::uint32_t currentTabCaptionColour)
{
    hoverTab(-1);
    const int highest = m_scene.highestIndex(S::TabMouse);
    for (int k = 0; k <= highest; ++k) {
        const bool current = k == index;
        for (S set : {S::TabCenter, S::TabLeft, S::TabRight})
            m_scene.setVisible(set, k, current);
        // Every tab's caption colour is written, so the previously current tab gets the normal
        // colour back.
        m_scene.at(S::TabCaption, k).foreColor = current ? currentTabCaptionColour : tabCaptionColour;
    }
}

void RibbonHover::showPressed(int button, bool pressed)
{
    // The pressed look uses the Over skin pieces, which are separate from the hover skin.
    for (S set : {S::ButtonLeftOver, S::ButtonCenterOver, S::ButtonRightOver})
        m_scene.setVisible(set, button, pressed);
}

void RibbonHover::showLauncherPointedAt(int cat)
{
    m_scene.setVisible(S::CatDlgOver, cat, true);
}

} // namespace pl::ribbon

#pragma once
// The looks of the tab, group and button under the pointer, and of the current tab.

#include <cstdint>

namespace pl::ribbon {

class RibbonScene;

class RibbonHover
{
public:
    explicit RibbonHover(RibbonScene &scene);

    // Each gives one element the hover look and takes it from all others; -1 takes it from all.
    void hoverTab(int index);
    void hoverCat(int index);
    void hoverButton(int index);

    // The current-tab look moves to tab index, with the caption colours of the theme.
    void markCurrentTab(int index, std::uint32_t tabCaptionColour, std::uint32_t currentTabCaptionColour);

    void showPressed(int button, bool pressed);
    void showLauncherPointedAt(int cat);

private:
    void clearTab(int index);
    void clearCat(int index);
    void clearButton(int index);

    RibbonScene &m_scene;
};

} // namespace pl::ribbon

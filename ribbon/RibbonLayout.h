#pragma once
// Places the ribbon's pieces for the model: the tab strip, and the groups and buttons of the current tab.

#include <QString>
#include <cstdint>

namespace pl::ribbon {

class RibbonModel;
class RibbonScene;

class RibbonLayout
{
public:
    RibbonLayout(const RibbonModel &model, RibbonScene &scene);

    // Rebuilds the tab strip from scratch; the first tab gets the selected look.
    void buildTabs(std::uint32_t tabCaptionColour, std::uint32_t currentTabCaptionColour);
    // Rebuilds the row of groups of the current tab with their buttons.
    void buildCats();

    // Twips.
    static constexpr double FirstTabLeft = 90;
    static constexpr double TabCaptionTop = 60;
    static constexpr double CatTop = 360;
    static constexpr double CatCaptionTop = 1400;
    static constexpr double FirstCatLeft = 120;
    static constexpr double ButtonTopInCat = 60;
    static constexpr double ButtonGap = 30;
    static constexpr double IconTopInButton = 90;
    static constexpr double LauncherOverlap = 15;
    static constexpr double LauncherBottomMargin = 60;

private:
    double buildCatButtons(const QString &catId, double startLeft, int catIndex);

    const RibbonModel &m_model;
    RibbonScene &m_scene;
};

} // namespace pl::ribbon

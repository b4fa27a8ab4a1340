#pragma once
// The ribbon's three colour themes and their skin pictures.

#include <QColor>
#include <QPixmap>
#include <QString>
#include <cstdint>

class QPalette;

namespace pl::ribbon {

// Windows system colours, as colour values with the top bit set.
namespace SystemColour {
inline constexpr std::uint32_t WindowText = 0x80000008;
inline constexpr std::uint32_t ButtonText = 0x80000012;
} // namespace SystemColour

// A Windows colour value on screen: RGB values as they are, system colours from the palette.
QColor colourOf(std::uint32_t value, const QPalette &palette);

enum class Theme { Black = 0, Blue = 1, Silver = 2 };

struct ThemeColours
{
    std::uint32_t categoryCaption;
    std::uint32_t tabCaption;
    std::uint32_t currentTabCaption;
    std::uint32_t buttonCaption;
    std::uint32_t back;
    std::uint32_t fore;
};

// Theme numbers outside 0 to 2 count as BLACK.
Theme themeFromNumber(int number);
ThemeColours themeColours(Theme theme);
// "BLACK", "BLUE" or "SILVER": the folder of the theme's pictures.
QString themeName(Theme theme);

// Picture numbers of the skin pieces, in the order a theme loads them.
namespace SkinId {
inline constexpr int Barra2 = 101, BarraLeft = 102, BarraRight = 103;
inline constexpr int CatDlg = 118, CatDlgOn = 119, CatDlgOver = 120;
inline constexpr int CatLeftOff = 121, CatCenterOff = 122, CatRightOff = 123;
inline constexpr int CatLeftOn = 124, CatCenterOn = 125, CatRightOn = 126;
inline constexpr int TabLeft = 127, TabCenter = 128, TabRight = 129;
inline constexpr int TabLeftOver = 130, TabCenterOver = 131, TabRightOver = 132;
inline constexpr int GlipOff = 133, GlipOn = 134;
inline constexpr int ButtonLeftOver = 135, ButtonCenterOver = 136, ButtonRightOver = 137;
inline constexpr int ButtonLeft = 138, ButtonCenter = 139, ButtonRight = 140;
inline constexpr int Background = 141;
} // namespace SkinId

// Reads one skin picture of a theme from the compiled-in resources; throws pl::RuntimeError
// when it is missing or cannot be decoded. Every call reads the resource again.
QPixmap loadSkinPicture(int id, const QString &theme);

// Makes sure the compiled-in skin pictures are registered, also when the ribbon is linked statically.
void registerSkinResources();

} // namespace pl::ribbon

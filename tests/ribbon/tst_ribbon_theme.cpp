// The ribbon's colour themes: colours, skin pictures, the window background and what is drawn.

#include "platform/errors/RuntimeError.h"
#include "platform/widgets/Geometry.h"
#include "ribbon/KiteRibbon.h"
#include "ribbon/RibbonTheme.h"
#include "tests/ribbon/RibbonFixtures.h"

#include <QImage>
#include <QSet>
#include <QTest>

using namespace pl::ribbon;
using namespace pl::ribbon::test;
using S = PieceSet;

namespace {

// One skin picture by its number, with the size in pixels its picture must have.
struct SkinSize
{
    int id;
    QSize size;
};

// Every theme has to supply each of these numbers at exactly this size, so a single table serves
// the BLACK, BLUE and SILVER rows of skinPicturesHaveTheirSizes.
const SkinSize SkinSizes[] = {
    {101, {11, 142}}, {102, {7, 142}}, {103, {7, 142}}, {118, {15, 14}}, {119, {15, 14}}, {120, {15, 14}},
    {121, {4, 89}},   {122, {5, 89}},  {123, {5, 89}},  {124, {4, 89}},  {125, {4, 89}},  {126, {5, 89}},
    {127, {10, 24}},  {128, {18, 24}}, {129, {10, 24}}, {130, {10, 24}}, {131, {37, 24}}, {132, {10, 24}},
    {133, {5, 4}},    {134, {5, 4}},   {135, {3, 66}},  {136, {49, 66}}, {137, {3, 66}},  {138, {3, 66}},
    {139, {49, 66}},  {140, {3, 66}},
};

// Only these skins may carry an alpha channel. Every other number in SkinSizes must load without
// one.
const QSet<int> TransparentSkins = {133, 134, 135, 137, 138, 140};

// Both sides are converted to ARGB32 first, so two pixmaps with the same pixels compare equal even
// when they were stored in different formats.
bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class RibbonThemeTest : public QObject
{
    Q_OBJECT

private slots:
    void designColoursBeforeAnyTheme();
    void themeColours_data();
    void themeColours();
    void skinPicturesHaveTheirSizes_data();
    void skinPicturesHaveTheirSizes();
    void themeLoadsPicturesIntoFirstElements();
    void background_data();
    void background();
    void missingPictureIsAnError();
    void drawnElementsKeepOldThemeUntilRefresh();
    void drawnRibbonShowsSkinsAndCaptions();
};

void RibbonThemeTest::designColoursBeforeAnyTheme()
{
    KiteRibbon ribbon;
    // theme() already reads 0, yet the colours below are not BLACK's row from themeColours_data
    // (back 0x464646). Until setTheme is called, the ribbon keeps its own design colours.
    QCOMPARE(ribbon.theme(), 0);
    QCOMPARE(ribbon.backColor(), 0x404040u);
    QCOMPARE(ribbon.foreColor(), 0x80000012u);
    QCOMPARE(ribbon.tabCaptionColor(), 0u);
    QCOMPARE(ribbon.currentTabCaptionColor(), 0u);
    // No skin picture is loaded into the first Barra2 element before a theme is chosen.
    QVERIFY(ribbon.scene().at(S::Barra2, 0).picture.isNull());
    // Nothing but the back colour is drawn.
    QCOMPARE(ribbon.grab().toImage().pixelColor(20, 20), QColor(0x40, 0x40, 0x40));
}

void RibbonThemeTest::themeColours_data()
{
    QTest::addColumn<int>("written");
    // The number theme() reports afterwards. Numbers outside 0 to 2 are kept as 0, as the last two
    // rows show.
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<uint>>("colours"); // groups, tabs, current tab, buttons, back, fore
    const QList<uint> black{0xFFFFFF, 0xFFFFFF, 0x000000, 0x80000008, 0x464646, 0xFFFFFF};
    QTest::newRow("0 BLACK") << 0 << 0 << black;
    QTest::newRow("1 BLUE") << 1 << 1 << QList<uint>{0xB86A3E, 0x8B4215, 0x8B4215, 0x8B4215, 0xDAB08E, 0x8B4215};
    QTest::newRow("2 SILVER") << 2 << 2 << QList<uint>{0x6A625C, 0x6A625C, 0x6A625C, 0x6A625C, 0xDDD4D0, 0x6A625C};
    QTest::newRow("3 becomes BLACK") << 3 << 0 << black;
    QTest::newRow("-1 becomes BLACK") << -1 << 0 << black;
}

void RibbonThemeTest::themeColours()
{
    QFETCH(int, written);
    QFETCH(int, stored);
    QFETCH(QList<uint>, colours);
    KiteRibbon ribbon;
    // Switching to another theme first means the values checked below can only have come from the
    // second call.
    ribbon.setTheme(written == 0 ? 1 : 0); // a different theme first
    ribbon.setTheme(written);
    QCOMPARE(ribbon.theme(), stored);
    // The group and button caption colours are read from element 0 of their piece sets. The tab
    // colours come from getters.
    QCOMPARE(ribbon.scene().at(S::CatCaption, 0).foreColor, colours[0]);
    QCOMPARE(ribbon.tabCaptionColor(), colours[1]);
    QCOMPARE(ribbon.currentTabCaptionColor(), colours[2]);
    QCOMPARE(ribbon.scene().at(S::ButtonCaption, 0).foreColor, colours[3]);
    QCOMPARE(ribbon.backColor(), colours[4]);
    QCOMPARE(ribbon.foreColor(), colours[5]);
}

void RibbonThemeTest::skinPicturesHaveTheirSizes_data()
{
    QTest::addColumn<QString>("theme");
    for (const char *theme : {"BLACK", "BLUE", "SILVER"})
        QTest::newRow(theme) << QString::fromLatin1(theme);
}

void RibbonThemeTest::skinPicturesHaveTheirSizes()
{
    QFETCH(QString, theme);
    for (const SkinSize &skin : SkinSizes) {
        const QPixmap picture = loadSkinPicture(skin.id, theme);
        // The skin number is the failure message, so a failing row names the picture at fault.
        QVERIFY2(picture.size() == skin.size, qPrintable(QString::number(skin.id)));
        QVERIFY2(picture.hasAlphaChannel() == TransparentSkins.contains(skin.id), qPrintable(QString::number(skin.id)));
    }
}

void RibbonThemeTest::themeLoadsPicturesIntoFirstElements()
{
    KiteRibbon ribbon;
    ribbon.setTheme(2);
    // Theme 2 is SILVER, and setting it puts skin 101 into Barra2's first element and skin 140
    // into ButtonRight's.
    QVERIFY(samePicture(ribbon.scene().at(S::Barra2, 0).picture, loadSkinPicture(101, QStringLiteral("SILVER"))));
    QVERIFY(samePicture(ribbon.scene().at(S::ButtonRight, 0).picture, loadSkinPicture(140, QStringLiteral("SILVER"))));
    // Stretched pieces keep their size, the others take their picture's.
    QCOMPARE(ribbon.scene().at(S::Barra2, 0).rect, QRectF(0, -390, 30720, 2130));
    // 7 columns × 15 = 105. Skins 130 and 131 are the same sizes as 101 and 102.
    QCOMPARE(ribbon.scene().at(S::BarraLeft, 0).rect, QRectF(0, -390, 105, 2130));
    QCOMPARE(ribbon.scene().at(S::CatRightOff, 0).rect.size(), QSizeF(75, 1335));
    // 4 × 15 by 89 × 15: the 4×89 picture scaled by 15.
    QCOMPARE(ribbon.scene().at(S::CatCenterOn, 0).rect.size(), QSizeF(60, 1335));
    QCOMPARE(ribbon.scene().at(S::GlipOn, 0).rect.size(), QSizeF(75, 60));
}

void RibbonThemeTest::background_data()
{
    // With -1, setTheme is never called, and the expected picture and corner colour are those of
    // theme 0.
    QTest::addColumn<int>("theme"); // -1: none set
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("size");
    QTest::newRow("before any theme") << -1 << "BLACK" << QSize(499, 157);
    QTest::newRow("BLUE") << 1 << "BLUE" << QSize(499, 157);
    // SILVER's background is a single pixel, so its corner is that pixel.
    QTest::newRow("SILVER") << 2 << "SILVER" << QSize(1, 1);
}

void RibbonThemeTest::background()
{
    QFETCH(int, theme);
    QFETCH(QString, type);
    QFETCH(QSize, size);
    KiteRibbon ribbon;
    if (theme >= 0)
        ribbon.setTheme(theme);
    const QPixmap picture = ribbon.loadBackground();
    QCOMPARE(picture.size(), size);
    QVERIFY(samePicture(picture, loadSkinPicture(141, type)));
    // The picture blends into the theme's back colour at its bottom right corner.
    const QColor corner = picture.toImage().pixelColor(size.width() - 1, size.height() - 1);
    // std::max maps the "none set" row's -1 to theme 0, whose back colour is compared after
    // pl::vbColor turns it into a QColor.
    QCOMPARE(corner, pl::vbColor(pl::ribbon::themeColours(themeFromNumber(std::max(theme, 0))).back));
}

void RibbonThemeTest::missingPictureIsAnError()
{
    try {
        // Number 104 has no entry in SkinSizes. Loading it must throw instead of returning an
        // empty pixmap.
        loadSkinPicture(104, QStringLiteral("BLUE"));
        QFAIL("a missing picture was loaded");
    } catch (const pl::RuntimeError &error) {
        QCOMPARE(error.number(), pl::ErrorNumber::ResourceNotFound);
    }
}

void RibbonThemeTest::drawnElementsKeepOldThemeUntilRefresh()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(12);
    ribbon.setTheme(1);
    ribbon.setImageList(&icons);
    buildMainWindowMenu(ribbon);
    // This Refresh draws the menu's elements under BLUE, and they keep their pictures and colours
    // until the next Refresh.
    ribbon.Refresh();
    const QPixmap blueFrame = loadSkinPicture(121, QStringLiteral("BLUE"));
    const QPixmap blackFrame = loadSkinPicture(121, QStringLiteral("BLACK"));

    ribbon.setTheme(0);
    // Element 0 follows the new theme at once, while element 1, drawn by the earlier Refresh,
    // still holds BLUE's frame. The BLUE caption colours and BLACK's back colour on the lines
    // below show the same split.
    QVERIFY(samePicture(ribbon.scene().at(S::CatLeftOff, 0).picture, blackFrame));
    QVERIFY(samePicture(ribbon.scene().at(S::CatLeftOff, 1).picture, blueFrame));
    QCOMPARE(ribbon.scene().at(S::CatCaption, 1).foreColor, 0xB86A3Eu);
    QCOMPARE(ribbon.scene().at(S::ButtonCaption, 1).foreColor, 0x8B4215u);
    QCOMPARE(ribbon.backColor(), 0x464646u);

    ribbon.Refresh();
    QVERIFY(samePicture(ribbon.scene().at(S::CatLeftOff, 1).picture, blackFrame));
    QCOMPARE(ribbon.scene().at(S::CatCaption, 1).foreColor, 0xFFFFFFu);
    // Once redrawn under BLACK, a button caption takes SystemColour::WindowText, not 0x80000008,
    // which element 0 holds under BLACK in themeColours.
    QCOMPARE(ribbon.scene().at(S::ButtonCaption, 1).foreColor, SystemColour::WindowText);
    // TabCaption element 0 gets BLACK's current-tab colour 0x000000, not the 0xFFFFFF of the other
    // tabs.
    QCOMPARE(ribbon.scene().at(S::TabCaption, 0).foreColor, 0x000000u);
}

void RibbonThemeTest::drawnRibbonShowsSkinsAndCaptions()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(12);
    ribbon.setTheme(1);
    ribbon.setImageList(&icons);
    buildMainWindowMenu(ribbon);
    // At a width of 1400, column 1390 lies past the last group, where only the strip is drawn.
    ribbon.resize(1400, ribbon.height());
    ribbon.Refresh();
    const QImage drawn = ribbon.grab().toImage();
    const QImage strip = loadSkinPicture(101, QStringLiteral("BLUE")).toImage();

    // Right of the groups only the background strip shows, its top 26 rows above the control.
    for (int y : {2, 40, 115})
        QCOMPARE(drawn.pixelColor(1390, y), strip.pixelColor(0, y + 26));
    // The first group's caption is drawn in the theme's group caption colour.
    const QRect caption = RibbonScene::pixelRect(ribbon.scene().at(S::CatCaption, 0));
    // Text covers only part of the caption rectangle, so every pixel is scanned for one that has
    // the exact colour.
    bool captionColourFound = false;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            captionColourFound |= drawn.pixelColor(x, y) == QColor(62, 106, 184);
    QVERIFY(captionColourFound);
    // The first button's icon is drawn at its place.
    const QRect icon = RibbonScene::pixelRect(ribbon.scene().at(S::ButtonIcon, 1));
    // The drawn centre must match the centre pixel of the icon's 32×32 pixmap.
    QCOMPARE(drawn.pixelColor(icon.center()), icons[0].pixmap(32, 32).toImage().pixelColor(16, 16));
}

QTEST_MAIN(RibbonThemeTest)
#include "tst_ribbon_theme.moc"

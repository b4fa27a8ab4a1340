// Where the ribbon places its pieces: the tab strip, the group row and the buttons, in twips.

#include "ribbon/KiteRibbon.h"
#include "tests/ribbon/RibbonFixtures.h"

#include <QFontInfo>
#include <QTest>

using namespace pl::ribbon;
using namespace pl::ribbon::test;
using S = PieceSet;

namespace {

// Pixel sizes of the label fonts that textWidth and textHeight measure with.
constexpr int CaptionPx = 13;
constexpr int ButtonCaptionPx = 9;
// A 32 px icon at 15 twips per pixel: 480 twips.
constexpr double IconTwips = 32 * 15;

// Every piece's state, to compare two layouts.
QStringList snapshot(const KiteRibbon &ribbon)
{
    // One line per piece in back-to-front order with set number, index, rectangle, visibility, tag
    // and caption; equal lists mean equal pieces in equal stacking order.
    QStringList lines;
    for (const RibbonPiece *p : ribbon.scene().piecesBackToFront()) {
        lines << QStringLiteral("%1(%2) %3,%4 %5x%6 %7 %8 %9")
                     .arg(int(p->set))
                     .arg(p->index)
                     .arg(p->rect.left())
                     .arg(p->rect.top())
                     .arg(p->rect.width())
                     .arg(p->rect.height())
                     .arg(p->visible)
                     .arg(p->tag, p->caption);
    }
    return lines;
}

// Front-to-back order of the given pieces holds.
bool stackedFrontToBack(const KiteRibbon &ribbon, const QList<QPair<S, int>> &pieces)
{
    // Each piece needs a strictly higher z than the next one in the list, so equal z fails; a list
    // of fewer than two pieces passes.
    for (int k = 1; k < pieces.size(); ++k) {
        if (ribbon.scene().at(pieces[k - 1].first, pieces[k - 1].second).z
            <= ribbon.scene().at(pieces[k].first, pieces[k].second).z)
            return false;
    }
    return true;
}

} // namespace

class RibbonLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void emptyModelDrawsNothing();
    void tabStripPlacesTabsSideBySide_data();
    void tabStripPlacesTabsSideBySide();
    void refreshTwiceGivesTheSameLayout();
    void mainWindowMenuGroups();
    void mainWindowMenuButtons();
    void mainWindowMenuStacking();
    void groupWidthFollowsCaptionOrButtons_data();
    void groupWidthFollowsCaptionOrButtons();
    void theLauncherNeverCoversTheCaption_data();
    void theLauncherNeverCoversTheCaption();
    void iconAndCaptionOfEqualWidthStartTogether();
    void iconTop_data();
    void iconTop();
    void twoLineCaptionPlacesArrowFromFullHeight();
    void onlyGroupsOfCurrentTabAreShown_data();
    void onlyGroupsOfCurrentTabAreShown();
    void rowWiderThanControlRunsOn();
};

// Runs before every test: the expected widths come from the same font as the ribbon's, so a
// fallback font would make both sides agree while the layout is really wrong.
void RibbonLayoutTest::initTestCase()
{
    // Without the fonts, every measured width would be wrong.
    const QString family = QFontInfo(RibbonScene::labelFont(CaptionPx)).family();
    QVERIFY2(family == QLatin1String("Verdana") || family == QLatin1String("DejaVu Sans"), qPrintable(family));
}

void RibbonLayoutTest::emptyModelDrawsNothing()
{
    KiteRibbon ribbon;
    ribbon.setTheme(1);
    ribbon.Refresh();
    // (2130 - 390) / 15 = 116 px: the strip's height less the part above the widget.
    QCOMPARE(ribbon.height(), 116); // 2130 - 390 twips
    // With an empty model every set still has exactly its element 0, and only the three background
    // strip sets show it.
    for (int s = 0; s < PieceSetCount; ++s) {
        const auto set = static_cast<S>(s);
        QCOMPARE(ribbon.scene().elementCount(set), 1);
        const bool strip = set == S::Barra2 || set == S::BarraLeft || set == S::BarraRight;
        QCOMPARE(shown(ribbon, set, 0), strip);
    }
    // The strip starts 390 twips above the widget and is 30720 twips (2048 px) wide.
    QCOMPARE(rectOf(ribbon, S::Barra2, 0), QRectF(0, -390, 30720, 2130));
}

void RibbonLayoutTest::tabStripPlacesTabsSideBySide_data()
{
    QTest::addColumn<bool>("skinned");
    QTest::addColumn<QStringList>("captions");
    // Without skins the ends keep their design width of 150, as the skins' 10 px do.
    QTest::newRow("design ends, two tabs") << false << QStringList{"Library", "Registers"};
    QTest::newRow("skinned, three tabs") << true << QStringList{"Library", "A much longer caption", "X"};
}

void RibbonLayoutTest::tabStripPlacesTabsSideBySide()
{
    QFETCH(bool, skinned);
    QFETCH(QStringList, captions);
    KiteRibbon ribbon;
    if (skinned)
        ribbon.setTheme(1);
    for (int i = 0; i < captions.size(); ++i)
        ribbon.AddTab(QString::number(i + 1), captions[i]);
    ribbon.Refresh();

    // Tabs start at 90 twips; each is a 150-wide left end, a middle as wide as its caption and a
    // 150-wide right end, 360 high, with the next tab right behind. A 600-twip caption makes tab 0
    // span 90 to 990, so tab 1 starts at 990.
    double left = 90;
    for (int i = 0; i < captions.size(); ++i) {
        const double w = textWidth(captions[i], CaptionPx);
        QCOMPARE(rectOf(ribbon, S::TabLeft, i), QRectF(left, 0, 150, 360));
        QCOMPARE(rectOf(ribbon, S::TabCenter, i), QRectF(left + 150, 0, w, 360));
        QCOMPARE(rectOf(ribbon, S::TabRight, i), QRectF(left + 150 + w, 0, 150, 360));
        // The caption sits over the tab's middle, 60 twips below the top.
        QCOMPARE(rectOf(ribbon, S::TabCaption, i).topLeft(), QPointF(left + 150, 60));
        QCOMPARE(rectOf(ribbon, S::TabCaption, i).width(), w);
        // The hit area covers the whole tab, both ends included.
        QCOMPARE(rectOf(ribbon, S::TabMouse, i), QRectF(left, 0, 300 + w, 360));
        for (S over : {S::TabLeftOver, S::TabCenterOver, S::TabRightOver}) {
            // Maps each Over set to its plain set, whose rectangle it has to share.
            const S plain = over == S::TabLeftOver ? S::TabLeft : over == S::TabCenterOver ? S::TabCenter : S::TabRight;
            QCOMPARE(rectOf(ribbon, over, i), rectOf(ribbon, plain, i));
            QVERIFY(!shown(ribbon, over, i));
        }
        // Only the first tab has the selected look.
        const bool first = i == 0;
        QCOMPARE(shown(ribbon, S::TabCenter, i), first);
        QCOMPARE(shown(ribbon, S::TabLeft, i), first);
        QCOMPARE(shown(ribbon, S::TabRight, i), first);
        QVERIFY(shown(ribbon, S::TabCaption, i));
        QVERIFY(shown(ribbon, S::TabMouse, i));
        QCOMPARE(ribbon.scene().at(S::TabCaption, i).foreColor,
                 first ? ribbon.currentTabCaptionColor() : ribbon.tabCaptionColor());
        QCOMPARE(ribbon.scene().at(S::TabCaption, i).caption, captions[i]);
        // Within one tab the hit area is in front, then the caption, then the Over skins, then the
        // plain skins.
        QVERIFY(stackedFrontToBack(ribbon, {{S::TabMouse, i},
                                            {S::TabCaption, i},
                                            {S::TabRightOver, i},
                                            {S::TabLeftOver, i},
                                            {S::TabCenterOver, i},
                                            {S::TabRight, i},
                                            {S::TabLeft, i},
                                            {S::TabCenter, i}}));
        // The back piece of each tab lies in front of the front piece of the tab before it, so
        // later tabs stack above earlier ones.
        if (i > 0)
            QVERIFY(stackedFrontToBack(ribbon, {{S::TabCenter, i}, {S::TabMouse, i - 1}}));
        left += 300 + w;
    }
    // The tab hit areas count one per tab, with no extra element.
    QCOMPARE(ribbon.scene().elementCount(S::TabMouse), int(captions.size()));
}

void RibbonLayoutTest::refreshTwiceGivesTheSameLayout()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(12);
    ribbon.setTheme(1);
    ribbon.setImageList(&icons);
    buildMainWindowMenu(ribbon);
    // Tab "2" has no groups, so only tab 1's twelve buttons are laid out.
    ribbon.AddTab(QStringLiteral("2"), QStringLiteral("Second"));
    ribbon.Refresh();
    QStringList first = snapshot(ribbon);
    ribbon.Refresh();
    QStringList second = snapshot(ribbon);
    // The front-to-back order is compared through the order of the lines.
    QCOMPARE(second, first);
    // 12 buttons plus element 0.
    QCOMPARE(ribbon.scene().elementCount(S::ButMouse), 13);
}

namespace {

struct MenuFixture
{
    // setButtonCenter(false) keeps icons aligned to the top, which the button test expects at 510.
    MenuFixture()
    {
        ribbon.setTheme(1);
        ribbon.setImageList(&icons);
        ribbon.setButtonCenter(false);
        buildMainWindowMenu(ribbon);
        ribbon.Refresh();
    }
    const QList<QIcon> icons = plainIcons(12);
    KiteRibbon ribbon;
};

double buttonWidth(const char *caption)
{
    // Example: a caption narrower than the icon gives 45 + 480 + 45 = 570.
    return 45 + std::max(textWidth(QString::fromLatin1(caption), ButtonCaptionPx), IconTwips) + 45;
}

} // namespace

void RibbonLayoutTest::mainWindowMenuGroups()
{
    MenuFixture f;
    const KiteRibbon &r = f.ribbon;
    const struct
    {
        const char *id;
        const char *caption;
        bool dlg;
        int firstButton;
        int lastButton;
    } groups[] = {{"1", "Master", false, 0, 2}, {"2", "Transaction", true, 3, 9}, {"3", "Library Info.", true, 10, 11}};

    QCOMPARE(r.scene().elementCount(S::CatMouse), 3);
    // Groups start at 120 twips; each is a 60-wide left end, a middle and a 75-wide right end. The
    // middle is the wider of the caption plus a 225-wide launcher and the button row, where the
    // row is the sum of button widths with 30-twip gaps; starting at -30 gives n buttons n - 1
    // gaps. Three 570-wide buttons make a row of 1770.
    double left = 120;
    for (int i = 0; i < 3; ++i) {
        const auto &g = groups[i];
        double row = -30;
        for (int b = g.firstButton; b <= g.lastButton; ++b)
            row += buttonWidth(mainWindowButtons()[b].caption) + 30;
        const double caption = textWidth(QString::fromLatin1(g.caption), CaptionPx);
        const double middle = std::max(caption + (g.dlg ? 225 : 0), row);

        // The skins are 1335 high from 360 down, while the hit area is 15 twips taller.
        QCOMPARE(rectOf(r, S::CatLeftOff, i), QRectF(left, 360, 60, 1335));
        QCOMPARE(rectOf(r, S::CatCenterOff, i), QRectF(left + 60, 360, middle, 1335));
        QCOMPARE(rectOf(r, S::CatRightOff, i), QRectF(left + 60 + middle, 360, 75, 1335));
        QCOMPARE(rectOf(r, S::CatMouse, i), QRectF(left, 360, 135 + middle, 1350));
        for (auto [on, off] : {std::pair{S::CatLeftOn, S::CatLeftOff}, std::pair{S::CatCenterOn, S::CatCenterOff},
                               std::pair{S::CatRightOn, S::CatRightOff}}) {
            QCOMPARE(rectOf(r, on, i), rectOf(r, off, i));
            QVERIFY(!shown(r, on, i));
            QVERIFY(shown(r, off, i));
        }
        // A caption narrower than the button row is centred on the middle, left of the launcher.
        const double launcher = g.dlg ? 225 : 0;
        // Only a caption narrower than the middle is centred, in the room left of the launcher: a
        // middle of 1770 with no launcher and a 600-twip caption puts it at left + 60 + 585.
        const double captionLeft = middle > caption + launcher ? left + 60 + (middle - launcher - caption) / 2
                                                               : left + 60;
        QCOMPARE(rectOf(r, S::CatCaption, i).topLeft(), QPointF(captionLeft, 1400));
        QCOMPARE(r.scene().at(S::CatCaption, i).tag, QString::fromLatin1(g.id));
        QCOMPARE(r.scene().at(S::CatCaption, i).caption, QString::fromLatin1(g.caption));

        // The launcher sits in the frame's bottom right corner, top 1425.
        for (S set : {S::CatDlg, S::CatDlgOn, S::CatDlgOver})
            QCOMPARE(rectOf(r, set, i), QRectF(left + 60 + middle - 225 + 15, 1425, 225, 210));
        QCOMPARE(shown(r, S::CatDlg, i), g.dlg);
        QVERIFY(!shown(r, S::CatDlgOn, i));
        QVERIFY(!shown(r, S::CatDlgOver, i));
        left += 135 + middle;
    }
    // The first group's middle starts at 120 + 60.
    QCOMPARE(rectOf(r, S::CatCenterOff, 0).left(), 180.0);
}

void RibbonLayoutTest::mainWindowMenuButtons()
{
    MenuFixture f;
    const KiteRibbon &r = f.ribbon;
    QCOMPARE(r.scene().elementCount(S::ButMouse), 13);
    // Element 0 of the buttons is a placeholder that is never shown; the twelve buttons are
    // elements 1 to 12.
    QVERIFY(!shown(r, S::ButMouse, 0));
    const QString groupOf[] = {"0", "0", "0", "1", "1", "1", "1", "1", "1", "1", "2", "2"};

    // x starts at the first group's middle and jumps to the next group's middle left wherever
    // groupOf changes.
    double x = 180;
    for (int j = 1; j <= 12; ++j) {
        const MenuButton &b = mainWindowButtons()[j - 1];
        const QString caption = QString::fromLatin1(b.caption);
        if (j > 1 && groupOf[j - 1] != groupOf[j - 2])
            x = rectOf(r, S::CatCenterOff, groupOf[j - 1].toInt()).left();
        const double captionWidth = textWidth(caption, ButtonCaptionPx);
        const double content = std::max(captionWidth, IconTwips);

        QCOMPARE(r.scene().at(S::ButMouse, j).tag, QString::fromLatin1(b.id));
        QCOMPARE(r.scene().at(S::ButMouse, j).toolTip, caption);
        // The center skin's tag holds the index of the button's group, as a string.
        QCOMPARE(r.scene().at(S::ButtonCenter, j).tag, groupOf[j - 1]);
        QCOMPARE(rectOf(r, S::ButMouse, j), QRectF(x, 420, 90 + content, 990));
        for (S set : {S::ButtonLeft, S::ButtonLeftOver})
            QCOMPARE(rectOf(r, set, j), QRectF(x, 420, 45, 990));
        for (S set : {S::ButtonCenter, S::ButtonCenterOver})
            QCOMPARE(rectOf(r, set, j), QRectF(x + 45, 420, content, 990));
        for (S set : {S::ButtonRight, S::ButtonRightOver})
            QCOMPARE(rectOf(r, set, j), QRectF(x + 45 + content, 420, 45, 990));
        // Icon 90 below the skin's top, caption under it; the narrower one is centred.
        QCOMPARE(rectOf(r, S::ButtonIcon, j), QRectF(x + 45 + (content - IconTwips) / 2, 510, IconTwips, IconTwips));
        QCOMPARE(rectOf(r, S::ButtonCaption, j).topLeft(), QPointF(x + 45 + (content - captionWidth) / 2, 990));
        QCOMPARE(r.scene().at(S::ButtonCaption, j).caption, caption);

        for (S set : {S::ButtonIcon, S::ButtonCaption, S::ButMouse})
            QVERIFY(shown(r, set, j));
        // At rest no skin or arrow of a button is shown, only its icon, caption and hit area.
        for (S set : {S::ButtonLeft, S::ButtonCenter, S::ButtonRight, S::ButtonLeftOver, S::ButtonCenterOver,
                      S::ButtonRightOver, S::GlipOff, S::GlipOn})
            QVERIFY(!shown(r, set, j));
        x += 90 + content + 30;
    }
}

void RibbonLayoutTest::mainWindowMenuStacking()
{
    MenuFixture f;
    const KiteRibbon &r = f.ribbon;
    for (int j = 1; j <= 12; ++j) {
        QVERIFY(stackedFrontToBack(r, {{S::ButMouse, j},
                                       {S::GlipOn, j},
                                       {S::GlipOff, j},
                                       {S::ButtonCaption, j},
                                       {S::ButtonIcon, j},
                                       {S::ButtonCenterOver, j},
                                       {S::ButtonRightOver, j},
                                       {S::ButtonLeftOver, j},
                                       {S::ButtonCenter, j},
                                       {S::ButtonRight, j},
                                       {S::ButtonLeft, j}}));
        // Every button piece lies in front of every group piece.
        QVERIFY(stackedFrontToBack(r, {{S::ButtonLeft, j}, {S::CatDlgOver, 2}}));
    }
    for (int i = 0; i < 3; ++i) {
        QVERIFY(stackedFrontToBack(r, {{S::CatDlgOver, i},
                                       {S::CatDlgOn, i},
                                       {S::CatDlg, i},
                                       {S::CatMouse, i},
                                       {S::CatCaption, i},
                                       {S::CatRightOn, i},
                                       {S::CatLeftOn, i},
                                       {S::CatCenterOn, i},
                                       {S::CatRightOff, i},
                                       {S::CatLeftOff, i},
                                       {S::CatCenterOff, i}}));
        // Groups lie in front of the first tab's hit area, which lies in front of the background
        // strip.
        QVERIFY(stackedFrontToBack(r, {{S::CatCenterOff, i}, {S::TabMouse, 0}, {S::Barra2, 0}}));
    }
}

void RibbonLayoutTest::groupWidthFollowsCaptionOrButtons_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("dlg");
    QTest::addColumn<int>("buttons");
    QTest::newRow("no buttons") << "Master" << false << 0;
    QTest::newRow("no buttons, launcher") << "Master" << true << 0;
    QTest::newRow("caption wider than buttons") << "A caption far wider than one button" << false << 1;
    QTest::newRow("buttons wider, launcher") << "Tr" << true << 3;
}

void RibbonLayoutTest::groupWidthFollowsCaptionOrButtons()
{
    QFETCH(QString, caption);
    QFETCH(bool, dlg);
    QFETCH(int, buttons);
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(1);
    ribbon.setTheme(2);
    ribbon.setImageList(&icons);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddCat(QStringLiteral("c"), QStringLiteral("1"), caption, dlg);
    for (int b = 0; b < buttons; ++b)
        ribbon.AddButton(QString::number(b), QStringLiteral("c"), QStringLiteral("Go"), 1);
    ribbon.Refresh();

    const double captionWidth = textWidth(caption, CaptionPx);
    // Each "Go" button is counted as 90 + 480 wide, so the caption must be narrower than the icon;
    // with no buttons the row is -30 and the caption side wins.
    const double row = buttons * (90 + IconTwips + 30) - 30; // -30 with no buttons
    const double own = captionWidth + (dlg ? 225 : 0);
    const double middle = std::max(own, row);
    QCOMPARE(rectOf(ribbon, S::CatCenterOff, 0).width(), middle);
    // The caption is centred only when the buttons are wider than caption plus launcher; otherwise
    // it starts at the middle's left, 180.
    QCOMPARE(rectOf(ribbon, S::CatCaption, 0).left(),
             own < row ? 180 + (middle - (dlg ? 225 : 0) - captionWidth) / 2 : 180.0);
    // The same launcher position as middle - 225 + 15.
    QCOMPARE(rectOf(ribbon, S::CatDlg, 0).left(), 180 + middle - 210);
    if (buttons > 0)
        QCOMPARE(rectOf(ribbon, S::ButMouse, 1).left(), 180.0);
}

void RibbonLayoutTest::theLauncherNeverCoversTheCaption_data()
{
    QTest::addColumn<int>("theme");
    QTest::newRow("black") << 0;
    QTest::newRow("blue") << 1;
    QTest::newRow("silver") << 2;
}

void RibbonLayoutTest::theLauncherNeverCoversTheCaption()
{
    QFETCH(int, theme);
    const QList<QIcon> icons = plainIcons(12);
    KiteRibbon ribbon;
    ribbon.setTheme(theme);
    ribbon.setImageList(&icons);
    buildMainWindowMenu(ribbon);
    // A caption a little narrower than its buttons as well: centred on the whole middle, its end
    // would lie under the launcher.
    ribbon.AddCat(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("In."), true);
    ribbon.AddButton(QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("Go"), 1);
    ribbon.Refresh();
    for (int i = 0; i < ribbon.scene().elementCount(S::CatMouse); ++i) {
        if (!shown(ribbon, S::CatDlg, i))
            continue;
        const RibbonPiece &caption = ribbon.scene().at(S::CatCaption, i);
        const RibbonPiece &launcher = ribbon.scene().at(S::CatDlg, i);
        // Compared in whole pixels, as painted: the caption's last pixel must lie left of the
        // launcher's first one.
        QVERIFY2(RibbonScene::pixelRect(caption).right() < RibbonScene::pixelRect(launcher).left(),
                 qPrintable(caption.caption));
        QVERIFY(caption.rect.left() >= rectOf(ribbon, S::CatCenterOff, i).left());
    }
    // The added group comes after the three others, so group 2 is still "Library Info.".
    QCOMPARE(ribbon.scene().at(S::CatCaption, 2).caption, QStringLiteral("Library Info."));
}

void RibbonLayoutTest::iconAndCaptionOfEqualWidthStartTogether()
{
    const QString caption = QStringLiteral("Ledger");
    // textWidth gives pixels times 15, so dividing back gives the caption's pixel width, and the
    // picture gets exactly that width.
    const int width = int(textWidth(caption, ButtonCaptionPx) / 15);
    QPixmap picture(width, 20);
    picture.fill(Qt::darkGreen);
    const QList<QIcon> icons{QIcon(picture)};
    KiteRibbon ribbon;
    // The image size argument makes the icon as wide as the caption, so both are the whole content
    // and start at 180 + 45 = 225.
    ribbon.setImageList(&icons, picture.size());
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddCat(QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("C"), false);
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("c"), caption, 1);
    ribbon.Refresh();
    QCOMPARE(rectOf(ribbon, S::ButtonIcon, 1).left(), 225.0);
    QCOMPARE(rectOf(ribbon, S::ButtonCaption, 1).left(), 225.0);
    QCOMPARE(rectOf(ribbon, S::ButtonCenter, 1).width(), width * 15.0);
}

void RibbonLayoutTest::iconTop_data()
{
    const double c = textHeight(QStringLiteral("Ledger"), ButtonCaptionPx);
    // free is the height left in the 990-twip button once the icon and caption are stacked. If c
    // were 180, free would be 330, a centred icon would sit at 585 and, with the arrow, at 540.
    const double free = 990 - (IconTwips + c);
    QTest::addColumn<bool>("centre");
    QTest::addColumn<bool>("more");
    QTest::addColumn<double>("top");
    QTest::newRow("top aligned") << false << false << 510.0;
    QTest::newRow("top aligned, more") << false << true << 510.0;
    QTest::newRow("centred") << true << false << 420 + free / 2;
    // A quarter of a caption height higher than without the arrow.
    QTest::newRow("centred, more") << true << true << 420 + free / 2 - c / 4;
}

void RibbonLayoutTest::iconTop()
{
    QFETCH(bool, centre);
    QFETCH(bool, more);
    QFETCH(double, top);
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(1);
    ribbon.setTheme(0);
    ribbon.setImageList(&icons);
    ribbon.setButtonCenter(centre);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddCat(QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("C"), false);
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("c"), QStringLiteral("Ledger"), 1, more);
    ribbon.Refresh();
    // In each row the caption sits right under the icon, 480 below its top.
    QCOMPARE(rectOf(ribbon, S::ButtonIcon, 1).top(), top);
    QCOMPARE(rectOf(ribbon, S::ButtonCaption, 1).top(), top + IconTwips);
    QCOMPARE(shown(ribbon, S::GlipOff, 1), more);
    QVERIFY(!shown(ribbon, S::GlipOn, 1));
}

void RibbonLayoutTest::twoLineCaptionPlacesArrowFromFullHeight()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(1);
    ribbon.setTheme(1);
    ribbon.setImageList(&icons);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddCat(QStringLiteral("c"), QStringLiteral("1"), QStringLiteral("C"), false);
    const QString caption = QStringLiteral("Received\r\nRegister");
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("c"), caption, 1, true);
    ribbon.Refresh();

    // The height of both caption lines, which the label rectangle and the arrow position use.
    const double c = textHeight(caption, ButtonCaptionPx);
    QVERIFY(c > textHeight(QStringLiteral("Received"), ButtonCaptionPx));
    const QRectF label = rectOf(ribbon, S::ButtonCaption, 1);
    QCOMPARE(label.height(), c);
    // The label is as wide as its wider line.
    QCOMPARE(label.width(), textWidth(QStringLiteral("Received"), ButtonCaptionPx));
    const QRectF arrow = rectOf(ribbon, S::GlipOff, 1);
    // The 75 x 60 arrow is centred under the caption both across it and down a band as tall as the
    // caption, starting where the caption ends.
    QCOMPARE(arrow, QRectF(label.left() + (label.width() - 75) / 2, label.top() + c + (c - 60) / 2, 75, 60));
    QCOMPARE(rectOf(ribbon, S::GlipOn, 1), arrow);
    QVERIFY(shown(ribbon, S::GlipOff, 1));
}

void RibbonLayoutTest::onlyGroupsOfCurrentTabAreShown_data()
{
    QTest::addColumn<QStringList>("tabs");
    QTest::addColumn<QStringList>("shownGroups");
    QTest::addColumn<QStringList>("shownButtons");
    // Groups: "A" on tab 1 and again on tab 2, "B" on tab 2, "E" on no tab.
    // Buttons: under A, under B, under a group that does not exist.
    QTest::newRow("tab 1") << QStringList{"1", "2"} << QStringList{"First A"} << QStringList{"a"};
    QTest::newRow("tab 2") << QStringList{"2", "1"} << QStringList{"Second A", "B"} << QStringList{"a", "b"};
    QTest::newRow("no tabs") << QStringList{} << QStringList{} << QStringList{};
    QTest::newRow("tab without key") << QStringList{""} << QStringList{} << QStringList{};
}

void RibbonLayoutTest::onlyGroupsOfCurrentTabAreShown()
{
    QFETCH(QStringList, tabs);
    QFETCH(QStringList, shownGroups);
    QFETCH(QStringList, shownButtons);
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(1);
    ribbon.setTheme(1);
    ribbon.setImageList(&icons);
    for (const QString &tab : tabs)
        ribbon.AddTab(tab, QStringLiteral("Tab ") + tab);
    ribbon.AddCat(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("First A"), false);
    ribbon.AddCat(QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("Second A"), false);
    ribbon.AddCat(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("B"), true);
    ribbon.AddCat(QStringLiteral("E"), QString(), QStringLiteral("E"), true);
    ribbon.AddButton(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("a"), 1);
    ribbon.AddButton(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("b"), 1);
    ribbon.AddButton(QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("x"), 1);
    ribbon.Refresh();

    QStringList groups;
    QStringList buttons;
    // Back-to-front order lists the shown groups in layout order.
    for (const RibbonPiece *p : ribbon.scene().piecesBackToFront()) {
        if (p->set == S::CatCaption && p->visible)
            groups << p->caption;
        if (p->set == S::ButMouse && p->visible)
            buttons << p->tag;
    }
    QCOMPARE(groups, shownGroups);
    QCOMPARE(buttons, shownButtons);
    // The group hit areas keep at least one element even when no group is shown, and the buttons
    // count the shown ones plus element 0.
    QCOMPARE(ribbon.scene().elementCount(S::CatMouse), std::max<int>(1, int(shownGroups.size())));
    QCOMPARE(ribbon.scene().elementCount(S::ButMouse), int(shownButtons.size()) + 1);
}

void RibbonLayoutTest::rowWiderThanControlRunsOn()
{
    // Wide rows run past the right edge in one line, with positions far beyond 16 bits.
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(1);
    ribbon.setTheme(1);
    ribbon.setImageList(&icons);
    ribbon.resize(800, ribbon.height());
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    const QString longCaption = QStringLiteral("A group caption long enough to need a lot of room, really");
    // Groups 0 to 29 have no buttons, so each is as wide as its caption plus both ends; group 30
    // gets all 91 buttons.
    for (int i = 0; i < 31; ++i)
        ribbon.AddCat(QString::number(i), QStringLiteral("1"), longCaption, false);
    for (int b = 0; b < 91; ++b)
        ribbon.AddButton(QString::number(b), QStringLiteral("30"), QStringLiteral("Button"), 1);
    ribbon.Refresh();

    const double groupWidth = 135 + textWidth(longCaption, CaptionPx);
    QCOMPARE(rectOf(ribbon, S::CatLeftOff, 30).left(), 120 + 30 * groupWidth);
    // Beyond 32767, the largest signed 16-bit value.
    QVERIFY(rectOf(ribbon, S::CatLeftOff, 30).left() > 32767);
    const double firstButton = 120 + 30 * groupWidth + 60;
    QCOMPARE(rectOf(ribbon, S::ButMouse, 1).left(), firstButton);
    // The 91st button is 90 steps of 600 twips from the first, which also assumes "Button" is
    // narrower than the icon.
    QCOMPARE(rectOf(ribbon, S::ButMouse, 91).left(), firstButton + 90 * (90 + IconTwips + 30));
    // Still on the first row's top, so the row does not wrap.
    QCOMPARE(rectOf(ribbon, S::ButMouse, 91).top(), 420.0);
    // 91 buttons of 600 less the final gap: 54570 twips.
    QCOMPARE(rectOf(ribbon, S::CatCenterOff, 30).width(), 91 * (90 + IconTwips + 30) - 30);
}

QTEST_MAIN(RibbonLayoutTest)
#include "tst_ribbon_layout.moc"

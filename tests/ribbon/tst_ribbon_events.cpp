// The ribbon under the mouse: hover looks, the pressed look, tab selection and the three events.

#include "ribbon/KiteRibbon.h"
#include "tests/ribbon/RibbonFixtures.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace pl::ribbon;
using namespace pl::ribbon::test;
using S = PieceSet;

namespace {

QPoint centreOf(const KiteRibbon &ribbon, S set, int index)
{
    return RibbonScene::pixelRect(ribbon.scene().at(set, index)).center();
}

// Builds the mouse event at the widget-local point, takes its global position from mapToGlobal and
// delivers it with sendEvent, which runs the ribbon's handler before returning, so a test can
// check the scene right after the call.
void send(KiteRibbon &ribbon, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, ribbon.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&ribbon, &event);
}

// A move has no triggering button; held lists the buttons still down, which is how a drag with a
// pressed button is simulated.
void moveTo(KiteRibbon &ribbon, QPoint at, Qt::MouseButtons held = Qt::NoButton)
{
    send(ribbon, QEvent::MouseMove, at, Qt::NoButton, held);
}

void press(KiteRibbon &ribbon, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // The pressed button is also the only one held while the press is handled.
    send(ribbon, QEvent::MouseButtonPress, at, button, button);
}

void release(KiteRibbon &ribbon, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    // After a release no button is held any more, so the held set is empty.
    send(ribbon, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Left button down and up at one point with no move in between, the sequence the ribbon treats as
// a click.
void click(KiteRibbon &ribbon, QPoint at)
{
    press(ribbon, at);
    release(ribbon, at);
}

// Indexes of the elements of a set that are shown.
QList<int> shownOf(const KiteRibbon &ribbon, S set)
{
    // The loop runs up to highestIndex inclusive and starts at 0, so the placeholder element 0 of
    // a set is reported too if it is shown; the result is in ascending index order.
    QList<int> indexes;
    for (int i = 0; i <= ribbon.scene().highestIndex(set); ++i) {
        if (ribbon.scene().at(set, i).visible)
            indexes << i;
    }
    return indexes;
}

// The main window's menu on theme 1 in a 1400 px wide control; with more, two arrow buttons (last
// argument true) join group "3" and become elements 13 and 14, the first with a two-line caption.
struct Menu
{
    explicit Menu(bool more = false)
    {
        ribbon.setTheme(1);
        // icons is declared before ribbon, so it is built first and outlives the ribbon that holds
        // its address.
        ribbon.setImageList(&icons);
        ribbon.resize(1400, ribbon.height());
        buildMainWindowMenu(ribbon);
        if (more) {
            ribbon.AddButton(QStringLiteral("m1"), QStringLiteral("3"), QStringLiteral("More\r\nOne"), 1, true);
            ribbon.AddButton(QStringLiteral("m2"), QStringLiteral("3"), QStringLiteral("More Two"), 2, true);
        }
        // Refresh runs after every Add call, so the scene the tests read covers the whole model.
        ribbon.Refresh();
    }
    const QList<QIcon> icons = plainIcons(12);
    KiteRibbon ribbon;
};

} // namespace

class RibbonEventsTest : public QObject
{
    Q_OBJECT

private slots:
    void currentTabGetsNoHoverLook();
    void buttonLightsItselfAndItsGroup();
    void arrowLookFollowsTheButton();
    void pressedLookLastsWhileAnyButtonIsHeld_data();
    void pressedLookLastsWhileAnyButtonIsHeld();
    void doubleClickIsOneClick();
    void launcherRaisesCatClick();
    void tabClickSelectsTabAndLaysOutItsGroups();
    void buttonShowsItsToolTip();
};

// Three tabs without images: after Refresh tab 0 is current; the other tabs get the over look
// while pointed at, tab 0 never does and keeps its plain selected look.
void RibbonEventsTest::currentTabGetsNoHoverLook()
{
    KiteRibbon ribbon;
    ribbon.setTheme(0);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddTab(QStringLiteral("2"), QStringLiteral("Registers"));
    ribbon.AddTab(QStringLiteral("3"), QStringLiteral("Setup"));
    ribbon.Refresh();

    moveTo(ribbon, centreOf(ribbon, S::TabMouse, 1));
    QCOMPARE(shownOf(ribbon, S::TabCenterOver), QList<int>{1});
    QCOMPARE(shownOf(ribbon, S::TabLeftOver), QList<int>{1});
    QCOMPARE(shownOf(ribbon, S::TabRightOver), QList<int>{1});
    moveTo(ribbon, centreOf(ribbon, S::TabMouse, 2));
    QCOMPARE(shownOf(ribbon, S::TabCenterOver), QList<int>{2});
    moveTo(ribbon, centreOf(ribbon, S::TabMouse, 0));
    QCOMPARE(shownOf(ribbon, S::TabCenterOver), QList<int>{});
    QCOMPARE(shownOf(ribbon, S::TabCenter), QList<int>{0});
}

void RibbonEventsTest::buttonLightsItselfAndItsGroup()
{
    Menu menu;
    KiteRibbon &r = menu.ribbon;
    // Pointing anywhere in a group's frame shows that group's On look.
    moveTo(r, centreOf(r, S::CatMouse, 0));
    QCOMPARE(shownOf(r, S::CatCenterOn), QList<int>{0});

    // "Book Issue" is button 5, in the Transaction group (1), which has a launcher.
    moveTo(r, centreOf(r, S::ButMouse, 5));
    // Hover shows the plain Left, Center and Right skins; the Over skins are the pressed look and
    // stay hidden. The group gets its On look including CatDlgOn, because it has a launcher, while
    // CatDlgOver waits for the pointer to be on the launcher itself.
    for (S set : {S::ButtonLeft, S::ButtonCenter, S::ButtonRight})
        QCOMPARE(shownOf(r, set), QList<int>{5});
    for (S set : {S::CatLeftOn, S::CatCenterOn, S::CatRightOn, S::CatDlgOn})
        QCOMPARE(shownOf(r, set), QList<int>{1});
    QCOMPARE(shownOf(r, S::CatDlgOver), QList<int>{});
    QCOMPARE(shownOf(r, S::ButtonLeftOver), QList<int>{});

    // The pointer leaving the control clears every hover look.
    QEvent leave(QEvent::Leave);
    // Leave has no position, so the ribbon has to drop every hover look without any hit test.
    QApplication::sendEvent(&r, &leave);
    for (S set : {S::ButtonLeft, S::ButtonCenter, S::ButtonRight, S::CatCenterOn, S::CatDlgOn, S::TabCenterOver})
        QCOMPARE(shownOf(r, set), QList<int>{});
    // Lights the button again so the next move starts from a lit button and lit group.
    moveTo(r, centreOf(r, S::ButMouse, 5));

    // Empty space of the same group: the button goes dark, the group stays lit.
    const QRect frame = RibbonScene::pixelRect(r.scene().at(S::CatMouse, 1));
    // One pixel in from the frame's left edge lies left of the first button, which starts 60 twips
    // (4 px) in, so the point is in the group but on no button.
    moveTo(r, QPoint(frame.left() + 1, frame.top() + 10));
    QCOMPARE(shownOf(r, S::ButtonCenter), QList<int>{});
    QCOMPARE(shownOf(r, S::CatCenterOn), QList<int>{1});

    // The background strip clears every look; element 0 never becomes a button.
    moveTo(r, centreOf(r, S::ButMouse, 2));
    // Far right of the 1400 px control and below the tab strip, a point on the background strip
    // outside every group.
    moveTo(r, QPoint(1390, 60));
    for (S set : {S::ButtonCenter, S::ButtonLeft, S::CatCenterOn, S::CatDlgOn, S::TabCenterOver})
        QCOMPARE(shownOf(r, set), QList<int>{});
}

void RibbonEventsTest::arrowLookFollowsTheButton()
{
    Menu menu(true);
    KiteRibbon &r = menu.ribbon;
    // The parentheses keep the comma in the braced list from splitting the macro arguments.
    QCOMPARE(shownOf(r, S::GlipOff), (QList<int>{13, 14}));
    // Only the pointed-at arrow button switches from GlipOff to GlipOn; the other keeps GlipOff.
    moveTo(r, centreOf(r, S::ButMouse, 13));
    QCOMPARE(shownOf(r, S::GlipOn), QList<int>{13});
    moveTo(r, centreOf(r, S::ButMouse, 14));
    QCOMPARE(shownOf(r, S::GlipOn), QList<int>{14});
    // A button without the arrow never shows its highlighted look.
    moveTo(r, centreOf(r, S::ButMouse, 12));
    // Button 12 has no arrow, so no GlipOn is shown while it is pointed at, and both arrow buttons
    // fall back to GlipOff.
    QCOMPARE(shownOf(r, S::GlipOn), QList<int>{});
    QCOMPARE(shownOf(r, S::GlipOff), (QList<int>{13, 14}));
}

// Only a left press released over the same button raises ButtonClick; a right press or a release
// elsewhere raises none.
void RibbonEventsTest::pressedLookLastsWhileAnyButtonIsHeld_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("releaseOnButton");
    QTest::addColumn<int>("clicks");
    QTest::newRow("left, released on it") << Qt::LeftButton << true << 1;
    QTest::newRow("right, released on it") << Qt::RightButton << true << 0;
    QTest::newRow("left, released elsewhere") << Qt::LeftButton << false << 0;
}

void RibbonEventsTest::pressedLookLastsWhileAnyButtonIsHeld()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, releaseOnButton);
    QFETCH(int, clicks);
    Menu menu;
    KiteRibbon &r = menu.ribbon;
    QSignalSpy buttonClicks(&r, &KiteRibbon::ButtonClick);
    // Element 9 is "Ledger", whose tag is "8", since button elements start at 1.
    const QPoint ledger = centreOf(r, S::ButMouse, 9);

    moveTo(r, ledger);
    // A press on a button shows its Over skins, the pressed look, on top of the plain skins.
    press(r, ledger, button);
    for (S set : {S::ButtonLeftOver, S::ButtonCenterOver, S::ButtonRightOver})
        QCOMPARE(shownOf(r, set), QList<int>{9});
    // Moves while held go to the pressed button, wherever the pointer is.
    const QPoint elsewhere = centreOf(r, S::ButMouse, 2);
    // With the button held the ribbon keeps button 9 captured, so the move over button 2 lights
    // neither of button 2's looks and leaves button 9 both lit and pressed.
    moveTo(r, elsewhere, button);
    QCOMPARE(shownOf(r, S::ButtonCenter), QList<int>{9});
    QCOMPARE(shownOf(r, S::ButtonCenterOver), QList<int>{9});

    // The release ends the pressed look wherever it happens.
    release(r, releaseOnButton ? ledger : elsewhere, button);
    QCOMPARE(shownOf(r, S::ButtonCenterOver), QList<int>{});
    QCOMPARE(buttonClicks.size(), clicks);
    if (clicks)
        QCOMPARE(buttonClicks.at(0), (QList<QVariant>{"8", "Ledger"}));
}

// A click, then a double-click event and its release: the double-click shows the pressed look
// again, but only the first release raises ButtonClick.
void RibbonEventsTest::doubleClickIsOneClick()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(1);
    ribbon.setTheme(2);
    ribbon.setImageList(&icons);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Master"), false);
    ribbon.AddButton(QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("Received\r\nRegister"), 1);
    ribbon.Refresh();
    QSignalSpy clicks(&ribbon, &KiteRibbon::ButtonClick);
    const QPoint at = centreOf(ribbon, S::ButMouse, 1);

    click(ribbon, at);
    send(ribbon, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(shownOf(ribbon, S::ButtonCenterOver), QList<int>{1});
    release(ribbon, at);
    QCOMPARE(clicks.size(), 1);
    // The caption as given, line break included.
    QCOMPARE(clicks.at(0), (QList<QVariant>{"7", "Received\r\nRegister"}));
}

// Group 1, "Transaction" with key "2", is the first group with a launcher.
void RibbonEventsTest::launcherRaisesCatClick()
{
    Menu menu;
    KiteRibbon &r = menu.ribbon;
    QSignalSpy catClicks(&r, &KiteRibbon::CatClick);
    const QPoint launcher = centreOf(r, S::CatDlg, 1);

    // The first move lights the group and the launcher's On look; only a second move at the same
    // spot finds that On look under the pointer and shows CatDlgOver.
    moveTo(r, launcher);
    QCOMPARE(shownOf(r, S::CatDlgOn), QList<int>{1});
    QCOMPARE(shownOf(r, S::CatDlgOver), QList<int>{});
    // Now the launcher's highlighted look lies under the pointer: it is pointed at.
    moveTo(r, launcher);
    QCOMPARE(shownOf(r, S::CatDlgOver), QList<int>{1});

    click(r, launcher);
    QCOMPARE(catClicks.size(), 1);
    // CatClick carries the group's key and caption.
    QCOMPARE(catClicks.at(0), (QList<QVariant>{"2", "Transaction"}));

    const QRect frame = RibbonScene::pixelRect(r.scene().at(S::CatMouse, 1));
    // On the frame but off the launcher, CatDlgOver goes while CatDlgOn stays, because the pointer
    // is still in a group with a launcher.
    moveTo(r, QPoint(frame.left() + 1, frame.top() + 10));
    QCOMPARE(shownOf(r, S::CatDlgOver), QList<int>{});
    QCOMPARE(shownOf(r, S::CatDlgOn), QList<int>{1});

    // The group without a launcher raises nothing.
    click(r, QPoint(RibbonScene::pixelRect(r.scene().at(S::CatMouse, 0)).right() - 3, 100));
    QCOMPARE(catClicks.size(), 1);
}

// Clicking tab "2" makes it current, repaints the tab captions and lays out only that tab's group
// and buttons, whose elements start again at index 1.
void RibbonEventsTest::tabClickSelectsTabAndLaysOutItsGroups()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(2);
    ribbon.setTheme(0);
    ribbon.setImageList(&icons);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddTab(QStringLiteral("2"), QStringLiteral("Issue\r\nRegister"));
    ribbon.AddCat(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("Master"), false);
    ribbon.AddCat(QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("Reports"), true);
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("a"), QStringLiteral("New Book Entry"), 1);
    ribbon.AddButton(QStringLiteral("1"), QStringLiteral("b"), QStringLiteral("Ledger"), 2);
    ribbon.AddButton(QStringLiteral("2"), QStringLiteral("b"), QStringLiteral("Pending Book"), 2);
    ribbon.Refresh();
    QSignalSpy tabClicks(&ribbon, &KiteRibbon::TabClick);

    const QPoint second = centreOf(ribbon, S::TabMouse, 1);
    moveTo(ribbon, second);
    QCOMPARE(shownOf(ribbon, S::TabCenterOver), QList<int>{1});
    click(ribbon, second);

    QCOMPARE(ribbon.currentTab(), QStringLiteral("2"));
    // The over look goes as soon as the tab becomes current.
    QCOMPARE(shownOf(ribbon, S::TabCenterOver), QList<int>{});
    for (S set : {S::TabLeft, S::TabCenter, S::TabRight})
        QCOMPARE(shownOf(ribbon, set), QList<int>{1});
    QCOMPARE(ribbon.scene().at(S::TabCaption, 0).foreColor, ribbon.tabCaptionColor());
    QCOMPARE(ribbon.scene().at(S::TabCaption, 1).foreColor, ribbon.currentTabCaptionColor());
    QCOMPARE(ribbon.scene().at(S::CatCaption, 0).caption, QStringLiteral("Reports"));
    QCOMPARE(shownOf(ribbon, S::ButMouse), (QList<int>{1, 2}));
    QCOMPARE(ribbon.scene().at(S::ButMouse, 1).tag, QStringLiteral("1"));
    QCOMPARE(tabClicks.size(), 1);
    // TabClick gives the caption with its line break turned into a space, unlike ButtonClick,
    // which gives it as written.
    QCOMPARE(tabClicks.at(0), (QList<QVariant>{"2", "Issue Register"}));

    // Clicking the current tab again lays it out again and raises the event again.
    moveTo(ribbon, centreOf(ribbon, S::ButMouse, 2));
    click(ribbon, second);
    QCOMPARE(tabClicks.size(), 2);
    QCOMPARE(tabClicks.at(1), tabClicks.at(0));
    QCOMPARE(shownOf(ribbon, S::ButtonCenter), QList<int>{});
    QCOMPARE(shownOf(ribbon, S::ButMouse), (QList<int>{1, 2}));
}

// The control is shown and exposed so that QToolTip can put up its window.
void RibbonEventsTest::buttonShowsItsToolTip()
{
    KiteRibbon ribbon;
    const QList<QIcon> icons = plainIcons(1);
    ribbon.setTheme(1);
    ribbon.setImageList(&icons);
    ribbon.AddTab(QStringLiteral("1"), QStringLiteral("Library"));
    ribbon.AddCat(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Master"), false);
    ribbon.AddButton(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("Book\r\nIssue"), 1);
    ribbon.Refresh();
    ribbon.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ribbon));

    const QPoint at = centreOf(ribbon, S::ButMouse, 1);
    QHelpEvent help(QEvent::ToolTip, at, ribbon.mapToGlobal(at));
    QApplication::sendEvent(&ribbon, &help);
    // QTRY_COMPARE polls until the tool tip appears; its text joins the caption's two lines with a
    // space.
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("Book Issue"));
}

// QTEST_MAIN supplies the QApplication; the moc include is needed because the Q_OBJECT test class
// lives in this .cpp.
QTEST_MAIN(RibbonEventsTest)
#include "tst_ribbon_events.moc"

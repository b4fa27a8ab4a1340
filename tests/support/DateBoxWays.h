#pragma once
// The ways the focus arrives in a date box, as a librarian brings it there: the window opening with the
// focus in it, Tab from the control before, Shift+Tab from the one after, Enter in the field before it,
// a click on the day, month or year, the window putting the focus there, a message box closing over the
// box (after a click on its month), a click on the year once a message box has closed over the box, and a
// click on the month while another window is in front, which brings the box's window back.
// And the keys and wheel turns that step the date it holds.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <vector>

namespace pltest {

enum class WayIn {
    AsOpened,
    Tab,
    ShiftTab,
    Enter,
    ClickDay,
    ClickMonth,
    ClickYear,
    SetByWindow,
    MessageClosed,
    ClickAfterMessage,
    ClickFromAnotherWindow
};

// The ways into any date box from another control of its window. The window's opening and Enter reach
// only some boxes.
inline const std::vector<WayIn> &allWaysIn()
{
    static const std::vector<WayIn> ways{WayIn::Tab,           WayIn::ShiftTab,          WayIn::ClickDay,
                                         WayIn::ClickMonth,    WayIn::ClickYear,         WayIn::SetByWindow,
                                         WayIn::MessageClosed, WayIn::ClickAfterMessage, WayIn::ClickFromAnotherWindow};
    return ways;
}

inline const char *wayName(WayIn way)
{
    switch (way) {
    case WayIn::AsOpened:
        return "as the window opens";
    case WayIn::Enter:
        return "Enter";
    case WayIn::MessageClosed:
        return "a message box closing";
    case WayIn::ClickFromAnotherWindow:
        return "click on the month from another window";
    case WayIn::Tab:
        return "Tab";
    case WayIn::ShiftTab:
        return "Shift+Tab";
    case WayIn::ClickDay:
        return "click on the day";
    case WayIn::ClickMonth:
        return "click on the month";
    case WayIn::ClickYear:
        return "click on the year";
    case WayIn::SetByWindow:
        return "set by the window";
    case WayIn::ClickAfterMessage:
        return "click after a message";
    }
    return "";
}

// The window the box is a control of: the widget of a window inside the main window, or a top-level one.
inline QWidget *formOf(QWidget *box)
{
    QWidget *form = box;
    while (form->parentWidget() && !form->isWindow() && !form->parentWidget()->inherits("QMdiSubWindow"))
        form = form->parentWidget();
    return form;
}

// The nearest control of the same window before (or after) the box where Tab stops.
inline QWidget *tabNeighbour(QWidget *box, bool forward)
{
    const QWidget *form = formOf(box);
    QWidget *w = box;
    for (int i = 0; i < 1000; ++i) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == box)
            return nullptr;
        if (box->isAncestorOf(w) || w->focusProxy() || !form->isAncestorOf(w))
            continue;
        if (w->window() == box->window() && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus)
            return w;
    }
    return nullptr;
}

// A point inside the date text at the given character.
inline QPoint textPoint(QLineEdit *edit, int position)
{
    const int kept = edit->cursorPosition();
    edit->setCursorPosition(position);
    const QPoint point = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    edit->setCursorPosition(kept);
    return point;
}

// A message box over the window, closed again: the focus goes back where it was.
inline void showAndCloseMessage(QWidget *window)
{
    QDialog message(window);
    message.show();
    QVERIFY(QTest::qWaitForWindowActive(&message));
    // The widgets learn of it after the platform window: until then the focus has not moved.
    QTRY_COMPARE(QApplication::activeWindow(), &message);
    message.close();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

// Brings the focus into the box from another control of its window; Enter is pressed in enteredFrom. As the
// window opens, the box must hold the focus already.
inline void arriveIn(QWidget *box, WayIn way, QWidget *enteredFrom = nullptr)
{
    QWidget *window = box->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    if (way == WayIn::AsOpened) {
        QVERIFY2(box->hasFocus(), "the window opened with the focus elsewhere");
        return;
    }
    QWidget *before = way == WayIn::Enter ? enteredFrom : tabNeighbour(box, false);
    QWidget *after = tabNeighbour(box, true);
    QWidget *away = way == WayIn::ShiftTab ? after : before;
    QVERIFY2(away, "no control to come from");
    away->setFocus();
    QApplication::processEvents();
    QVERIFY(!box->hasFocus());
    switch (way) {
    case WayIn::AsOpened:
        break;
    case WayIn::Enter:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        break;
    case WayIn::Tab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        break;
    case WayIn::ShiftTab:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case WayIn::ClickDay:
        QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(edit, 1));
        break;
    case WayIn::ClickMonth:
        QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(edit, 4));
        break;
    case WayIn::ClickYear:
        QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(edit, 8));
        break;
    case WayIn::SetByWindow:
        box->setFocus();
        break;
    case WayIn::MessageClosed:
        QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(edit, 4));
        QApplication::processEvents();
        showAndCloseMessage(window);
        break;
    case WayIn::ClickAfterMessage:
        box->setFocus();
        QApplication::processEvents();
        showAndCloseMessage(window);
        QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(edit, 8));
        break;
    case WayIn::ClickFromAnotherWindow: {
        box->setFocus();
        QApplication::processEvents();
        QWidget other;
        other.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        // The click reaches the box before its window is in front again, as under a window manager.
        QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(edit, 4));
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        break;
    }
    }
    QApplication::processEvents();
    QVERIFY2(box->hasFocus(), qPrintable(QStringLiteral("%1 from %2")
                                             .arg(QString::fromLatin1(pltest::wayName(way)),
                                                  QString::fromLatin1(away->metaObject()->className()))));
}

// The part of the date the steps change once the focus arrived this way.
enum class DatePart { Day, Month, Year };

inline DatePart partSteppedAfter(WayIn way)
{
    if (way == WayIn::ClickMonth || way == WayIn::ClickFromAnotherWindow)
        return DatePart::Month;
    if (way == WayIn::ClickYear || way == WayIn::ClickAfterMessage)
        return DatePart::Year;
    return DatePart::Day;
}

// A click marks the part clicked; the focus arriving any other way marks the whole date.
inline bool marksPartAfter(WayIn way)
{
    return way == WayIn::ClickDay || way == WayIn::ClickMonth || way == WayIn::ClickYear
           || way == WayIn::ClickAfterMessage || way == WayIn::ClickFromAnotherWindow;
}

// The text a box marks, of its date shown as "dd-MM-yyyy".
inline QString markedText(const QString &shown, WayIn way)
{
    if (!marksPartAfter(way))
        return shown;
    const DatePart part = partSteppedAfter(way);
    return part == DatePart::Day ? shown.left(2) : part == DatePart::Month ? shown.mid(3, 2) : shown.mid(6);
}

// The keys and wheel turns that step a date box.
enum class Step { Up, Down, PageUp, PageDown, WheelUp, WheelDown };

inline const std::vector<Step> &allSteps()
{
    static const std::vector<Step> steps{Step::Up,       Step::Down,    Step::PageUp,
                                         Step::PageDown, Step::WheelUp, Step::WheelDown};
    return steps;
}

inline const char *stepName(Step step)
{
    switch (step) {
    case Step::Up:
        return "Up";
    case Step::Down:
        return "Down";
    case Step::PageUp:
        return "PageUp";
    case Step::PageDown:
        return "PageDown";
    case Step::WheelUp:
        return "wheel up";
    case Step::WheelDown:
        return "wheel down";
    }
    return "";
}

// Notches of the mouse wheel over the box's text. A wheel turned over the text reaches the box, which
// steps; an event made here is not passed on from the text, so it goes to the box itself.
inline void turnWheel(QWidget *box, int notches)
{
    auto *edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    const QPointF at = edit->mapTo(box, edit->rect().center());
    QWheelEvent turn(at, box->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &turn);
}

// Steps the box that has the focus.
inline void stepBox(QWidget *box, Step step)
{
    QVERIFY(box->hasFocus());
    switch (step) {
    case Step::Up:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        break;
    case Step::Down:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        break;
    case Step::PageUp:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        break;
    case Step::PageDown:
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        break;
    case Step::WheelUp:
        turnWheel(box, 1);
        break;
    case Step::WheelDown:
        turnWheel(box, -1);
        break;
    }
    QApplication::processEvents();
}

// Steps the box that has the focus when the keys name a step ("Down", "wheel up"), else types them.
inline void typeOrStep(QWidget *box, const QString &keys)
{
    for (const Step step : allSteps()) {
        if (keys == QLatin1String(stepName(step))) {
            stepBox(box, step);
            return;
        }
    }
    QTest::keyClicks(QApplication::focusWidget(), keys);
}

} // namespace pltest

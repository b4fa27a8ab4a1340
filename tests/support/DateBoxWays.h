#pragma once
// The ways the focus arrives in a date box, as a librarian brings it there: Tab from the control before,
// Shift+Tab from the one after, a click on the day, month or year, the window putting the focus there, and
// a click on the year once a message box has closed over the box.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <vector>

namespace pltest {

enum class WayIn { Tab, ShiftTab, ClickDay, ClickMonth, ClickYear, SetByWindow, ClickAfterMessage };

inline const std::vector<WayIn> &allWaysIn()
{
    static const std::vector<WayIn> ways{WayIn::Tab,
                                         WayIn::ShiftTab,
                                         WayIn::ClickDay,
                                         WayIn::ClickMonth,
                                         WayIn::ClickYear,
                                         WayIn::SetByWindow,
                                         WayIn::ClickAfterMessage};
    return ways;
}

inline const char *wayName(WayIn way)
{
    switch (way) {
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

// Brings the focus into the box from another control of its window.
inline void arriveIn(QWidget *box, WayIn way)
{
    QWidget *window = box->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *edit = box->findChild<QLineEdit *>();
    QVERIFY(edit);
    QWidget *before = tabNeighbour(box, false);
    QWidget *after = tabNeighbour(box, true);
    QWidget *away = way == WayIn::ShiftTab ? after : before;
    QVERIFY2(away, "no control to come from");
    away->setFocus();
    QApplication::processEvents();
    QVERIFY(!box->hasFocus());
    switch (way) {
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
    case WayIn::ClickAfterMessage: {
        box->setFocus();
        QApplication::processEvents();
        QDialog message(window);
        message.show();
        QVERIFY(QTest::qWaitForWindowActive(&message));
        message.close();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::mouseClick(edit, Qt::LeftButton, {}, textPoint(edit, 8));
        break;
    }
    }
    QApplication::processEvents();
    QVERIFY2(box->hasFocus(), qPrintable(QStringLiteral("%1 from %2")
                                             .arg(QString::fromLatin1(pltest::wayName(way)),
                                                  QString::fromLatin1(away->metaObject()->className()))));
}

} // namespace pltest

#pragma once
// Keys pressed in a window's controls the way a user would: the control takes the focus first.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace pltest {

inline void focus(QWidget *field)
{
    field->setFocus();
    QApplication::processEvents();
}

inline void pressEnter(QWidget *field)
{
    focus(field);
    QTest::keyClick(field, Qt::Key_Return);
}

// A key pressed at the keyboard: it goes to the control that has the focus, or to the active window when
// no control has it.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QVERIFY2(target, "no window takes the key");
    QTest::keyClick(target, key, modifiers);
}

// Text typed into a box as a user types it: the box takes the focus and the text replaces what it held.
inline void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

inline void typeAndEnter(QLineEdit *box, const QString &text)
{
    typeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace pltest

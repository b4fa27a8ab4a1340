#pragma once
// Keys pressed in a window's controls the way a user would: the control takes the focus first.

#include <QApplication>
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

} // namespace pltest

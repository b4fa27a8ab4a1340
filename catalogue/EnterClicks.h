#pragma once
// Enter on a focused button presses it, as Space does: the Enter walk of the member windows ends on
// their Save button, and the next Enter saves.

#include <QKeyEvent>
#include <QPushButton>

namespace pagelark {

inline bool enterClicksButton(const QKeyEvent *event, QWidget *focus)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    auto *button = qobject_cast<QPushButton *>(focus);
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

} // namespace pagelark

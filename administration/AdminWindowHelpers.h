#pragma once
// What the company details, users and positions windows share.

#include "platform/data/RuntimeError.h"
#include "platform/widgets/Prompts.h"

#include <QString>
#include <utility>

class QIcon;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace pagelark {

// Puts a stored text into a box whole: a box that limits typing to fewer characters widens its limit
// for this text rather than cut it, so saving never shortens what was stored.
void showWhole(QLineEdit *box, const QString &text, int typingLimit);

// A refusal or confirmation: information icon, empty title; the focus goes to the field when one is given.
void tell(QWidget *window, const QString &text, QWidget *focus = nullptr);

// Runs a handler; a run-time error it raises is shown as "Error n" CR " description" with the
// information icon and an empty title, and the handler's later steps do not run.
template<typename Action>
bool trapped(QWidget *window, Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const pl::RuntimeError &error) {
        pl::showMessage(window, error.messageText(), pl::MessageIcon::Information, QString());
        return false;
    }
}

// The key kept in a list row's hidden first column.
qint64 rowKey(const QTreeWidget *list);

// A small eye for the buttons that show or mask a typed password.
QIcon eyeIcon();

} // namespace pagelark

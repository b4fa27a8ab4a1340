#pragma once
// The one way windows tell the user something: a message box with a blank title unless given one.

#include "platform/widgets/Prompts.h"

#include <QString>
#include <optional>

class QWidget;

namespace pagelark {

// A refusal or confirmation: information icon, blank title; the focus goes to the field when one is given.
void tell(QWidget *window, const QString &text, QWidget *focus = nullptr);
// The same with its own icon and title (std::nullopt: the program's title).
void tell(QWidget *window, const QString &text, pl::MessageIcon icon, std::optional<QString> title = QString());

} // namespace pagelark

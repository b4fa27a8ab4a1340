#pragma once
// The one way windows tell the user something: a message box with a blank title unless given one.

#include "core/rules/records/Refusal.h"
#include "platform/widgets/Prompts.h"

#include <QString>
#include <optional>

class QWidget;

namespace pagelark {

// A refusal or confirmation: information icon, blank title. When a box is given, the focus goes back to it with
// its whole text marked, so the first key typed replaces what was refused instead of joining it.
void tell(QWidget *window, const QString &text, QWidget *focus = nullptr);
// The same with its own icon and title (std::nullopt: the program's title).
void tell(QWidget *window, const QString &text, pl::MessageIcon icon, std::optional<QString> title = QString());

// A refusal of the rules with its own icon, a blank title unless given one; the focus goes back to the box,
// its text marked, when one is given.
void tell(QWidget *window, const Refusal<> &refusal, QWidget *focus = nullptr,
          std::optional<QString> title = QString());
template<typename Field>
void tell(QWidget *window, const Refusal<Field> &refusal, QWidget *focus = nullptr,
          std::optional<QString> title = QString())
{
    tell(window, refusal.about(ValueField::Value), focus, std::move(title));
}

} // namespace pagelark

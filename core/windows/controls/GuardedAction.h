#pragma once
// Event handlers run guarded: a run-time error raised inside one is shown in a message box and the
// window stays as the handler left it, instead of the error reaching the event loop.

#include "platform/errors/RuntimeError.h"
#include "platform/widgets/Prompts.h"

#include <optional>
#include <utility>

class QWidget;

namespace pagelark {

// How a trapped error is shown. The default is the usual box: "Error 9" CR " Subscript out of range",
// OK only, no icon, the program's title. A data file held by another program, or moved or replaced while open,
// is told in plain words instead, the same for every window.
struct ErrorMessage
{
    using Text = QString (*)(const pl::RuntimeError &);

    static QString standardText(const pl::RuntimeError &error) { return error.messageText(); }
    // "Error 9" CR "Subscript out of range": the sign-in and the folder walk leave out the blank.
    static QString textWithoutBlank(const pl::RuntimeError &error);

    ErrorMessage() = default;
    ErrorMessage(Text text, pl::MessageIcon icon, std::optional<QString> title = std::nullopt)
        : text(text), icon(icon), title(std::move(title))
    {
    }

    Text text = &standardText;
    pl::MessageIcon icon = pl::MessageIcon::None;
    // No value: the program's title.
    std::optional<QString> title;

    // The standard text with the information icon and an empty title.
    static ErrorMessage information() { return {&standardText, pl::MessageIcon::Information, QString()}; }

    void show(QWidget *parent, const pl::RuntimeError &error) const;
};

// Runs the action; a run-time error it raises is shown over the window. True when no error was raised.
template<typename Action>
bool guarded(QWidget *window, Action &&action, const ErrorMessage &message = {})
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const pl::RuntimeError &error) {
        message.show(window, error);
        return false;
    }
}

// Runs a step whose failure is of no consequence (a default that stays empty): true when it raised no error.
template<typename Action>
bool attempted(Action &&action)
{
    try {
        std::forward<Action>(action)();
        return true;
    } catch (const pl::RuntimeError &) {
        return false;
    }
}

} // namespace pagelark

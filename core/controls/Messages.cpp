/*
 * Both overloads end in pl::showMessage; the short form fixes the information icon and a blank
 * title, then moves the focus.
 */
#include "core/controls/Messages.h"

#include <QWidget>

namespace pagelark {

void tell(QWidget *window, const QString &text, QWidget *focus)
{
    // The focus moves only after the message call has returned.
    tell(window, text, pl::MessageIcon::Information);
    if (focus)
        focus->setFocus();
}

void tell(QWidget *window, const QString &text, pl::MessageIcon icon, std::optional<QString> title)
{
    pl::showMessage(window, text, icon, std::move(title));
}

} // namespace pagelark

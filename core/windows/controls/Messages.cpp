#include "core/windows/controls/Messages.h"

#include <QWidget>

namespace pagelark {

namespace {

pl::MessageIcon messageIcon(RefusalIcon icon)
{
    return icon == RefusalIcon::Critical ? pl::MessageIcon::Critical : pl::MessageIcon::Information;
}

} // namespace

void tell(QWidget *window, const QString &text, QWidget *focus)
{
    tell(window, text, pl::MessageIcon::Information);
    if (focus)
        focus->setFocus();
}

void tell(QWidget *window, const QString &text, pl::MessageIcon icon, std::optional<QString> title)
{
    pl::showMessage(window, text, icon, std::move(title));
}

void tell(QWidget *window, const Refusal<> &refusal, QWidget *focus, std::optional<QString> title)
{
    tell(window, refusal.text, messageIcon(refusal.icon), std::move(title));
    if (focus)
        focus->setFocus();
}

} // namespace pagelark

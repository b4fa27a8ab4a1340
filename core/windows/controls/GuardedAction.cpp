#include "core/windows/controls/GuardedAction.h"

namespace pagelark {

QString ErrorMessage::textWithoutBlank(const pl::RuntimeError &error)
{
    return QStringLiteral("Error %1\r%2").arg(QString::number(error.number()), error.description());
}

void ErrorMessage::show(QWidget *parent, const pl::RuntimeError &error) const
{
    pl::showMessage(parent, text(error), icon, title);
}

} // namespace pagelark

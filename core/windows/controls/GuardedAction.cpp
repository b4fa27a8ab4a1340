#include "core/windows/controls/GuardedAction.h"

#include "core/windows/controls/Messages.h"
#include "platform/data/DataFileTrouble.h"

namespace pagelark {

QString ErrorMessage::textWithoutBlank(const pl::RuntimeError &error)
{
    return QStringLiteral("Error %1\r%2").arg(QString::number(error.number()), error.description());
}

void ErrorMessage::show(QWidget *parent, const pl::RuntimeError &error) const
{
    // A file another program holds, or one moved away, is told alike by every window, whatever its own words.
    if (const std::optional<QString> trouble = pl::dataFileTroubleText(error, QStringLiteral("nothing was saved"))) {
        tell(parent, *trouble);
        return;
    }
    pl::showMessage(parent, text(error), icon, title);
}

} // namespace pagelark

/*
 * Opens an exported workbook through the desktop shell and, only when that fails, shows where it
 * was saved.
 */
#include "catalogue/windows/ExportedFile.h"

#include "platform/widgets/Prompts.h"

namespace pagelark {

void showExportedFile(QWidget *window, const QString &path, const QString &listName)
{
    if (!pl::Prompts::instance().openWithShell(path))
        pl::showMessage(window, QStringLiteral("The %1 has been saved as\r%2").arg(listName, path),
                        pl::MessageIcon::Information, QString());
}

} // namespace pagelark

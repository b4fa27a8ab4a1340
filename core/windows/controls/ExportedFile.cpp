/*
 * Shows a finished export, telling its path only when the file cannot be opened.
 */
#include "core/windows/controls/ExportedFile.h"

#include "core/windows/controls/Messages.h"
#include "platform/widgets/Prompts.h"

namespace pagelark {

void showExportedFile(QWidget *window, const QString &path, const QString &listName)
{
    // The path is told only when the shell fails to open the file.
    if (!pl::Prompts::instance().openWithShell(path))
        tell(window, QStringLiteral("The %1 has been saved as\r%2").arg(listName, path));
}

} // namespace pagelark

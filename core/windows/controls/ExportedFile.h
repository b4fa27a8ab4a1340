#pragma once
// What the user sees after a list or a report was saved to a file for another program.

#include <QString>

class QWidget;

namespace pagelark {

// Opens the saved file with the desktop's program for it; where none opens it, says where the file
// was saved ("The book list has been saved as" and the path), so the export is never lost.
void showExportedFile(QWidget *window, const QString &path, const QString &listName);

} // namespace pagelark

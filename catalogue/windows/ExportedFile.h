#pragma once
// What the user sees after a list was exported to a workbook.

#include <QString>

class QWidget;

namespace pagelark {

// Opens the saved workbook with the desktop's spreadsheet program; where none opens it, says where
// the file was saved ("The book list has been saved as" and the path), so the export is never lost.
void showExportedFile(QWidget *window, const QString &path, const QString &listName);

} // namespace pagelark

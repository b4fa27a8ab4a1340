#pragma once
// Runs a spreadsheet import off the window's thread, with a progress bar and a Cancel button, so a
// long import never freezes the program.

#include "platform/data/Database.h"

#include <functional>
#include <optional>

class QWidget;

namespace pagelark {

// The work gets a connection of its own to the open company's file and a progress function to call
// with the share done (0 to 100); that function returns false once Cancel was pressed, and the work
// then stops, adding nothing.
using ImportWork = std::function<void(pl::Database &companyDb, const std::function<bool(int percent)> &progress)>;

// Runs work off the window's thread under a progress bar with the label and a Cancel button; the
// work calls progress with the share done and stops when it returns false (by throwing
// pl::sheets::SheetReadCancelled). Returns true when the work ran to its end, false when cancelled;
// a run-time error of the work is raised again here.
bool runWithProgress(QWidget *window, const QString &label,
                     const std::function<void(const std::function<bool(int percent)> &progress)> &work);

// Shows the progress over the window (no other window takes input meanwhile) and returns once the
// work has ended: true when it ran to its end, false when it was cancelled. A run-time error of the
// work is raised again here, on the window's thread.
bool runImport(QWidget *window, const ImportWork &work);

// The file choice's count of the rows of the workbook's used range, off the window's thread like an
// import; nothing when the workbook cannot be read or the count was cancelled (no message either way).
std::optional<int> countSheetRows(QWidget *window, const QString &path);

} // namespace pagelark

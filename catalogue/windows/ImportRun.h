#pragma once
// Runs a spreadsheet import off the window's thread, with a progress bar and a Cancel button, so a
// long import never freezes the program.

#include "platform/data/Database.h"

#include <functional>

class QWidget;

namespace pagelark {

// The work gets a connection of its own to the open company's file and a progress function to call
// with the share done (0 to 100); that function returns false once Cancel was pressed, and the work
// then stops, adding nothing.
using ImportWork = std::function<void(pl::Database &companyDb, const std::function<bool(int percent)> &progress)>;

// Shows the progress over the window (no other window takes input meanwhile) and returns once the
// work has ended: true when it ran to its end, false when it was cancelled. A run-time error of the
// work is raised again here, on the window's thread.
bool runImport(QWidget *window, const ImportWork &work);

} // namespace pagelark

#pragma once
// Runs a long piece of work off the window's thread under a progress bar with a Cancel button, so the
// program never freezes while it runs.

#include <QString>
#include <functional>

class QWidget;

namespace pagelark {

// Called by the work now and then with the share done (0 to 100); returns false once Cancel was pressed.
using ProgressReport = std::function<bool(int percent)>;

// Runs work off the window's thread under a progress bar with the label and a Cancel button, and returns
// once it has ended (no other window takes input meanwhile). The work returns true when it ran to its end
// and false when it stopped because its progress report said to; that is returned here. A run-time error
// of the work is raised again here, on the window's thread.
bool runWithProgress(QWidget *window, const QString &label, const std::function<bool(const ProgressReport &)> &work);

} // namespace pagelark

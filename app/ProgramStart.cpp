#include "app/ProgramStart.h"

#include "app/Windows.h"
#include "core/windows/controls/AltChordGuard.h"
#include "core/windows/controls/BusyWaitCursor.h"
#include "core/windows/controls/FocusFrameStyle.h"
#include "core/windows/shell/Startup.h"
#include "platform/report/ReportAllocator.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>

namespace pagelark {

void prepareProcess()
{
    // Long reports allocate and free large buffers per page; keep them in the process.
    pl::tuneAllocatorForReports();
    // The splash's data file costs a key derivation: it runs on a thread while the window system is set up.
    startOpeningSplashDataFile();
}

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Pagelark"));
    QApplication::setOrganizationName(QStringLiteral("Pagelark"));
    pl::substituteWindowsFonts();
    useFocusFrameStyle();
    AltChordGuard::install();
    showWaitCursorWhileBusy();
    registerProgramWindows();
}

} // namespace pagelark

// The program's own start, as its main() makes it, ended once the first window has been painted.
#include "app/Windows.h"
#include "bench/core/FirstPaint.h"
#include "core/shell/Startup.h"
#include "platform/report/ReportAllocator.h"
#include "platform/widgets/Fonts.h"

int main(int argc, char *argv[])
{
    pl::tuneAllocatorForReports();
    // The splash's data file costs a key derivation: it runs on a thread while the window system is set up.
    pagelark::startOpeningSplashDataFile();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagelark"));
    QApplication::setOrganizationName(QStringLiteral("Pagelark"));
    QuitAfterFirstPaint quit;
    app.installEventFilter(&quit);
    pl::substituteWindowsFonts();

    pagelark::registerProgramWindows();
    if (!pagelark::Main())
        return 1;
    // The start may paint its first window before it returns.
    return quit.seen() ? 0 : QApplication::exec();
}

// The program's own start, as its main() makes it, ended once the first window has been painted.
#include "app/ProgramStart.h"
#include "bench/core/FirstPaint.h"
#include "core/windows/shell/Startup.h"

int main(int argc, char *argv[])
{
    pagelark::prepareProcess();
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    app.installEventFilter(&quit);
    pagelark::setUpApplication();
    if (!pagelark::Main())
        return 1;
    // The start may paint its first window before it returns.
    return quit.seen() ? 0 : QApplication::exec();
}

/*
 * Prepares the process, builds the application, sets it up, then runs Main() and, unless it fails,
 * the event loop.
 */
#include "app/ProgramStart.h"
#include "core/windows/shell/Startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    pagelark::prepareProcess();
    QApplication app(argc, argv);
    pagelark::setUpApplication();
    if (!pagelark::Main())
        return 1;
    return QApplication::exec();
}

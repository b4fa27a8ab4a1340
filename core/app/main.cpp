/*
 * Starts the Qt application and registers every window before Main runs. When Main returns false,
 * it exits with 1 and starts no event loop.
 */
#include "Prompts.h"
#include "Startup.h"
#include "Windows.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pagelark"));
    QApplication::setOrganizationName(QStringLiteral("Pagelark"));

    pagelark::registerProgramWindows();
    if (!pagelark::Main())
        return 1;
    return QApplication::exec();
}

#include "core/rules/session/ProgramEnd.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdlib>

namespace pagelark {

namespace {

std::function<void()> &handler()
{
    static std::function<void()> current;
    return current;
}

void endForReal()
{
    // Inside the event loop leaving it is enough; before it has started there is no loop to leave.
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
    else
        std::exit(0);
}

} // namespace

void EndProgram()
{
    if (handler())
        handler()();
    else
        endForReal();
}

void setEndProgramHandler(std::function<void()> newHandler)
{
    handler() = std::move(newHandler);
}

} // namespace pagelark

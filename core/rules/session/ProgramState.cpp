/*
 * Keeps one ProgramState for the whole process, made on first use; resetProgramState replaces it
 * with a default one.
 */
#include "core/rules/session/ProgramState.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace pagelark {

ProgramState &program()
{
    static ProgramState state;
    return state;
}

QString programExecutableName()
{
    // completeBaseName drops only the last suffix: "app.v2.exe" gives "app.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void resetProgramState()
{
    program() = ProgramState();
}

} // namespace pagelark

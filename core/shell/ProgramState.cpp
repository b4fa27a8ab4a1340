/*
 * Keeps the single shared state in a function-local static; resetting assigns a fresh default.
 */
#include "core/shell/ProgramState.h"

namespace pagelark {

ProgramState &program()
{
    static ProgramState state;
    return state;
}

void resetProgramState()
{
    program() = ProgramState();
}

} // namespace pagelark

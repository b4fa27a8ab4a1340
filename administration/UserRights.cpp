/*
 * Reads the signed-in user from program state and checks names against the reserved position.
 */
#include "administration/UserRights.h"

#include "core/shell/ProgramState.h"

namespace pagelark {

SignedInUser signedInUser()
{
    const ProgramState &state = program();
    return {state.CurrentUserId.toLongLong(), state.CurrentUserPosition};
}

bool isReservedPositionName(const QString &name)
{
    // Differences in spacing and letter case still match.
    return name.simplified().toUpper() == SuperUserPosition;
}

} // namespace pagelark

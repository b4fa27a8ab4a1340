/*
 * Builds the signed-in user from the program state and recognises the reserved position name in
 * any spelling.
 */
#include "administration/rules/UserRights.h"

#include "core/rules/session/ProgramState.h"

namespace pagelark {

SignedInUser signedInUser()
{
    const ProgramState &state = program();
    return {state.CurrentUserId.toLongLong(), state.CurrentUserPosition};
}

bool isReservedPositionName(const QString &name)
{
    return name.simplified().toUpper() == SuperUserPosition;
}

} // namespace pagelark

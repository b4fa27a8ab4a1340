/*
 * Registers the main window and splash window factories with the window registry, keyed by the
 * names used to look them up.
 */
#include "Windows.h"

#include "MDIForm1.h"
#include "WindowRegistry.h"
#include "frmSplash.h"

namespace pagelark {

void registerProgramWindows()
{
    auto &registry = pl::WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("MDIForm1"), [] { return new MDIForm1; });
    registry.registerWindow(QStringLiteral("frmSplash"), [] { return new frmSplash; });
}

} // namespace pagelark

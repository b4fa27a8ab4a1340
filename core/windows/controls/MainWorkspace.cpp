/*
 * Looks up the main window in the window registry and returns it as the workspace interface.
 */
#include "core/windows/controls/MainWorkspace.h"

#include "core/windows/controls/WindowNames.h"
#include "platform/widgets/WindowRegistry.h"

#include <QWidget>

namespace pagelark {

MainWorkspace &mainWorkspace()
{
    QWidget *window = pl::WindowRegistry::instance().window(windowname::MainWindow);
    auto *workspace = dynamic_cast<MainWorkspace *>(window);
    // A main window that does not implement MainWorkspace fails this assertion in debug builds.
    Q_ASSERT_X(workspace, "mainWorkspace", "the main window is not registered");
    return *workspace;
}

} // namespace pagelark

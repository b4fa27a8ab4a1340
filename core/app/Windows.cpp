/*
 * Registers every window factory by name: the main and splash windows plainly, and each child
 * window with a hook that loads the main window before the child is built.
 */
#include "Windows.h"

#include "MDIForm1.h"
#include "WindowRegistry.h"
#include "frmAutoBackup.h"
#include "frmBook.h"
#include "frmBookList.h"
#include "frmCompanyList.h"
#include "frmCreateCompany.h"
#include "frmLogin.h"
#include "frmPrint1.h"
#include "frmSplash.h"

namespace pagelark {

namespace {

// A child window loads the main window first, as the main window holds it.
template<typename Window>
void registerChild(const QString &name)
{
    // The third argument runs mainWindow() so the workspace exists before the child is created.
    pl::WindowRegistry::instance().registerWindow(name, [] { return new Window; }, [] { mainWindow(); });
}

} // namespace

// These names must match the strings passed to showWindow and the registry, for example "frmLogin"
// and "frmCreateCompany".
void registerProgramWindows()
{
    auto &registry = pl::WindowRegistry::instance();
    registry.registerWindow(QStringLiteral("MDIForm1"), [] { return new MDIForm1; });
    registry.registerWindow(QStringLiteral("frmSplash"), [] { return new frmSplash; });
    registerChild<frmAutoBackup>(QStringLiteral("frmAutoBackup"));
    registerChild<frmBook>(QStringLiteral("frmBook"));
    registerChild<frmBookList>(QStringLiteral("frmBookList"));
    registerChild<frmCompanyList>(QStringLiteral("frmCompanyList"));
    registerChild<frmCreateCompany>(QStringLiteral("frmCreateCompany"));
    registerChild<frmLogin>(QStringLiteral("frmLogin"));
    registerChild<frmPrint1>(QStringLiteral("frmPrint1"));
}

} // namespace pagelark

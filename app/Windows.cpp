#include "app/Windows.h"

#include "core/shell/MDIForm1.h"
#include "platform/widgets/WindowRegistry.h"
#include "administration/frmAutoBackup.h"
#include "catalogue/frmBook.h"
#include "catalogue/frmBookList.h"
#include "core/company/frmCompanyList.h"
#include "administration/frmCreateCompany.h"
#include "core/company/frmLogin.h"
#include "core/preview/frmPrint1.h"
#include "core/shell/frmSplash.h"

namespace pagelark {

namespace {

// A child window loads the main window first, as the main window holds it.
template<typename Window>
void registerChild(const QString &name)
{
    pl::WindowRegistry::instance().registerWindow(name, [] { return new Window; }, [] { mainWindow(); });
}

} // namespace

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

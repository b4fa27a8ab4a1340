/*
 * Makes each program window known to the shared registry by name. The main window and the splash
 * are registered with no preparatory callback. Every other window is registered through
 * registerChild, whose callback calls mainWindow() so the main window exists first. Once all
 * windows are in, the voucher windows are given the function that opens the ledger for a card.
 */
#include "app/Windows.h"

#include "administration/windows/frmAutoBackup.h"
#include "administration/windows/frmCompanyInformation.h"
#include "administration/windows/frmCreateCompany.h"
#include "administration/windows/frmPosition.h"
#include "administration/windows/frmUsers.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "catalogue/windows/frmGroup.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/home/frmHomeScreen.h"
#include "core/windows/home/frmYoutubeVideo.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/frmSplash.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "registers/windows/frmBookReceiptRegister.h"
#include "registers/windows/frmLedger.h"
#include "registers/windows/frmPendingBooks.h"

namespace pagelark {

namespace {

// A child window loads the main window first, as the main window holds it.
template<pl::NamedWindow Window>
void registerChild()
{
    pl::WindowRegistry::instance().registerWindow<Window>([] { mainWindow(); });
}

} // namespace

void registerProgramWindows()
{
    auto &registry = pl::WindowRegistry::instance();
    // These two are the only registrations without the mainWindow() callback that every child
    // below receives.
    registry.registerWindow<MDIForm1>();
    registry.registerWindow<frmSplash>();
    // Each window takes the same one-line path; a new child window needs only a registerChild line
    // with its type, which must satisfy pl::NamedWindow.
    registerChild<frmAutoBackup>();
    registerChild<frmBook>();
    registerChild<frmBookList>();
    registerChild<frmBookIssue>();
    registerChild<frmBookIssueRegister>();
    registerChild<frmBookReceipt>();
    registerChild<frmBookReceiptRegister>();
    registerChild<frmCompanyInformation>();
    registerChild<frmCompanyList>();
    registerChild<frmCreateCompany>();
    registerChild<frmGroup>();
    registerChild<frmHomeScreen>();
    registerChild<frmLedger>();
    registerChild<frmLibraryCard>();
    registerChild<frmLogin>();
    registerChild<frmPendingBooks>();
    registerChild<frmPosition>();
    registerChild<frmPrint1>();
    registerChild<frmUsers>();
    registerChild<frmYoutubeVideo>();

    // The voucher windows' "(See Ledger)" link.
    VoucherWindow::setLedgerOpener(openLedgerForCard);
}

} // namespace pagelark

/*
 * Reopens a stored issue or return voucher in its entry window from a register list; the work runs
 * inside guarded with the list as parent, and the result is true only once a window has been
 * handed the voucher.
 */
#include "registers/VoucherReopen.h"

#include "circulation/CirculationDesk.h"
#include "circulation/frmBookIssue.h"
#include "circulation/frmBookReceipt.h"
#include "core/company/CompanyDatabase.h"
#include "core/controls/GuardedAction.h"
#include "core/shell/ProgramState.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/RegisterStore.h"

namespace pagelark {

bool reopenVoucher(QWidget *list, VoucherType type, qint64 voucherId)
{
    bool opened = false;
    guarded(list, [&] {
        // A key that is not stored, or is stored under the other type, gets the not-found message;
        // the QString() title gives an empty caption rather than the program's title.
        if (!RegisterStore(companyDatabase()).voucherExists(voucherId, type)) {
            pl::showMessage(list, refusalMessage(DeskRefusal::VoucherNotFound).text, pl::MessageIcon::Information,
                            QString());
            return;
        }
        program().EditRecordID = voucherId;
        auto &registry = pl::WindowRegistry::instance();
        // The registry creates the window on first touch; it yields null when nothing is
        // registered under the class's name, and then opened stays false.
        VoucherWindow *window = type == VoucherType::Issue
                                    ? static_cast<VoucherWindow *>(registry.window<frmBookIssue>())
                                    : registry.window<frmBookReceipt>();
        if (!window)
            return;
        window->openForUpdate(program().EditRecordID);
        opened = true;
    });
    return opened;
}

} // namespace pagelark

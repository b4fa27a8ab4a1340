/*
 * Checks that the voucher still exists, puts its id into the program's EditRecordID, and asks the
 * window registry for the issue or receipt window to open it for update.
 */
#include "registers/windows/VoucherReopen.h"

#include "circulation/rules/CirculationDesk.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/rules/RegisterStore.h"

namespace pagelark {

bool reopenVoucher(QWidget *list, VoucherType type, qint64 voucherId)
{
    bool opened = false;
    guarded(list, [&] {
        if (!RegisterStore(companyDatabase()).voucherExists(voucherId, type)) {
            tell(list, refusalMessage(DeskRefusal::VoucherNotFound).text);
            return;
        }
        program().EditRecordID = voucherId;
        auto &registry = pl::WindowRegistry::instance();
        // The cast gives both branches of the conditional the common VoucherWindow type.
        VoucherWindow *window = type == VoucherType::Issue
                                    ? static_cast<VoucherWindow *>(registry.window<frmBookIssue>())
                                    : registry.window<frmBookReceipt>();
        // When the registry gives no window, opened stays false, as it does on any early return.
        if (!window)
            return;
        window->openForUpdate(program().EditRecordID);
        opened = true;
    });
    return opened;
}

} // namespace pagelark

/*
 * Lists the pending books register in a ten-column list. The base window supplies the band, the
 * filters and the list. This class gives the columns, reads the rows from the store's
 * pending-books query with the window's filters, and opens a row's issue voucher.
 */
#include "registers/windows/frmPendingBooks.h"

#include "registers/rules/RegisterStore.h"
#include "registers/windows/VoucherReopen.h"

#include <QPushButton>

namespace pagelark {

namespace {

std::vector<ListColumn> pendingColumns()
{
    return {
        {QStringLiteral("Acc. No."), 1000},
        {QStringLiteral("Title"), 3000},
        {QStringLiteral("Author"), 1500},
        {QStringLiteral("Subject"), 1500},
        {QStringLiteral("Publisher"), 2000},
        {QStringLiteral("Name"), 2000},
        {QStringLiteral("Card No."), 1500, Qt::AlignHCenter},
        {QStringLiteral("Issued On"), 1500},
        {QStringLiteral("Roll No."), 1500},
        {QStringLiteral("Edition"), 1500},
    };
}

} // namespace

// cmdNew is the base window's OK button under a second name. It takes focus for the window, and
// the list is filled as soon as the window is built.
frmPendingBooks::frmPendingBooks(QWidget *parent)
    : CirculationListWindow(RegisterKind::PendingBooks, QStringLiteral("PENDING BOOK LIST"), 21.75, pendingColumns(),
                            parent),
      cmdNew(cmdOK)
{
    setTabOrder(cmdNew, cmdClose);
    setFocusProxy(cmdNew);
    Lv1Load();
}

std::vector<ListRow> frmPendingBooks::readRows(RegisterStore &store)
{
    return store.pendingBooks(filters());
}

void frmPendingBooks::openRow(qint64 key)
{
    reopenVoucher(this, VoucherType::Issue, key);
}

} // namespace pagelark

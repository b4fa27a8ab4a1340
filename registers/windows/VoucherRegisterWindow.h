#pragma once
// The issue and return registers: the vouchers of one type in a date range within the financial year,
// with the list, filters, printing and reopening of the circulation lists.

#include "circulation/rules/VoucherRecord.h"
#include "core/windows/controls/DatePicker.h"
#include "registers/windows/CirculationListWindow.h"

namespace pagelark {

class VoucherRegisterWindow : public CirculationListWindow
{
    Q_OBJECT
public:
    QLabel *lblFrom, *lblTo;
    DatePicker *dtpFromDate, *dtpToDate;

    VoucherType voucherType() const { return m_type; }

    // Limits both pickers to the financial year.
    void datepickaa();
    // Sets both pickers to the latest voucher date: of the issues in the issue register, of every voucher
    // in the return register. A date outside the pickers' range is refused and the pickers keep theirs.
    void maxdaterecord();

protected:
    VoucherRegisterWindow(VoucherType type, QWidget *parent);

    std::vector<ListRow> readRows(RegisterStore &store) override;
    void openRow(qint64 key) override;
    std::optional<QString> printPeriod() const override;
    bool datesTaken() override;
    bool previewKey(QKeyEvent *event) override;

private:
    VoucherType m_type;
};

} // namespace pagelark

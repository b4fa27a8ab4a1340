#pragma once
// The return voucher window: takes a book back from a member, with days delayed and the fine.

#include "circulation/windows/VoucherWindow.h"

#include <QLatin1StringView>

namespace pagelark {

class frmBookReceipt : public VoucherWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmBookReceipt"};

    explicit frmBookReceipt(QWidget *parent = nullptr);

    QLineEdit *txtDaysDelayed, *txtTotalFine, *txtFineReceiptNo, *txtRemarks1;
    QLineEdit *txtIssueID; // shown nowhere: the issue the return closes

    void GetCardDetail() override;
    void GetBookDetail() override;
    bool GetCheckBookStatus();
    bool GetCheckBookPerson();

protected:
    void showVoucher(const VoucherRecord &voucher) override;
    VoucherEntry entry() const override;
    VoucherSlip slip() const override;
    void clearOwnBoxes() override;
    SaveResult save(const VoucherEntry &entry) override;
    DeskRefusal remove(qint64 voucherId) override;
    QString savedMessage() const override;
    void showPrintError(const pl::RuntimeError &error) override;
    QWidget *refusedBox(RefusalField field) const override;

private:
    void accessionEntered();
};

} // namespace pagelark

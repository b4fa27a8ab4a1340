#pragma once
// The issue voucher window: lends one book to one member card.

#include "circulation/windows/VoucherWindow.h"

#include <QLatin1StringView>

namespace pagelark {

class frmBookIssue : public VoucherWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmBookIssue"};

    explicit frmBookIssue(QWidget *parent = nullptr);

    // The current card's group limit (0 or less: none) and the books the card holds, from the card lookup.
    qint64 CardMaxBooks = 0;
    qint64 CardBooksHeld = 0;

    void GetCardDetail() override;
    void GetBookDetail() override;
    bool GetCheckBookStatus();
    bool GetCheckTotalIssBook();

protected:
    void showVoucher(const VoucherRecord &voucher) override;
    VoucherEntry entry() const override;
    SaveResult save(const VoucherEntry &entry) override;
    DeskRefusal remove(qint64 voucherId) override;
    QString savedMessage() const override;
    void showPrintError(const pl::RuntimeError &error) override;

private:
    void accessionEntered();
};

} // namespace pagelark

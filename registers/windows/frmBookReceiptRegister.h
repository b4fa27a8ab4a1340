#pragma once
// The return register: the return vouchers of a date range, with their delay, fine and fine receipt.

#include "registers/windows/VoucherRegisterWindow.h"

#include <QLatin1StringView>

namespace pagelark {

class frmBookReceiptRegister : public VoucherRegisterWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmBookReceiptRegister"};

    explicit frmBookReceiptRegister(QWidget *parent = nullptr) : VoucherRegisterWindow(VoucherType::Receipt, parent) {}
};

} // namespace pagelark

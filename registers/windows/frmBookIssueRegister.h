#pragma once
// The issue register: the issue vouchers of a date range.

#include "registers/windows/VoucherRegisterWindow.h"

#include <QLatin1StringView>

namespace pagelark {

class frmBookIssueRegister : public VoucherRegisterWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmBookIssueRegister"};

    explicit frmBookIssueRegister(QWidget *parent = nullptr) : VoucherRegisterWindow(VoucherType::Issue, parent) {}
};

} // namespace pagelark

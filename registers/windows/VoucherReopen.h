#pragma once
// Opens a listed voucher in its voucher window for modification, as the lists do from a row.

#include "circulation/rules/VoucherRecord.h"

class QWidget;

namespace pagelark {

// Hands the key over in EditRecordID and opens the voucher window on it. When no voucher of this type has
// the key any more (deleted since the list was read), the list window says so and nothing is opened.
// Returns true when the voucher window was opened.
bool reopenVoucher(QWidget *list, VoucherType type, qint64 voucherId);

} // namespace pagelark

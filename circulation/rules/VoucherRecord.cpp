/*
 * Gives the stored text of a voucher type; any type other than Issue is stored as Receipt.
 */
#include "circulation/rules/VoucherRecord.h"

namespace pagelark {

QString voucherTypeName(VoucherType type)
{
    return type == VoucherType::Issue ? QStringLiteral("Issue") : QStringLiteral("Receipt");
}

} // namespace pagelark

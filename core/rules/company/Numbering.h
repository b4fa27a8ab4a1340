#pragma once
// The "largest plus one" numbers of the company tables. Each largest number is read from the end of
// one index (a seek, whatever the size of the table), and a new row's number is chosen inside the
// transaction that inserts the row.

#include "platform/data/Database.h"

#include <functional>

namespace pagelark {

enum class NumberSeries {
    BookID,
    CardID,
    CardNo,
    GroupID,
    VoucherID,
    IssueSrNo,   // serial number of the issue vouchers
    ReceiptSrNo, // serial number of the return vouchers
};

// The statement that reads the series' largest number (null for an empty table).
pl::BoundSql largestNumberStatement(NumberSeries series);

// One more than the largest number of the series, 1 when there is none.
qint64 nextNumber(pl::Database &db, NumberSeries series);

// Runs insert(number) with the series' next number inside one transaction and returns the number.
// Should the number be taken meanwhile (a unique conflict), the work is rolled back and done once
// more with a number chosen afresh; a second conflict is reported.
qint64 insertNumbered(pl::Database &db, NumberSeries series, const std::function<void(qint64)> &insert);

} // namespace pagelark

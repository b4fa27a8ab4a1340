/*
 * Numbers rows with "largest plus one" per series. largestNumberStatement maps each series to a
 * Max query over its table, with a bound TransactionType for the two voucher serials. nextNumber
 * turns that result into the next number. insertNumbered reads the number and runs the caller's
 * insert in one transaction, and tries once more when the number was taken meanwhile.
 */
#include "core/rules/company/Numbering.h"

namespace pagelark {

pl::BoundSql largestNumberStatement(NumberSeries series)
{
    switch (series) {
    case NumberSeries::BookID:
        return {QStringLiteral("SELECT Max(BookID) FROM Book"), {}};
    case NumberSeries::CardID:
        return {QStringLiteral("SELECT Max(CardID) FROM Card"), {}};
    case NumberSeries::CardNo:
        return {QStringLiteral("SELECT Max(CardNo) FROM Card"), {}};
    case NumberSeries::GroupID:
        return {QStringLiteral("SELECT Max(GroupID) FROM Group1"), {}};
    case NumberSeries::VoucherID:
        return {QStringLiteral("SELECT Max(VoucherID) FROM Voucher"), {}};
    case NumberSeries::IssueSrNo:
        return {QStringLiteral("SELECT Max(SrNo) FROM Voucher WHERE TransactionType = ?"), {QStringLiteral("Issue")}};
    case NumberSeries::ReceiptSrNo:
        return {QStringLiteral("SELECT Max(SrNo) FROM Voucher WHERE TransactionType = ?"), {QStringLiteral("Receipt")}};
    }
    return {};
}

qint64 nextNumber(pl::Database &db, NumberSeries series)
{
    const pl::BoundSql statement = largestNumberStatement(series);
    const QVariant largest = db.scalar(statement.sql, statement.params);
    // An empty table yields a null Max, so the first number is 0 + 1 = 1.
    return (largest.isNull() ? 0 : largest.toLongLong()) + 1;
}

qint64 insertNumbered(pl::Database &db, NumberSeries series, const std::function<void(qint64)> &insert)
{
    for (int attempt = 0;; ++attempt) {
        try {
            // Reading the number inside the same transaction as the insert keeps the read and the
            // write together.
            pl::Transaction transaction(db);
            const qint64 number = nextNumber(db, series);
            insert(number);
            transaction.commit();
            return number;
        } catch (const pl::DbError &error) {
            // Any other DbError is rethrown at once. The first unique conflict leaves the
            // uncommitted transaction to go out of scope and loops with a fresh number. A conflict
            // on attempt 1 is rethrown.
            if (!error.isUniqueConflict() || attempt > 0)
                throw;
        }
    }
}

} // namespace pagelark

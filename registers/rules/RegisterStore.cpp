#include "registers/rules/RegisterStore.h"

#include "circulation/rules/TextFilter.h"
#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

enum class FilterIndexes { MayLead, NeverLead };

TextFilter textFilter(const FieldFilters &filters, FilterIndexes indexes)
{
    TextFilter where;
    for (const FieldFilter &filter : filters) {
        const QString column = listFieldColumn(filter.field);
        // A "+" in front keeps the column's own index out of the plan.
        where.add(indexes == FilterIndexes::MayLead ? column : u'+' + column, filter.text);
    }
    return where;
}

constexpr CellKind PendingKinds[] = {CellKind::ZeroWhenNull};
constexpr CellKind RegisterKinds[] = {CellKind::ListDate, CellKind::ZeroWhenNull};

} // namespace

pl::BoundSql RegisterStore::pendingStatement(const FieldFilters &filters)
{
    // The books out, in order, from the index that holds only them (the condition is the index's own, word
    // for word, or the planner cannot use it). The filters are tested on those books only: through a filter
    // column's index, a prefix of a letter or two would walk a large part of the whole catalogue (every
    // title starting "T") to find the few out.
    const TextFilter where = textFilter(filters, FilterIndexes::NeverLead);
    return {QStringLiteral("SELECT IssueID, AccessionNo, title, Author, Subject, Publisher, Name, CardNo, IssueDate, "
                           "RollNo, Edition FROM Book WHERE (Status < 'Available' OR Status > 'Available')%1 "
                           "ORDER BY AccessionVal, title, BookID")
                .arg(where.conditions()),
            where.parameters()};
}

std::vector<ListRow> RegisterStore::pendingBooks(const FieldFilters &filters)
{
    const pl::BoundSql statement = pendingStatement(filters);
    return readListRows(m_db.query(statement.sql, statement.params), pendingColumnCount(), PendingKinds);
}

pl::BoundSql RegisterStore::registerStatement(VoucherType type, const DateRange &range, const FieldFilters &filters)
{
    const TextFilter where = textFilter(filters, FilterIndexes::MayLead);
    // The day after To as an open upper end keeps the Date column bare, so the index range applies.
    QVariantList params{voucherTypeName(type), pl::isoDate(range.from), pl::isoDate(range.to.addDays(1))};
    params.append(where.parameters());
    const QString tail = type == VoucherType::Issue ? QStringLiteral("Author")
                                                    : QStringLiteral("DaysDelayed, TotalFine, FineReceiptNo");
    return {QStringLiteral("SELECT VoucherID, Date, SrNo, CardNo, AccessionNo, Name, RollNo, title, %1 FROM Voucher "
                           "WHERE TransactionType = ? AND Date >= ? AND Date < ?%2 ORDER BY Date, SrNo, VoucherID")
                .arg(tail, where.conditions()),
            params};
}

std::vector<ListRow> RegisterStore::registerRows(VoucherType type, const DateRange &range, const FieldFilters &filters)
{
    if (!range.from.isValid() || !range.to.isValid())
        return {};
    const pl::BoundSql statement = registerStatement(type, range, filters);
    return readListRows(m_db.query(statement.sql, statement.params), registerColumnCount(type), RegisterKinds);
}

std::optional<QDate> RegisterStore::latestDate(VoucherType type)
{
    // A seek at the end of the type's run of the (TransactionType, Date) index.
    const QVariant latest = m_db.scalar(QStringLiteral("SELECT Max(Date) FROM Voucher WHERE TransactionType = ?"),
                                        {voucherTypeName(type)});
    if (!latest.isValid() || latest.isNull())
        return std::nullopt;
    return pl::parseDate(latest.toString());
}

std::optional<QDate> RegisterStore::latestVoucherDate()
{
    // Two seeks rather than a walk over every voucher.
    const std::optional<QDate> issue = latestDate(VoucherType::Issue);
    const std::optional<QDate> receipt = latestDate(VoucherType::Receipt);
    if (issue && receipt)
        return std::max(*issue, *receipt);
    return issue ? issue : receipt;
}

YearBounds RegisterStore::financialYear()
{
    YearBounds bounds;
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT StartDate, EndDate FROM FinancialYear"));
    while (rs.next()) {
        bounds.start = pl::parseDate(rs.text(QStringLiteral("StartDate")));
        bounds.end = pl::parseDate(rs.text(QStringLiteral("EndDate")));
    }
    return bounds;
}

bool RegisterStore::voucherExists(qint64 voucherId, VoucherType type)
{
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?"),
                {voucherId, voucherTypeName(type)})
        .isValid();
}

} // namespace pagelark

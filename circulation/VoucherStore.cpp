/*
 * Reads and writes the Voucher table, where each row is an issue or a receipt of a book against a
 * member card. voucherFrom turns one row into a VoucherRecord, and allFrom reads a whole result
 * set through it. Lookups return std::nullopt when no row matches. ledger builds on receiptFor to
 * pair each issue in a date range with its receipt. Both the date-range filters and the stored
 * dates go through pl::isoDate.
 */
#include "circulation/VoucherStore.h"

#include "circulation/TextFilter.h"
#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

// Only a TransactionType equal to "Receipt", ignoring case, gives Receipt; any other text,
// including an empty one, gives Issue. A Date that pl::parseDate cannot read leaves v.date at its
// default, which insert then writes back as null.
VoucherRecord voucherFrom(const pl::Recordset &rs)
{
    VoucherRecord v;
    v.voucherId = rs.key(QStringLiteral("VoucherID"));
    v.type = rs.text(QStringLiteral("TransactionType")).compare(QLatin1String("Receipt"), Qt::CaseInsensitive) == 0
                 ? VoucherType::Receipt
                 : VoucherType::Issue;
    if (const auto date = pl::parseDate(rs.text(QStringLiteral("Date"))))
        v.date = *date;
    v.srNo = rs.number(QStringLiteral("SrNo"));
    v.cardId = rs.key(QStringLiteral("CardID"));
    v.cardNo = rs.number(QStringLiteral("CardNo"));
    v.accessionNo = rs.text(QStringLiteral("AccessionNo"));
    v.groupId = rs.key(QStringLiteral("GroupID"));
    v.groupName = rs.text(QStringLiteral("GroupName"));
    v.name = rs.text(QStringLiteral("Name"));
    v.rollNo = rs.text(QStringLiteral("RollNo"));
    v.contact1 = rs.text(QStringLiteral("Contact1"));
    v.contact2 = rs.text(QStringLiteral("Contact2"));
    v.bookId = rs.key(QStringLiteral("BookID"));
    v.title = rs.text(QStringLiteral("title"));
    v.author = rs.text(QStringLiteral("Author"));
    v.subject = rs.text(QStringLiteral("Subject"));
    v.publisher = rs.text(QStringLiteral("Publisher"));
    v.edition = rs.text(QStringLiteral("Edition"));
    v.year = rs.text(QStringLiteral("Year"));
    v.pages = rs.text(QStringLiteral("Pages"));
    v.vol = rs.text(QStringLiteral("VOL"));
    v.issueId = rs.key(QStringLiteral("IssueID"));
    v.daysDelayed = rs.number(QStringLiteral("DaysDelayed"));
    v.totalFine = rs.number(QStringLiteral("TotalFine"));
    v.fineReceiptNo = rs.number(QStringLiteral("FineReceiptNo"));
    v.remarks = rs.text(QStringLiteral("Remarks"));
    return v;
}

// Takes the recordset by value and reads it to the end, so an empty result gives an empty vector.
std::vector<VoucherRecord> allFrom(pl::Recordset rs)
{
    std::vector<VoucherRecord> rows;
    while (rs.next())
        rows.push_back(voucherFrom(rs));
    return rows;
}

} // namespace

// Max over an empty table is NULL, and a null QVariant converts to 0, so the first voucher gets
// key 1. Example: if the largest key is 57, the next is 58.
qint64 VoucherStore::nextVoucherId()
{
    return m_db.scalar(QStringLiteral("SELECT Max(VoucherID) FROM Voucher")).toLongLong() + 1;
}

// Serial numbers run separately for each type. For example, if the largest receipt SrNo is 41, the
// next receipt gets 42, however many issues exist. An invalid result counts as 0, so a type's
// first serial is 1.
double VoucherStore::nextSrNo(VoucherType type)
{
    // A seek at the end of the type's run of the (TransactionType, SrNo) index.
    const QVariant largest =
        m_db.scalar(QStringLiteral("SELECT SrNo FROM Voucher WHERE TransactionType = ? AND SrNo IS NOT NULL "
                                   "ORDER BY SrNo DESC LIMIT 1"),
                    {voucherTypeName(type)});
    return (largest.isValid() ? pl::Val(largest.toString()) : 0.0) + 1;
}

// The key and serial are taken as given, so callers fill them first, for example from
// nextVoucherId and nextSrNo.
void VoucherStore::insert(const VoucherRecord &v)
{
    pl::ColumnValues values{
        {QStringLiteral("VoucherID"), v.voucherId},
        {QStringLiteral("TransactionType"), voucherTypeName(v.type)},
        {QStringLiteral("Date"), v.date.isValid() ? pl::isoDate(v.date) : QVariant()},
        {QStringLiteral("SrNo"), v.srNo},
        {QStringLiteral("CardID"), v.cardId},
        {QStringLiteral("CardNo"), v.cardNo},
        {QStringLiteral("AccessionNo"), v.accessionNo},
        {QStringLiteral("GroupID"), v.groupId},
        {QStringLiteral("GroupName"), v.groupName},
        {QStringLiteral("Name"), v.name},
        {QStringLiteral("RollNo"), v.rollNo},
        {QStringLiteral("Contact1"), v.contact1},
        {QStringLiteral("Contact2"), v.contact2},
        {QStringLiteral("BookID"), v.bookId},
        {QStringLiteral("title"), v.title},
        {QStringLiteral("Author"), v.author},
        {QStringLiteral("Subject"), v.subject},
        {QStringLiteral("Publisher"), v.publisher},
        {QStringLiteral("Edition"), v.edition},
        {QStringLiteral("Year"), v.year},
        {QStringLiteral("Pages"), v.pages},
        {QStringLiteral("VOL"), v.vol},
    };
    // Only receipts write the four settlement columns. An issue leaves them out of the insert, so
    // they take whatever the table supplies.
    if (v.type == VoucherType::Receipt) {
        values.emplace_back(QStringLiteral("IssueID"), v.issueId);
        values.emplace_back(QStringLiteral("DaysDelayed"), v.daysDelayed);
        values.emplace_back(QStringLiteral("TotalFine"), v.totalFine);
        values.emplace_back(QStringLiteral("FineReceiptNo"), v.fineReceiptNo);
    }
    values.emplace_back(QStringLiteral("Remarks"), v.remarks);
    m_db.insert(QStringLiteral("Voucher"), values);
}

// Deleting a key that no row has changes nothing.
void VoucherStore::remove(qint64 voucherId)
{
    m_db.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
}

std::optional<VoucherRecord> VoucherStore::find(qint64 voucherId)
{
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (!rs.next())
        return std::nullopt;
    return voucherFrom(rs);
}

// If several receipts name the same issue, the one with the lowest VoucherID is returned.
std::optional<VoucherRecord> VoucherStore::receiptFor(qint64 issueId)
{
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Voucher WHERE TransactionType = 'Receipt' "
                                                 "AND IssueID = ? ORDER BY VoucherID LIMIT 1"),
                                  {issueId});
    if (!rs.next())
        return std::nullopt;
    return voucherFrom(rs);
}

// The TextFilter's condition text is spliced in at %1, after the date range. Its parameters are
// appended after the three fixed ones, so the placeholder order matches the parameter order. Both
// dates are inclusive.
std::vector<VoucherRecord> VoucherStore::registerRows(VoucherType type, const RegisterFilter &filter)
{
    TextFilter where;
    where.add(QStringLiteral("AccessionNo"), filter.accessionNo);
    where.add(QStringLiteral("Name"), filter.name);
    where.add(QStringLiteral("RollNo"), filter.rollNo);
    where.add(QStringLiteral("title"), filter.title);
    where.add(QStringLiteral("Author"), filter.author);
    where.add(QStringLiteral("Publisher"), filter.publisher);
    where.add(QStringLiteral("Edition"), filter.edition);
    QVariantList parameters{voucherTypeName(type), pl::isoDate(filter.from), pl::isoDate(filter.to)};
    parameters.append(where.parameters());
    return allFrom(m_db.query(QStringLiteral("SELECT * FROM Voucher WHERE TransactionType = ? "
                                             "AND Date >= ? AND Date <= ?%1 ORDER BY Date, SrNo, VoucherID")
                                  .arg(where.conditions()),
                              parameters));
}

// Without a type, it looks across every voucher. A NULL maximum, as on an empty table or a type
// with no rows, gives std::nullopt.
std::optional<QDate> VoucherStore::latestDate(std::optional<VoucherType> type)
{
    const QVariant latest =
        type ? m_db.scalar(QStringLiteral("SELECT Max(Date) FROM Voucher WHERE TransactionType = ?"),
                           {voucherTypeName(*type)})
             : m_db.scalar(QStringLiteral("SELECT Max(Date) FROM Voucher"));
    if (!latest.isValid() || latest.isNull())
        return std::nullopt;
    return pl::parseDate(latest.toString());
}

// Runs one extra receiptFor query per issue. An issue with no receipt yet keeps receipt as
// std::nullopt. Lines come out in Date, SrNo, VoucherID order.
std::vector<LedgerLine> VoucherStore::ledger(qint64 cardId, const QDate &from, const QDate &to)
{
    std::vector<LedgerLine> lines;
    for (VoucherRecord &issue :
         allFrom(m_db.query(QStringLiteral("SELECT * FROM Voucher WHERE CardID = ? AND TransactionType = 'Issue' "
                                           "AND Date >= ? AND Date <= ? ORDER BY Date, SrNo, VoucherID"),
                            {cardId, pl::isoDate(from), pl::isoDate(to)}))) {
        // Moves the issue out of the temporary vector rather than copying it; the loop reference
        // is not used again afterwards.
        LedgerLine line{std::move(issue), std::nullopt};
        line.receipt = receiptFor(line.issue.voucherId);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace pagelark

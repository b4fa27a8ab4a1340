/*
 * Reads and writes rows of table Voucher through the one database it is given. voucherFrom turns a
 * row into a VoucherRecord by column name. insert writes the same column names, so a record
 * survives a round trip. Voucher ids and serial numbers are each one more than the largest stored,
 * and they are read by queries that are separate from the insert. receiptFor and issuedSince
 * answer the pairing questions between an issue, its return and later issues of the same book.
 */
#include "circulation/rules/VoucherStore.h"

#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

VoucherRecord voucherFrom(const pl::Recordset &rs)
{
    VoucherRecord v;
    v.voucherId = rs.key(QStringLiteral("VoucherID"));
    // The type is compared without case. Any text other than "Receipt", including an empty one,
    // becomes an issue.
    v.type = rs.text(QStringLiteral("TransactionType")).compare(QLatin1String("Receipt"), Qt::CaseInsensitive) == 0
                 ? VoucherType::Receipt
                 : VoucherType::Issue;
    // An empty or unreadable Date leaves v.date as a null, invalid QDate.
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
    // The column names match the ones insert writes, including the lower-case "title" and the
    // upper-case "VOL".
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

} // namespace

qint64 VoucherStore::nextVoucherId()
{
    // Max over an empty table is NULL, which toLongLong turns into 0, so the first voucher gets 1.
    return m_db.scalar(QStringLiteral("SELECT Max(VoucherID) FROM Voucher")).toLongLong() + 1;
}

double VoucherStore::nextSrNo(VoucherType type)
{
    // A seek at the end of the type's run of the (TransactionType, SrNo) index.
    const QVariant largest = m_db.scalar(
        QStringLiteral("SELECT SrNo FROM Voucher WHERE TransactionType = ? AND SrNo IS NOT NULL "
                       "ORDER BY SrNo DESC LIMIT 1"),
        {voucherTypeName(type)});
    // No row gives an invalid QVariant and so 1. Otherwise the stored value is read with pl::Val:
    // a largest SrNo of 41 gives 42.
    return (largest.isValid() ? pl::Val(largest.toString()) : 0.0) + 1;
}

void VoucherStore::insert(const VoucherRecord &v)
{
    // An invalid date is written as NULL; a valid one is written as ISO text, which voucherFrom
    // parses back.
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
    // Only return rows list the four return columns, so issue rows never write them; Remarks is
    // written for both types.
    if (v.type == VoucherType::Receipt) {
        values.emplace_back(QStringLiteral("IssueID"), v.issueId);
        values.emplace_back(QStringLiteral("DaysDelayed"), v.daysDelayed);
        values.emplace_back(QStringLiteral("TotalFine"), v.totalFine);
        values.emplace_back(QStringLiteral("FineReceiptNo"), v.fineReceiptNo);
    }
    values.emplace_back(QStringLiteral("Remarks"), v.remarks);
    m_db.insert(QStringLiteral("Voucher"), values);
}

void VoucherStore::remove(qint64 voucherId)
{
    // An id with no row matches nothing and deletes nothing.
    m_db.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
}

std::optional<VoucherRecord> VoucherStore::find(qint64 voucherId)
{
    // SELECT * lets voucherFrom find every column by its name.
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {voucherId});
    if (!rs.next())
        return std::nullopt;
    return voucherFrom(rs);
}

std::optional<VoucherRecord> VoucherStore::receiptFor(qint64 issueId)
{
    // ORDER BY VoucherID LIMIT 1 returns the lowest-keyed return when several carry the same
    // IssueID. The type text here must be exactly "Receipt".
    pl::Recordset rs = m_db.query(QStringLiteral("SELECT * FROM Voucher WHERE TransactionType = 'Receipt' "
                                                 "AND IssueID = ? ORDER BY VoucherID LIMIT 1"),
                                  {issueId});
    if (!rs.next())
        return std::nullopt;
    return voucherFrom(rs);
}

bool VoucherStore::issuedSince(qint64 bookId, qint64 issueId)
{
    // Only issue vouchers with a larger key count. For an issue 120 of book 7, a later issue 135
    // of book 7 gives true, but a return 130 of that book does not.
    return m_db
        .query(QStringLiteral("SELECT 1 FROM Voucher WHERE BookID = ? AND VoucherID > ? "
                              "AND TransactionType = 'Issue' LIMIT 1"),
               {bookId, issueId})
        .next();
}

} // namespace pagelark

#pragma once
// One row of table Voucher: an issue or a return of one book copy, with copies of the card, group
// and book details as they stood when the voucher was saved.

#include <QDate>
#include <QString>

namespace pagelark {

enum class VoucherType { Issue, Receipt };

// "Issue" or "Receipt", the stored TransactionType.
QString voucherTypeName(VoucherType type);

struct VoucherRecord
{
    qint64 voucherId = 0;
    VoucherType type = VoucherType::Issue;
    QDate date;
    double srNo = 0;
    qint64 cardId = 0;
    double cardNo = 0;
    QString accessionNo;
    qint64 groupId = 0;
    QString groupName;
    QString name;
    QString rollNo;
    QString contact1;
    QString contact2;
    qint64 bookId = 0;
    QString title;
    QString author;
    QString subject;
    QString publisher;
    QString edition;
    QString year;
    QString pages;
    QString vol;
    // Return rows only; issue rows leave them NULL.
    qint64 issueId = 0;
    double daysDelayed = 0;
    double totalFine = 0;
    double fineReceiptNo = 0;
    // Issue rows: the card's remarks copied at issue; return rows: the remark typed for the return.
    QString remarks;
};

} // namespace pagelark

#pragma once
// A company with two members and a month of vouchers for the ledger: issues returned on time, a late
// return, an issue never returned, issues on the period's first and last days and just outside it, a
// second member's issue on the same day, and an issue that two returns name.

#include "circulation/rules/VoucherStore.h"
#include "platform/data/Database.h"

#include <QDate>

namespace ledgertest {

inline void addCards(pl::Database &db)
{
    db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                              "VALUES (1, 'Class X', 2.5, 5, 14)"));
    db.execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, OT11, OT13) "
                              "VALUES (1, 7, 1, 'Class X', 'R-1', 'Asha Rao', 'R. Rao', 'Pune')"));
    db.execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, OT11, OT13) "
                              "VALUES (2, 8, 1, 'Class X', 'R-2', 'Ben Das', 'S. Das', 'Goa')"));
}

inline void addIssue(pl::Database &db, qint64 id, const QDate &date, double srNo, qint64 cardId,
                     const QString &accession, const QString &title)
{
    pagelark::VoucherRecord v;
    v.voucherId = id;
    v.type = pagelark::VoucherType::Issue;
    v.date = date;
    v.srNo = srNo;
    v.cardId = cardId;
    v.cardNo = cardId == 1 ? 7 : 8;
    v.accessionNo = accession;
    v.title = title;
    v.author = QStringLiteral("Tagore");
    v.name = cardId == 1 ? QStringLiteral("Asha Rao") : QStringLiteral("Ben Das");
    pagelark::VoucherStore(db).insert(v);
}

inline void addReturn(pl::Database &db, qint64 id, const QDate &date, qint64 issueId, double days, double fine,
                      double receiptNo, const QString &remarks)
{
    pagelark::VoucherRecord v;
    v.voucherId = id;
    v.type = pagelark::VoucherType::Receipt;
    v.date = date;
    v.srNo = double(id);
    v.cardId = 1;
    v.issueId = issueId;
    v.daysDelayed = days;
    v.totalFine = fine;
    v.fineReceiptNo = receiptNo;
    v.remarks = remarks;
    pagelark::VoucherStore(db).insert(v);
}

// Card 7 (CardID 1) in March 2024 lists vouchers 1, 4, 3 and 8, in that order.
inline void addVouchers(pl::Database &db)
{
    addIssue(db, 1, QDate(2024, 3, 1), 1, 1, QStringLiteral("A-1"), QStringLiteral("Gitanjali"));
    addReturn(db, 2, QDate(2024, 3, 10), 1, 0, 0, 0, QStringLiteral("On time"));
    addIssue(db, 3, QDate(2024, 3, 5), 3, 1, QStringLiteral("A-2"), QStringLiteral("Chokher Bali"));
    addIssue(db, 4, QDate(2024, 3, 5), 2, 1, QStringLiteral("A-3"), QStringLiteral("Ghare Baire"));
    addIssue(db, 5, QDate(2024, 3, 5), 4, 2, QStringLiteral("A-4"), QStringLiteral("Not hers"));
    addReturn(db, 6, QDate(2024, 3, 30), 3, 11, 27.5, 501, QStringLiteral("Late"));
    addIssue(db, 7, QDate(2024, 2, 29), 5, 1, QStringLiteral("A-5"), QStringLiteral("Before"));
    addIssue(db, 8, QDate(2024, 3, 31), 6, 1, QStringLiteral("A-6"), QStringLiteral("Last day"));
    addIssue(db, 9, QDate(2024, 4, 1), 7, 1, QStringLiteral("A-7"), QStringLiteral("After"));
    addReturn(db, 11, QDate(2024, 4, 2), 8, 2, 5, 602, QStringLiteral("Second return"));
    addReturn(db, 10, QDate(2024, 4, 3), 8, 3, 7.5, 601, QStringLiteral("First return"));
}

} // namespace ledgertest

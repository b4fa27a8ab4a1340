/*
 * Helpers that write a fixed set of issue and return vouchers, book rows, a company row and a
 * financial year straight into an open company database through parameterised INSERTs, for
 * register tests to read back. addVoucher and addBook each write one row, filling the columns the
 * tests never vary with fixed texts and deriving card ID, roll number and title from the numbers
 * passed in. fillCirculation writes the whole set through them inside one transaction and commits
 * it only after the last row. No program rule is checked on the way in, so rows can be as odd as a
 * test needs.
 */
#pragma once
// A small circulation for the register tests, written into an open company file:
//   issues 1 (01-03-2024, S.N 1, Acc 7, Asha), 2 (01-03, S.N 2, Acc 8, Ben), 3 (05-03, S.N 3, Acc 10, Asha),
//   4 (05-03, no S.N, Acc 9, no borrower name), 5 (06-03, S.N 4, Acc A5, Ben);
//   returns 6 (04-03, S.N 1, closes 1, on time) and 7 (03-03, S.N 2, closes 2, 9 days late, fine 22.5,
//   receipt 55). Books out: Acc 10, 9 (no name) and A5; on the shelf: 7, 8, 11 (Available) and 12 (no status).
//   Financial year 01-Apr-23 to 31-Mar-24, and the company header.

#include "circulation/rules/VoucherStore.h"
#include "platform/data/Database.h"

#include <QDate>

namespace regtest {

// CardID is derived as cardNo minus 100 and RollNo as "R-" plus the card number, so card 101 gives
// CardID 1 and roll "R-101"; the title is "Book " plus the accession. For an issue the four return
// columns (IssueID, DaysDelayed, TotalFine, FineReceiptNo) are bound as NULL whatever values were
// passed; for a receipt they take the given numbers, zero by default.
inline void addVoucher(pl::Database &db, qint64 id, pagelark::VoucherType type, const QDate &date, const QVariant &srNo,
                       const QString &accession, const QVariant &name, qint64 cardNo, qint64 issueId = 0,
                       double days = 0, double fine = 0, double receipt = 0)
{
    const bool issue = type == pagelark::VoucherType::Issue;
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, SrNo, CardID, CardNo, "
                              "AccessionNo, Name, RollNo, title, Author, Publisher, Edition, IssueID, DaysDelayed, "
                              "TotalFine, FineReceiptNo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Tagore', 'Macmillan', "
                              "'2nd', ?, ?, ?, ?)"),
               {id, pagelark::voucherTypeName(type), date.toString(Qt::ISODate), srNo, cardNo - 100, cardNo, accession,
                name, QStringLiteral("R-%1").arg(cardNo), QStringLiteral("Book %1").arg(accession),
                issue ? QVariant() : QVariant(issueId), issue ? QVariant() : QVariant(days),
                issue ? QVariant() : QVariant(fine), issue ? QVariant() : QVariant(receipt)});
}

// Defaults are written as real values rather than NULL: IssueID and CardNo go in as 0, and the
// roll number is an empty string when cardNo is zero, otherwise "R-" plus the number. Status and
// Name are QVariants so a caller can pass a null one.
inline void addBook(pl::Database &db, qint64 id, const QString &accession, const QVariant &status, qint64 issueId = 0,
                    const QVariant &name = QString(), qint64 cardNo = 0, const QString &issued = QString())
{
    db.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author, Subject, Publisher, Edition, "
                              "Status, IssueID, Name, RollNo, CardNo, IssueDate) VALUES (?, ?, ?, 'Tagore', 'Poetry', "
                              "'Macmillan', '2nd', ?, ?, ?, ?, ?, ?)"),
               {id, accession, QStringLiteral("Book %1").arg(accession), status, issueId, name,
                cardNo ? QVariant(QStringLiteral("R-%1").arg(cardNo)) : QVariant(QString()), cardNo, issued});
}

// Every fixture date falls in March 2024, so Mar(5) is 5 March 2024.
inline const QDate Mar(int day)
{
    return QDate(2024, 3, day);
}

inline void fillCirculation(pl::Database &db)
{
    using pagelark::VoucherType;
    // Groups every insert so that all of them are committed together by the commit call at the
    // end.
    pl::Transaction transaction(db);
    db.execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone) "
                              "VALUES ('Harbour School Library', '12 Quay Road', 'Kochi', '0484 555 010')"));
    db.execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('01-Apr-23', '31-Mar-24')"));
    const QString asha = QStringLiteral("Asha Rao"), ben = QStringLiteral("Ben Das");
    addVoucher(db, 1, VoucherType::Issue, Mar(1), 1, QStringLiteral("7"), asha, 101);
    addVoucher(db, 2, VoucherType::Issue, Mar(1), 2, QStringLiteral("8"), ben, 102);
    addVoucher(db, 3, VoucherType::Issue, Mar(5), 3, QStringLiteral("10"), asha, 101);
    // Null QVariants for the serial number and the name give an issue voucher with neither.
    addVoucher(db, 4, VoucherType::Issue, Mar(5), QVariant(), QStringLiteral("9"), QVariant(), 103);
    addVoucher(db, 5, VoucherType::Issue, Mar(6), 4, QStringLiteral("A5"), ben, 102);
    // A receipt passes the issue it closes: issueId 1 links voucher 6 back to issue 1, with no
    // days, fine or receipt number.
    addVoucher(db, 6, VoucherType::Receipt, Mar(4), 1, QStringLiteral("7"), asha, 101, 1);
    addVoucher(db, 7, VoucherType::Receipt, Mar(3), 2, QStringLiteral("8"), ben, 102, 2, 9, 22.5, 55);
    addBook(db, 1, QStringLiteral("10"), QStringLiteral("Issue"), 3, asha, 101, QStringLiteral("05-Mar-24"));
    addBook(db, 2, QStringLiteral("9"), QStringLiteral("Issue"), 4, QVariant(), 103, QStringLiteral("05-Mar-24"));
    addBook(db, 3, QStringLiteral("A5"), QStringLiteral("Issue"), 5, ben, 102, QStringLiteral("06-Mar-24"));
    addBook(db, 4, QStringLiteral("7"), QStringLiteral("Available"));
    // Written in lowercase, unlike book 4, so the two shelf rows differ only in the case of their
    // status text.
    addBook(db, 5, QStringLiteral("8"), QStringLiteral("available"));
    // A null QVariant leaves this book with no Status at all.
    addBook(db, 6, QStringLiteral("12"), QVariant());
    transaction.commit();
}

} // namespace regtest

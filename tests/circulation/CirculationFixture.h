/*
 * Wraps the shared company database of the test support files with helpers that insert one Group1,
 * Card, Book or Company row and fill every other column with fixed text. Helpers also read single
 * Book or Voucher columns back by key. Tests call the add helpers to lay out a desk before running
 * circulation code. They then check the result with book, voucher, voucherCount and bookState,
 * which query the same database the code under test wrote.
 */
#pragma once
// The shared company and registry files for circulation tests, with helpers that put groups, cards and
// books into them.

#include "platform/data/Database.h"
#include "tests/support/CompanyFiles.h"

#include <QDate>
#include <QtTest>
#include <memory>

namespace circtest {

struct Files : pltest::CompanyFiles
{
    pl::Database &db() { return company(); }

    // MaxDays is always stored as 14 and Remarks as a fixed text. maxBooks and finePerDay are
    // QVariants, so a test can pass an empty QVariant to leave either column NULL.
    void addGroup(qint64 id, const QVariant &maxBooks, const QVariant &finePerDay = 2.5,
                  const QString &name = QStringLiteral("Class X"))
    {
        db().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays, Remarks) "
                                    "VALUES (?, ?, ?, ?, 14, 'Handle with care')"),
                     {id, name, finePerDay, maxBooks});
    }

    // GroupName is always 'Class X' whatever groupId is, so a card may name a group that does not
    // exist. RollNo is built from the key, so key 1 gives 'R-1'. An empty father QVariant leaves
    // OT11 NULL.
    void addCard(qint64 id, qint64 cardNo, qint64 groupId, const QString &name = QStringLiteral("Asha Rao"),
                 const QVariant &father = QStringLiteral("R. Rao"))
    {
        db().execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, Contact1, "
                                    "Contact2, OT11, OT13, Remarks) VALUES (?, ?, ?, 'Class X', ?, ?, '98100', "
                                    "NULL, ?, 'Pune', 'Card remark')"),
                     {id, cardNo, groupId, QStringLiteral("R-%1").arg(id), name, father});
    }

    // The barcode goes into OT14 and defaults to an empty QVariant, so it stays NULL unless a test
    // passes one. title and subject can also be empty QVariants to store NULL.
    void addBook(qint64 id, const QString &accession, const QVariant &title = QStringLiteral("Gitanjali"),
                 const QVariant &barcode = {}, const QVariant &subject = QStringLiteral("Poetry"))
    {
        db().execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author, Subject, Publisher, "
                                    "Edition, Year, Pages, VOL, OT11, OT12, OT14) VALUES (?, ?, ?, 'Tagore', ?, "
                                    "'Macmillan', '2nd', '1913', '120', '1', 'Rack 2', 'Verse', ?)"),
                     {id, accession, title, subject, barcode});
    }

    void addCompany()
    {
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone) "
                                    "VALUES ('Harbour School Library', '12 Quay Road', 'Kochi', '0484 555 010')"));
    }

    // column is pasted into the SQL text, so it must be a plain column name. Only the key is bound
    // as a parameter.
    QVariant book(qint64 id, const QString &column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Book WHERE BookID = ?").arg(column), {id});
    }
    QVariant voucher(qint64 id, const QString &column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(column), {id});
    }
    qint64 voucherCount() { return db().scalar(QStringLiteral("SELECT count(*) FROM Voucher")).toLongLong(); }
    // Status, IssueID, CardID of a book, joined for one compare.
    QString bookState(qint64 id)
    {
        // A NULL IssueID or CardID reads as 0 through toLongLong, so a shelved copy compares as
        // its Status followed by '/0/0', and a copy out on voucher 1 to card key 1 reads
        // 'Issue/1/1'.
        return QStringLiteral("%1/%2/%3")
            .arg(book(id, QStringLiteral("Status")).toString())
            .arg(book(id, QStringLiteral("IssueID")).toLongLong())
            .arg(book(id, QStringLiteral("CardID")).toLongLong());
    }
};

} // namespace circtest

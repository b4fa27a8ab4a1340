#pragma once
// The shared company, registry and label files, with the book rows of the book exchange and printing
// rules' tests, without any window.

#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "tests/support/CompanyFiles.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace booktest {

class BookFiles : public pltest::CompanyFiles
{
public:
    // A book with every catalogue column filled from its number.
    void addBook(qint64 id, const QString &accession, const QString &date = QStringLiteral("05-Jan-24"),
                 const QVariant &cost = 250.5, const QString &barcode = QString())
    {
        company().execute(
            QStringLiteral("INSERT INTO Book (BookID, Date, AccessionNo, title, Author, Subject, Publisher, Edition, "
                           "Year, Pages, VOL, Source, BillNo, Cost, Class, BookNo, WithdrawlNo, Remarks, OT11, OT12, "
                           "OT13, OT14, OT15, OT16, Status, IssueID, Name, RollNo, CardID, CardNo, IssueDate) VALUES "
                           "(?, ?, ?, ?, ?, 'Physics', 'Orient', '2nd', '2019', '320', '1', 'Purchase', 'B-7', ?, "
                           "'XII', 'BN1', '', 'kept', 'Rack 4', 'Optics', '978-81', ?, 'Text', 'Science', "
                           "'Issue', 9, 'Member', 'R1', 3, 15, '05-Jan-24')"),
            {id, date, accession, QStringLiteral("Title %1").arg(id), QStringLiteral("Author %1").arg(id), cost,
             barcode.isEmpty() ? accession : barcode});
    }
    void addCompany(const QString &name = QStringLiteral("Govt. College Library"))
    {
        company().execute(
            QStringLiteral("INSERT INTO Company (CompanyName, Address, Address2, city, phone, mobile, TINNo) "
                           "VALUES (?, 'Mall Road', 'Block B', 'Ludhiana', '0161-22', '98140', 'TIN9')"),
            {name});
    }
};

} // namespace booktest

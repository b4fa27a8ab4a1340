#pragma once
// A fresh program folder with a company data file, the registry file and the label data file open,
// for the book exchange and printing rules, without any window.

#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace booktest {

class BookFiles
{
public:
    BookFiles()
    {
        const QString company = m_home.file(QStringLiteral("Data/Data 1/Quillon12.mdb"));
        QDir().mkpath(QFileInfo(company).path());
        if (!QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), company))
            qFatal("cannot copy the company template");
        m_company = pl::Database::open(company, pl::Settings::dataPassword());
        m_registry = pl::Database::open(m_home.file(QStringLiteral("Companies12.mdb")), pl::Settings::dataPassword());
        m_labels = pl::Database::open(m_home.file(QStringLiteral("BarDb/dbCake.mdb")), pl::Settings::dataPassword());
    }

    pl::Database &company() { return *m_company; }
    pl::Database &registry() { return *m_registry; }
    pl::Database &labels() { return *m_labels; }
    pltest::TestProgramFolder &home() { return m_home; }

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
    qint64 count(pl::Database &db, const QString &table)
    {
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    }

private:
    pltest::TestProgramFolder m_home;
    pl::DatabasePtr m_company;
    pl::DatabasePtr m_registry;
    pl::DatabasePtr m_labels;
};

} // namespace booktest

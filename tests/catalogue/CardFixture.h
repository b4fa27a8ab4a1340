#pragma once
// A fresh company data file and registry file for the card and group rules, without any window.

#include "tests/support/TestProgramFolder.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace cardtest {

class CardFiles
{
public:
    CardFiles()
    {
        const QString company = m_home.file(QStringLiteral("Data/company.mdb"));
        QDir().mkpath(QFileInfo(company).path());
        if (!QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), company))
            qFatal("cannot copy the company template");
        m_company = pl::Database::open(company, pl::Settings::dataPassword());
        m_registry = pl::Database::open(m_home.file(QStringLiteral("Companies12.mdb")), pl::Settings::dataPassword());
    }

    pl::Database &company() { return *m_company; }
    pl::Database &registry() { return *m_registry; }
    pltest::TestProgramFolder &home() { return m_home; }

    void addGroup(qint64 id, const QString &name)
    {
        company().execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName) VALUES (?, ?)"), {id, name});
    }
    void addVoucher(qint64 voucherId, qint64 cardId)
    {
        company().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, CardID) VALUES (?, 'Issue', ?)"),
            {voucherId, cardId});
    }
    void addCompany(const QString &name)
    {
        company().execute(
            QStringLiteral("INSERT INTO Company (CompanyName, Address, Address2, city, phone, mobile, TINNo) "
                           "VALUES (?, 'Mall Road', 'Block B', 'Ludhiana', '0161-22', '98140', 'TIN9')"),
            {name});
    }
    qint64 count(const QString &table)
    {
        return company().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
    }

private:
    pltest::TestProgramFolder m_home;
    pl::DatabasePtr m_company;
    pl::DatabasePtr m_registry;
};

} // namespace cardtest

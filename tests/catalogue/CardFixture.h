/*
 * Extends the shared company and registry fixture with helpers that write group, issue voucher and
 * company rows into the company file through company(), for the card and group rules' tests. The
 * using-declaration keeps the base class's count overloads visible beside the one-argument count
 * declared here, which would otherwise hide them.
 */
#pragma once
// The shared company and registry files, with the group and card rows of the card and group rules' tests.

#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "tests/support/CompanyFiles.h"

#include <QFile>
#include <QtTest>
#include <memory>

namespace cardtest {

class CardFiles : public pltest::CompanyFiles
{
public:
    using pltest::CompanyFiles::count;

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
    // Counts the rows of the table in the company file by handing company() to the base class's
    // two-argument count.
    qint64 count(const QString &table) { return count(company(), table); }
};

} // namespace cardtest

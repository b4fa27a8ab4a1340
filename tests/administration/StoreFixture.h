#pragma once
// The administration stores' tests: the shared company file and helpers that put users into it.

#include "administration/rules/UserRights.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "tests/support/CompanyFiles.h"

#include <QHash>
#include <QtTest>
#include <memory>

namespace admintest {

// The company file of the administration stores' tests.
using CompanyFile = pltest::CompanyFiles;

// The first user, as company creation writes it.
inline const pagelark::SignedInUser Admin{2, pagelark::SuperUserPosition};

// A hash costs a noticeable fraction of a second on purpose; rows of the same password may share one.
inline QString hashOf(const QString &password)
{
    static QHash<QString, QString> made;
    auto found = made.find(password);
    if (found == made.end())
        found = made.insert(password, pl::PasswordHash::hash(password));
    return *found;
}

inline void addUser(pl::Database &db, qint64 id, const QString &name, const QString &position, const QString &password,
                    const QVariant &fullName = QVariant())
{
    db.execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, Password) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {id, name, fullName, position, hashOf(password)});
}

inline qint64 count(pl::Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toLongLong();
}

// Makes every insert into the table fail from the row that meets the condition on, as a full disk or a
// broken file would part-way through a change.
inline void failInserts(pl::Database &db, const QString &table, const QString &when = QStringLiteral("1"))
{
    db.executeScript(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON %1 WHEN %2 "
                                    "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;")
                         .arg(table, when));
}

} // namespace admintest

#pragma once
// Making a chosen company the open one: its folder, its ODBC data source, its data file and the
// schema upgrades of that file and of Package.mdb.

#include <QString>
#include <QStringList>

namespace pl {
class Database;
}

namespace pagelark {

inline const QString CompanyDataSourceName = QStringLiteral("Ninefold 10");
// unixODBC's SQLite3 driver, as odbcinst.ini names it.
inline const QString CompanyDataSourceDriver = QStringLiteral("SQLite3");

// Points the data source "Ninefold 10" at the company's data file. It carries no password.
// Throws pl::RuntimeError when the registration is refused.
void RegisterCompanyDsn(const QString &folder);

// Brings the open company file and Package.mdb up to date. Each statement runs on its own; one that does
// not fit the file (a column already there, a table or column the file lacks) is passed over without a
// warning, and a failing statement does not stop the others.
void UpgradeDatabaseSchema();

// Sets CompanyFolder, registers the data source, opens the data file as CompanyDb and upgrades
// the schema. Throws pl::RuntimeError when the source cannot be registered or the file opened;
// CompanyDb then still holds what it held.
void openCompany(const QString &folder, const QString &companyName = QString());

// The statements of a schema script, comments dropped, one per entry.
QStringList schemaStatements(const QString &script);
// Runs each statement on its own, passing over those that do not fit the file; returns how many succeeded.
int runEachStatement(pl::Database &db, const QStringList &statements);

} // namespace pagelark

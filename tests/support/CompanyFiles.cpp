/*
 * Builds the fixture the store and print tests share. It makes the folder for the company file,
 * copies the backup template there, and opens the company, registry and label files with the data
 * password from the settings. count() runs a row count on a table of any open file.
 */
#include "tests/support/CompanyFiles.h"

#include "platform/data/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace pltest {

CompanyFiles::CompanyFiles()
{
    QDir().mkpath(QFileInfo(companyPath()).path());
    // QFile::copy refuses to overwrite an existing file, and the copy fails if the folder made
    // above is absent. Either way the run stops here.
    if (!QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), companyPath()))
        qFatal("cannot copy the company template");
    m_company = pl::Database::open(companyPath(), pl::Settings::dataPassword());
    m_registry = pl::Database::open(m_home.file(QStringLiteral("Companies12.mdb")), pl::Settings::dataPassword());
    m_labels = pl::Database::open(m_home.file(QStringLiteral("BarDb/dbCake.mdb")), pl::Settings::dataPassword());
}

QString CompanyFiles::companyPath() const
{
    return m_home.file(QStringLiteral("Data/Data 1/Quillon12.mdb"));
}

qint64 CompanyFiles::count(pl::Database &db, const QString &table)
{
    // The table name is pasted into the statement exactly as given.
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong();
}

} // namespace pltest

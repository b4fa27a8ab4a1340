#pragma once
// A fresh copy of the company template in a throw-away program folder, for store tests that need
// no windows: one connection to work on, and more on the same file when asked.

#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace booktest {

class CompanyFile
{
public:
    CompanyFile()
    {
        QDir().mkpath(m_home.file(QStringLiteral("Data/Data 1")));
        QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), path());
        m_db = connect();
    }

    QString path() const { return m_home.file(QStringLiteral("Data/Data 1/Quillon12.mdb")); }
    pl::Database &db() { return *m_db; }
    // Another connection to the same file, as another program would hold.
    pl::DatabasePtr connect() const { return pl::Database::open(path(), pl::Settings::dataPassword()); }

private:
    pltest::TestProgramFolder m_home;
    pl::DatabasePtr m_db;
};

} // namespace booktest

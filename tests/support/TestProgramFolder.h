#pragma once
// A throw-away program folder with fresh copies of the shipped data files, its own settings
// and its own ODBC file, for one test.

#include <QString>
#include <QTemporaryDir>

namespace pltest {

class TestProgramFolder
{
public:
    TestProgramFolder();
    ~TestProgramFolder();

    QString path() const { return m_home.path(); }
    // A file or folder inside the program folder, e.g. "BarDb/dbCake.mdb".
    QString file(const QString &relative) const;
    void remove(const QString &relative) const;
    QString settingsFolder() const { return m_config.path(); }
    QString odbcIni() const;

private:
    QTemporaryDir m_home;
    QTemporaryDir m_config;
};

} // namespace pltest

#pragma once
// The user's ODBC data sources (unixODBC's user odbc.ini, or the file ODBCINI names). The file is
// shared with other programs: it is changed under a lock and replaced whole, never rewritten in place.

#include <QList>
#include <QString>
#include <utility>

namespace pagelark {

class OdbcDataSource
{
public:
    using Attributes = QList<std::pair<QString, QString>>;

    // Writes the data source: an existing one of that name is replaced, so only the driver and the
    // attributes given remain; every other section stays as it was. Nothing is written when the
    // source already holds exactly these values. Throws pl::RuntimeError when the file cannot be
    // locked, read or replaced.
    static void writeUserDataSource(const QString &name, const QString &driver, const Attributes &attributes);
    // The user's odbc.ini.
    static QString userIniFile();
};

} // namespace pagelark

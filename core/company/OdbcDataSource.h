#pragma once
// The user's ODBC data sources (unixODBC's user odbc.ini, or the file ODBCINI names).

#include <QList>
#include <QString>
#include <utility>

namespace pagelark {

class OdbcDataSource
{
public:
    using Attributes = QList<std::pair<QString, QString>>;

    // Writes the data source afresh: an existing one of that name is replaced, so only the
    // attributes given remain. Throws pl::RuntimeError with the installer's message when refused.
    static void writeUserDataSource(const QString &name, const QString &driver, const Attributes &attributes);
};

} // namespace pagelark

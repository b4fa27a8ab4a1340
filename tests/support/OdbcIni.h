#pragma once
// Reads back what the program wrote into the user's ODBC data sources, through the installer library (odbcinst).

#include <QString>

namespace pltest {

// One value of a user data source; "" when the source or the key is not there.
QString odbcUserValue(const QString &dataSource, const QString &key);

} // namespace pltest

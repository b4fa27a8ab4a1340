#include "tests/support/OdbcIni.h"

#include <QByteArray>

#include <odbcinst.h>

namespace pltest {

QString odbcUserValue(const QString &dataSource, const QString &key)
{
    char value[4096] = {};
    SQLSetConfigMode(ODBC_USER_DSN);
    const int length = SQLGetPrivateProfileString(dataSource.toUtf8().constData(), key.toUtf8().constData(), "",
                                                  value, sizeof value, "odbc.ini");
    SQLSetConfigMode(ODBC_BOTH_DSN);
    return length > 0 ? QString::fromUtf8(value, length) : QString();
}

} // namespace pltest

/*
 * Registers a user ODBC data source: it writes the name with its driver, then writes each
 * attribute into odbc.ini under that name. Any refusal throws a pl::RuntimeError that carries the
 * installer's first message.
 */
#include "core/company/OdbcDataSource.h"

#include "platform/data/RuntimeError.h"

#include <QByteArray>

#include <odbcinst.h>

namespace pagelark {

namespace {

constexpr const char *OdbcIni = "odbc.ini";

// The installer is asked for its first error only. When that call fails, the code stays 0 and the
// description is just the given text.
[[noreturn]] void throwInstallerError(const QString &what)
{
    DWORD code = 0;
    char message[SQL_MAX_MESSAGE_LENGTH] = {};
    WORD length = 0;
    QString description = what;
    if (SQLInstallerError(1, &code, message, sizeof message, &length) == SQL_SUCCESS)
        description += QStringLiteral(": ") + QString::fromLocal8Bit(message);
    throw pl::RuntimeError(long(code), description);
}

// User data sources only, for as long as it lives.
class UserConfigMode
{
public:
    // The mode switches to user sources while the object lives and goes back to both when it is
    // destroyed, so a throw also restores it.
    UserConfigMode() { SQLSetConfigMode(ODBC_USER_DSN); }
    ~UserConfigMode() { SQLSetConfigMode(ODBC_BOTH_DSN); }
    UserConfigMode(const UserConfigMode &) = delete;
    UserConfigMode &operator=(const UserConfigMode &) = delete;
};

} // namespace

void OdbcDataSource::writeUserDataSource(const QString &name, const QString &driver, const Attributes &attributes)
{
    const QByteArray dsn = name.toUtf8();
    // This is a named local, so the user mode holds until the function returns.
    const UserConfigMode userMode;
    if (!SQLWriteDSNToIni(dsn.constData(), driver.toUtf8().constData()))
        throwInstallerError(QStringLiteral("The data source \"%1\" could not be registered").arg(name));
    // Attributes are written in list order. The first one that fails throws, and the ones before
    // it stay written.
    for (const auto &[key, value] : attributes) {
        if (!SQLWritePrivateProfileString(dsn.constData(), key.toUtf8().constData(), value.toUtf8().constData(),
                                          OdbcIni))
            throwInstallerError(QStringLiteral("The data source \"%1\" could not be written").arg(name));
    }
}

} // namespace pagelark

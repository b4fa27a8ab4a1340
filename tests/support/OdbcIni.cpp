#include "tests/support/OdbcIni.h"

#include <QProcess>
#include <QStringList>

namespace pltest {

QString odbcUserValue(const QString &dataSource, const QString &key)
{
    // Asked of a fresh odbcinst each time: the installer library keeps what it has read for a while
    // inside a process, and would not see a file replaced meanwhile.
    QProcess odbcinst;
    odbcinst.start(QStringLiteral("odbcinst"),
                   {QStringLiteral("-q"), QStringLiteral("-s"), QStringLiteral("-n"), dataSource});
    if (!odbcinst.waitForFinished(30000) || odbcinst.exitStatus() != QProcess::NormalExit || odbcinst.exitCode() != 0)
        return QString();
    const QStringList lines = QString::fromUtf8(odbcinst.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1).trimmed();
    }
    return QString();
}

} // namespace pltest

/*
 * Runs a Python script from the source tree, giving it one minute. A timeout, a crash or a
 * non-zero exit becomes a QTest failure that carries the script's stderr.
 */
#include "tests/support/PythonScript.h"

#include <QProcess>
#include <QTest>

namespace pltest {

QString runPython(const QString &script, const QStringList &arguments)
{
    const QString path = qEnvironmentVariable("PAGELARK_SOURCE_DIR", QStringLiteral(PAGELARK_SOURCE_DIR)) + u'/'
                         + script;
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"), QStringList{path} + arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // qFail records the failure but does not leave the calling test function, so the caller
        // gets an empty string and carries on.
        QTest::qFail(
            qPrintable(QStringLiteral("python3 failed: %1").arg(QString::fromUtf8(process.readAllStandardError()))),
            __FILE__, __LINE__);
        return QString();
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QJsonDocument runPythonJson(const QString &script, const QStringList &arguments)
{
    // The empty text left by a failure parses to a null document.
    return QJsonDocument::fromJson(runPython(script, arguments).toUtf8());
}

} // namespace pltest

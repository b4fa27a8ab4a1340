/*
 * Runs command-line tools with a 30-second wait and hands back their output, or a "<program
 * failed: ...>" marker on a timeout or a non-zero exit.
 */
#include "tests/support/PdfText.h"

#include <QProcess>

namespace pltest {

QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &path, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    // Page 5 gives "-f 5 -l 5", with the first and last page the same; the trailing "-" sends the
    // text to standard output.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return runTool(QStringLiteral("pdftotext"), arguments << path << QStringLiteral("-"));
}

} // namespace pltest

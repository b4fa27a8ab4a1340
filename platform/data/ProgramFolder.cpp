#include "platform/data/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pl {

QString programFolder()
{
    const QString home = qEnvironmentVariable("PAGELARK_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // The start opens its first file before the application object exists; the system knows the executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

QString toNativeSeparators(const QString &path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

QString programPath(const QString &relativeName)
{
    QString relative = toNativeSeparators(relativeName);
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return QDir(programFolder()).filePath(relative);
}

} // namespace pl

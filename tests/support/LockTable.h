#pragma once
// The kernel's table of file locks (/proc/locks): whether a process holds a lock on a file, as another
// program deciding whether it is the last one on the file would see it.

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace pltest {

inline bool holdsFileLock(qint64 pid, const QString &path)
{
    struct stat info
    {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // Lines read "1: POSIX  ADVISORY  READ 1234 fd:01:5678 1073741826 1073742335": the pid, then the
    // device (major and minor in hex) and the inode.
    const QString file = QStringLiteral("%1:%2:%3")
                             .arg(major(info.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(minor(info.st_dev), 2, 16, QLatin1Char('0'))
                             .arg(info.st_ino);
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    for (const QByteArray &line : locks.readAll().split('\n')) {
        const QStringList fields = QString::fromLatin1(line).split(u' ', Qt::SkipEmptyParts);
        const qsizetype pidAt = fields.indexOf(QStringLiteral("->")) >= 0 ? 5 : 4; // a waiting lock has "->"
        if (fields.size() > pidAt + 1 && fields.at(pidAt).toLongLong() == pid && fields.at(pidAt + 1) == file)
            return true;
    }
    return false;
}

} // namespace pltest

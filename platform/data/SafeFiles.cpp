/*
 * Wraps POSIX calls that set private file modes, flush to disk and replace files in one step, and
 * tells a full disk apart from other write failures. replaceFileWhole writes a temporary file
 * beside the target, flushes it, then uses renameOver, which renames and flushes the folder
 * through syncToDisk. writeFailure asks isOutOfRoom whether a failed write should be reported as a
 * full disk.
 */
#include "platform/data/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pl {

bool makePrivate(const QString &path)
{
    return ::chmod(QFile::encodeName(path).constData(), S_IRUSR | S_IWUSR) == 0;
}

bool createPrivateFile(const QString &path)
{
    // O_EXCL makes the call fail when the path already exists, so an existing file's mode is never
    // changed here.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool renameOver(const QString &from, const QString &to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // Flushing the folder that holds the target makes the new directory entry last.
    syncToDisk(QFileInfo(to).absolutePath());
    return true;
}

bool replaceFileWhole(const QString &target, const QByteArray &contents)
{
    const QFileInfo info(target);
    // The temporary file sits in the target's folder, so the rename stays within one file system.
    // QTemporaryFile fills in the XXXXXX part.
    QTemporaryFile copy(QDir(info.absolutePath()).filePath(info.fileName() + QStringLiteral(".XXXXXX.part")));
    if (!copy.open())
        return false;
    if (info.exists())
        copy.setPermissions(QFile(target).permissions());
    if (copy.write(contents) != contents.size() || !copy.flush() || ::fsync(copy.handle()) != 0)
        return false;
    copy.close();
    if (!renameOver(copy.fileName(), target))
        return false;
    // Automatic removal is turned off only after a successful rename. On every earlier return, the
    // temporary file is deleted when copy goes out of scope.
    copy.setAutoRemove(false);
    return true;
}

bool isOutOfRoom(const QString &folder)
{
    const QByteArray probe = QFile::encodeName(
        QDir(folder).filePath(QStringLiteral(".room-probe-%1").arg(QCoreApplication::applicationPid())));
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return errno == ENOSPC || errno == EDQUOT;
    // Some file systems find out only when the data goes to disk.
    const bool written = ::write(fd, "x", 1) == 1 && ::fsync(fd) == 0;
    // errno is saved before close and unlink run, because either call may overwrite it.
    const int writeError = errno;
    ::close(fd);
    ::unlink(probe.constData());
    return !written && (writeError == ENOSPC || writeError == EDQUOT);
}

bool isWritableFolder(const QString &folder)
{
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

bool isWritableFile(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString noRoomLeftIn(const QString &folder)
{
    return QStringLiteral("Disk full: no room left in %1").arg(folder);
}

RuntimeError writeFailure(const QString &folder, const RuntimeError &otherwise)
{
    if (isOutOfRoom(folder))
        return RuntimeError(ErrorNumber::DiskFull, noRoomLeftIn(folder));
    return otherwise;
}

} // namespace pl

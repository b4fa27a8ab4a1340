/*
 * Takes write access away from one file for a test's lifetime. It first sets mode 0400, and if the
 * process can still write the file, it bind-mounts the file read-only over itself. The destructor
 * undoes both.
 */
#include "tests/support/ReadOnlyFile.h"

#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace pltest {

ReadOnlyFile::ReadOnlyFile(QString path) : m_path(std::move(path)), m_permissions(QFile::permissions(m_path))
{
    // The earlier permissions were already saved in the initialiser list, so the destructor can
    // put them back.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner);
    if (isReadOnly())
        return;
    m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), m_path, m_path}) == 0;
    if (m_mounted)
        QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), m_path});
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path}); // also while it is still open
    QFile::setPermissions(m_path, m_permissions);
}

bool ReadOnlyFile::isReadOnly() const
{
    return ::access(QFile::encodeName(m_path).constData(), W_OK) != 0;
}

} // namespace pltest

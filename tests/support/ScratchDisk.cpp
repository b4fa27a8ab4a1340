/*
 * Mounts a tmpfs of the chosen size over a temporary folder and can fill it to the last byte or
 * mount it again read-only. The destructor unmounts it lazily, so files still open do not block
 * the unmount.
 */
#include "tests/support/ScratchDisk.h"

#include <QFile>
#include <QProcess>

namespace pltest {

ScratchDisk::ScratchDisk(const QString &size)
{
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=") + size, QStringLiteral("tmpfs"), m_root.path()});
    // The disk counts as mounted only when the folder exists and mount ran to a normal exit with
    // code 0.
    m_mounted = m_root.isValid() && mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit
                && mount.exitCode() == 0;
}

ScratchDisk::~ScratchDisk()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_root.path()});
}

void ScratchDisk::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    // Writes 4096-byte blocks until a short write or a failed flush shows the disk is full;
    // whatever fit stays in the file.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

bool ScratchDisk::makeReadOnly()
{
    return m_mounted
           && QProcess::execute(QStringLiteral("mount"),
                                {QStringLiteral("-o"), QStringLiteral("remount,ro"), m_root.path()})
                  == 0;
}

} // namespace pltest

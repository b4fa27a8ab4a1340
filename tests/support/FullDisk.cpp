/*
 * Mounts a 256 kB tmpfs over a temporary folder through the mount command and records whether that
 * worked. The destructor unmounts it only in that case. fill() writes 4 kB blocks until a write or
 * flush comes up short.
 */
#include "tests/support/FullDisk.h"

#include <QFile>
#include <QProcess>

namespace pltest {

FullDisk::FullDisk()
{
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=256k"), QStringLiteral("tmpfs"), m_root.path()});
    // The mount counts only when the temporary folder exists and mount exits normally with code 0.
    m_mounted = m_root.isValid() && mount.waitForFinished() && mount.exitStatus() == QProcess::NormalExit
                && mount.exitCode() == 0;
}

FullDisk::~FullDisk()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_root.path()});
}

void FullDisk::fill()
{
    QFile filler(filePath(QStringLiteral("filler")));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    // The first partial write or failed flush means the disk is full, and that ends the loop.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
}

} // namespace pltest

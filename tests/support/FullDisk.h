#pragma once
// A small file system of the test's own, filled to the brim, to see how a write that finds no room is
// reported. Mounting one needs root: where it cannot be mounted, the test skips with PLTEST_NEED_FULL_DISK.

#include <QString>
#include <QTemporaryDir>

namespace pltest {

class FullDisk
{
public:
    // Mounts a 256 kB tmpfs in a temporary folder; fill() fills it.
    FullDisk();
    ~FullDisk();
    FullDisk(const FullDisk &) = delete;
    FullDisk &operator=(const FullDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_root.path(); }
    QString filePath(const QString &name) const { return m_root.filePath(name); }

    // Writes a file until no byte more fits. Folders and files the test wants there are made before.
    void fill();

private:
    QTemporaryDir m_root;
    bool m_mounted = false;
};

} // namespace pltest

#define PLTEST_NEED_FULL_DISK(disk)                                                                                    \
    if (!(disk).isMounted())                                                                                           \
    QSKIP("a small file system to fill needs the right to mount one (run as root)")

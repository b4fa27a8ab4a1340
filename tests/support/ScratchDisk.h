#pragma once
// A small file system of the test's own, to see how a write that finds no room, or a folder that cannot be
// written at all, is reported. Mounting one needs root: where it cannot be mounted, the test skips with
// PLTEST_NEED_SCRATCH_DISK.

#include <QString>
#include <QTemporaryDir>

namespace pltest {

class ScratchDisk
{
public:
    // Mounts a tmpfs of the given size ("256k", "16m") in a temporary folder.
    explicit ScratchDisk(const QString &size = QStringLiteral("256k"));
    ~ScratchDisk();
    ScratchDisk(const ScratchDisk &) = delete;
    ScratchDisk &operator=(const ScratchDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    QString path() const { return m_root.path(); }
    QString filePath(const QString &name) const { return m_root.filePath(name); }

    // Writes a file until no byte more fits. Folders and files the test wants there are made before.
    void fill();
    // Mounts it again read-only, with what it holds; false when that is refused.
    bool makeReadOnly();

private:
    QTemporaryDir m_root;
    bool m_mounted = false;
};

} // namespace pltest

#define PLTEST_NEED_SCRATCH_DISK(disk)                                                                                 \
    if (!(disk).isMounted())                                                                                           \
    QSKIP("a small file system of the test's own needs the right to mount one (run as root)")

#pragma once
// Makes one file read-only for a test, as an earlier run on read-only files leaves its logs: mode 0400 and,
// since a mode does not stop root, a read-only bind mount of the file over itself where the test may mount.
// Both are undone when it goes.

#include <QFileDevice>
#include <QString>

namespace pltest {

class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(QString path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile &) = delete;
    ReadOnlyFile &operator=(const ReadOnlyFile &) = delete;

    // Whether this process can no longer write the file.
    bool isReadOnly() const;

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
    bool m_mounted = false;
};

} // namespace pltest

#define PLTEST_NEED_READ_ONLY_FILE(file)                                                                               \
    if (!(file).isReadOnly())                                                                                          \
    QSKIP("a file that root cannot write needs the right to mount (run as root) or a user other than root")

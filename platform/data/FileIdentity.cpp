/*
 * Looks up the device and inode of the file a path names now, through stat(); when stat fails, the
 * result is none, and the QString overload encodes the name as QFile does and passes it on.
 */
#include "platform/data/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace pl {

std::optional<FileIdentity> fileIdentityAt(const char *path)
{
    struct stat info
    {};
    if (::stat(path, &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

std::optional<FileIdentity> fileIdentityAt(const QString &path)
{
    return fileIdentityAt(QFile::encodeName(path).constData());
}

} // namespace pl

#pragma once
// A file as the system knows it, whatever it is named: its device and inode. A data file moved, replaced by a
// copy or deleted while a connection has it open leaves that connection on the file it opened, while its path
// names another file or none.

#include <QString>

#include <optional>

namespace pl {

struct FileIdentity
{
    unsigned long long device = 0;
    unsigned long long inode = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

// The file the path names now; none when the system finds none (errno then says why).
std::optional<FileIdentity> fileIdentityAt(const QString &path);
std::optional<FileIdentity> fileIdentityAt(const char *path);

} // namespace pl

#pragma once
// The file access of one write-back connection: the default file access as it stands when the connection
// opens (the engine's own, or a layer put over it, such as a test's slowed disk), with one change. A log already
// there is opened as it is, not for creating: the engine flushes the folder with the first flush of every log it
// opened for creating, which for a log already there (its commits flushed it with its folder) would be one
// flush more in every write-back, for nothing. Every other method goes to the file access below as it is,
// handed that file access, as the engine's own shims do; the files it opens are that file access's own.

#include "platform/libraries/EngineLibraries.h"

#include <QByteArray>
#include <memory>

namespace pl {

class WriteBackFileAccess
{
public:
    // Registered under a name of its own over the default file access of the moment; null when the engine has
    // none or refuses it.
    static std::unique_ptr<WriteBackFileAccess> overDefault();
    // Unregistered: only once the connection opened through it is closed.
    ~WriteBackFileAccess();
    WriteBackFileAccess(const WriteBackFileAccess &) = delete;
    WriteBackFileAccess &operator=(const WriteBackFileAccess &) = delete;

    // What sqlite3_open_v2 takes to open a connection through it.
    const char *name() const { return m_name.constData(); }

private:
    WriteBackFileAccess(sqlite3_vfs *below, QByteArray name);

    QByteArray m_name;
    sqlite3_vfs m_vfs{};
};

} // namespace pl

#pragma once
// The file access of one write-back connection: the file access of the connection whose commits it writes back
// (the engine's own, or a layer put over it, such as a test's slowed disk), with two changes.
// - It opens the data file only when that is the very file the committing connection has open: a path that now
//   names another file (the file moved, replaced by a copy, deleted and made again) is refused before anything
//   of that file, its log or its log's index is read or written, so the write-back cannot mix one file's log
//   into another file.
// - A log already there is opened as it is, not for creating: the engine flushes the folder with the first flush
//   of every log it opened for creating, which for a log already there (its commits flushed it with its folder)
//   would be one flush more in every write-back, for nothing.
// Every other method goes to the file access below as it is, handed that file access, as the engine's own shims
// do; the files it opens are that file access's own.

#include "platform/data/FileIdentity.h"
#include "platform/libraries/EngineLibraries.h"

#include <QByteArray>
#include <memory>

namespace pl {

class WriteBackFileAccess
{
public:
    // Registered under a name of its own over the file access below (null: the default one of the moment), to
    // open nothing but that file as the data file; null when the engine has no file access or refuses it.
    static std::unique_ptr<WriteBackFileAccess> over(sqlite3_vfs *below, FileIdentity file);
    // Unregistered: only once the connection opened through it is closed.
    ~WriteBackFileAccess();
    WriteBackFileAccess(const WriteBackFileAccess &) = delete;
    WriteBackFileAccess &operator=(const WriteBackFileAccess &) = delete;

    // What sqlite3_open_v2 takes to open a connection through it.
    const char *name() const { return m_name.constData(); }
    // The data file's path named another file than the one wanted, so the opening was refused.
    bool refusedAnotherFile() const { return m_refusedAnotherFile; }

private:
    WriteBackFileAccess(sqlite3_vfs *below, FileIdentity file, QByteArray name);
    friend struct WriteBackFileMethods;

    QByteArray m_name;
    sqlite3_vfs *m_below;
    FileIdentity m_file;
    bool m_refusedAnotherFile = false; // set while the connection opens, on its thread
    sqlite3_vfs m_vfs{};
};

} // namespace pl

#pragma once
// The key each data file is opened with. On POSIX, closing any descriptor of a file drops every lock the
// process holds on it, and SQLite's lock on a file in write-ahead-log mode is what tells another program it
// is not the last one on it (the last one writes the log back and deletes it). So the program reads a file's
// salt itself only while none of its connections has that file open; later openings reuse what was read, and
// a key derived once is kept for the rest of the run.

#include "platform/data/FileIdentity.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace pl {

// One connection's hold on a data file (its device and inode), counted while it lives: while any is held, the
// file's own bytes are never read outside the engine.
class DataFileUse
{
public:
    ~DataFileUse();
    DataFileUse(const DataFileUse &) = delete;
    DataFileUse &operator=(const DataFileUse &) = delete;

    // The file the connection opened, whatever its path names later.
    FileIdentity file() const { return m_file; }

private:
    friend struct DataFileUses;
    explicit DataFileUse(FileIdentity file) : m_file(file) {}
    FileIdentity m_file;
};

struct KeyedFile
{
    // What sqlite3_key takes: the derived key in the engine's raw form (x'hex'), or the password itself when
    // the engine derives it (a file this process made, a file too short to hold a salt, an engine that derives
    // differently).
    QByteArray key;
    // Held by the connection for as long as it is open; null when the file cannot be found.
    std::unique_ptr<DataFileUse> use;
    // No other connection of this process had the file open.
    bool firstOfOurs = true;
    // A connection of ours has another file open under this path: the file there now was put in its place while
    // it was open (moved, replaced by a copy). Nothing of it is read, and no key is given: a connection to it
    // would take over the log index that connection is using.
    bool anotherFileOpenThere = false;
};

// The key for opening the existing file at path, with the file counted as in use from now on; none while another
// file of ours is open under that path.
KeyedFile keyForOpening(const QString &path, const QString &password);
// The use of a file this process has just created: its key is the engine's own.
std::unique_ptr<DataFileUse> useOfNewFile(const QString &path);
// How many keys the run has derived so far: one per salt and password, however many files share them.
int keysDerived();

} // namespace pl

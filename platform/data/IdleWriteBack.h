#pragma once
// Each data file's write-ahead log written back into the file once the file has been idle for a moment after a
// commit, so that the file alone, copied by hand, holds every save. The commit itself only asks for it: a save
// takes no more time and no more flushes.
//
// The write-back runs on a thread of its own, through a connection of its own to the file, opened for the
// write-back and closed after it: it never touches the connection that committed, which another thread may be
// using, nor waits for the window. A commit is noted by its file, so a connection closed right after its commit
// (an import's) is written back all the same. The write-back writes only into the very file the committing
// connection has open, through that connection's own file access: a path that now names another file (moved,
// replaced by a copy) is left alone, its log and its log's index too. A write-back that cannot finish (another
// program reads the log) or fails in a way that may pass (busy, a full disk, a log that cannot be written, a
// share out of reach, a file renamed away for a moment) is tried again later, less often the longer it fails;
// a file that holds no database the password opens is given up. The data log has one line for each of these
// runs of failures that is about the file itself.

#include "platform/data/FileIdentity.h"

#include <QString>

struct sqlite3_vfs;

namespace pl::idleWriteBack {

// How long a file stays idle after its last commit before its log is written back.
constexpr int IdleMs = 1000;

// The data file a connection of ours has open, as its write-back needs it.
struct OpenFile
{
    QString path;
    // The file the connection opened: only that one is written into.
    FileIdentity file;
    // The connection's own file access (null: the default one as the write-back opens).
    sqlite3_vfs *fileAccess = nullptr;
};

// From any thread, once a commit has ended, or when a file opens with a log that may hold commits not yet
// written back (a run that was killed). Nothing happens without an application object: the write-back thread
// ends with it.
void writeBackWhenIdle(const OpenFile &file, const QString &password);

// Which commits to the file have been noted so far; taken before a checkpoint that empties the file's log.
unsigned long long notedSoFar(const QString &path);
// After such a checkpoint: the write-back of the commits noted up to that mark has been done by it, so none
// waits for them (a file renamed or removed right after, as company creation's own, is no longer looked for).
void writtenBackUpTo(const QString &path, unsigned long long noted);

// Tests shorten the wait, so that write-backs run among commits, or lengthen it to look at a file before its
// write-back; files already waiting are due by the new wait.
void setIdleDelay(int milliseconds);

} // namespace pl::idleWriteBack

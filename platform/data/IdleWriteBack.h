#pragma once
// Each data file's write-ahead log written back into the file once the file has been idle for a moment after a
// commit, so that the file alone, copied by hand, holds every save. The commit itself only asks for it: a save
// takes no more time and no more flushes.
//
// The write-back runs on a thread of its own, through a connection of its own to the file, opened for the
// write-back and closed after it: it never touches the connection that committed, which another thread may be
// using, nor waits for the window. A commit is noted by its file, so a connection closed right after its commit
// (an import's) is written back all the same.

#include <QString>

namespace pl::idleWriteBack {

// How long a file stays idle after its last commit before its log is written back.
constexpr int IdleMs = 1000;

// From any thread. Nothing happens without an application object: the write-back thread ends with it.
void noteCommit(const QString &path, const QString &password);

// Tests shorten the wait, so that write-backs run among commits.
void setIdleDelay(int milliseconds);

} // namespace pl::idleWriteBack

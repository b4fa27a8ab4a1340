#pragma once
// Each data file's write-ahead log written back into the file once the file has been idle for a moment after a
// commit, so that the file alone, copied by hand, holds every save. The commit itself only asks for it: a save
// takes no more time and no more flushes.
//
// The write-back runs on a thread of its own, through a connection of its own to the file, opened for the
// write-back and closed after it: it never touches the connection that committed, which another thread may be
// using, nor waits for the window. A commit is noted by its file, so a connection closed right after its commit
// (an import's) is written back all the same. A write-back that cannot finish (another program reads the log)
// or fails in a way that may pass (busy, a full disk, a log that cannot be written, a share out of reach) is
// tried again later, less often the longer it fails; a file that is gone, or that the password no longer opens,
// is given up with a line in the data log.

#include <QString>

#include <optional>

namespace pl::idleWriteBack {

// How long a file stays idle after its last commit before its log is written back.
constexpr int IdleMs = 1000;

// From any thread, once a commit has ended, or when a file opens with a log that may hold commits not yet
// written back (a run that was killed). Nothing happens without an application object: the write-back thread
// ends with it.
void writeBackWhenIdle(const QString &path, const QString &password);

// Tests shorten the wait, so that write-backs run among commits, or lengthen it to look at a file before its
// write-back; files already waiting are due by the new wait.
void setIdleDelay(int milliseconds);

// How many tries of the file's waiting write-back have failed so far; none once no write-back waits for the
// file (done, or given up). Tests follow a write-back with it.
std::optional<int> failedTries(const QString &path);

} // namespace pl::idleWriteBack

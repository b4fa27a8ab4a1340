#pragma once
// Each data file's write-ahead log written back into the file once the program has been idle for a moment
// after a commit, so that the file alone, copied by hand, holds every save. The commit itself only asks for
// it: a save takes no more time and no more flushes.

#include <memory>

namespace pl {

class Database;

namespace idleWriteBack {

// How long the program stays idle after the last commit before the log is written back.
constexpr int IdleMs = 1000;

// From any thread, the connection's own included (it is not used here). Nothing happens without an
// application object: its event loop is what tells idleness.
void noteCommit(std::weak_ptr<Database> file);

} // namespace idleWriteBack
} // namespace pl

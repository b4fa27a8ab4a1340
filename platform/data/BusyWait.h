#pragma once
// A statement that finds the file held by another program waits for it, up to a limit. Someone may want to know
// while that wait lasts (a window shows the wait cursor): an observer is told when a wait starts and when it ends,
// on the thread that waits.

struct sqlite3;

namespace pl {

class BusyWaitObserver
{
public:
    virtual ~BusyWaitObserver() = default;
    virtual void waitStarted() = 0;
    // The file was had, or the wait gave up.
    virtual void waitEnded() = 0;
};

// One observer for the whole process; nullptr for none. The observer must outlive every wait. Returns the one it
// replaces, so a new one can pass on what it is told.
BusyWaitObserver *setBusyWaitObserver(BusyWaitObserver *observer);

// Makes a statement of this connection wait up to limitMs for a file another connection holds, telling the
// observer. The wait's steps are the engine's own busy timeout's.
int waitWhenBusy(sqlite3 *db, int limitMs);

// Held while the engine runs a statement on this thread: a wait it started that did not give up ended with the
// statement's step.
class BusyWaitSpan
{
public:
    BusyWaitSpan() = default;
    ~BusyWaitSpan();
    BusyWaitSpan(const BusyWaitSpan &) = delete;
    BusyWaitSpan &operator=(const BusyWaitSpan &) = delete;
};

} // namespace pl

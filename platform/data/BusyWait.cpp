#include "platform/data/BusyWait.h"

#include "platform/libraries/EngineLibraries.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <thread>

namespace pl {

namespace {

std::atomic<BusyWaitObserver *> observer{nullptr};
// Whether a statement on this thread is waiting, or waited and has not finished its step yet.
thread_local bool waiting = false;

// The engine's busy timeout sleeps these steps in turn, then the last one again and again: a short wait is
// noticed soon, a long one costs little.
constexpr int Delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
constexpr int Totals[] = {0, 1, 3, 8, 18, 33, 53, 78, 103, 128, 178, 228};
constexpr int LastStep = int(std::size(Delays)) - 1;

void endWait()
{
    if (!waiting)
        return;
    waiting = false;
    if (BusyWaitObserver *told = observer.load())
        told->waitEnded();
}

int onBusy(void *limit, int count)
{
    if (count == 0 && !waiting) {
        waiting = true;
        if (BusyWaitObserver *told = observer.load())
            told->waitStarted();
    }
    const int limitMs = int(reinterpret_cast<std::intptr_t>(limit));
    int delay = Delays[count < LastStep ? count : LastStep];
    const int waited = count < LastStep ? Totals[count] : Totals[LastStep] + Delays[LastStep] * (count - LastStep);
    if (waited + delay > limitMs) {
        delay = limitMs - waited;
        if (delay <= 0) {
            endWait();
            return 0;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return 1;
}

} // namespace

BusyWaitObserver *setBusyWaitObserver(BusyWaitObserver *told)
{
    return observer.exchange(told);
}

int waitWhenBusy(sqlite3 *db, int limitMs)
{
    return sqlite().busy_handler(db, &onBusy, reinterpret_cast<void *>(std::intptr_t(limitMs)));
}

BusyWaitSpan::~BusyWaitSpan()
{
    endWait();
}

} // namespace pl

// Start to first window as the user waits for it: a new process each run, from its start until its first
// window is painted (the files opened after that paint not counted), for the program and for a bare Qt Widgets program on the same machine, and the ratio.

#include "core/windows/shell/KeptSplashPicture.h"
#include "tests/support/TestProgramFolder.h"

#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// From the process start to its first painted window, as the child reports the paint.
double startMs(const QString &program)
{
    QProcess process;
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    process.start(program, {});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    bool ok = false;
    const long long painted = process.readAllStandardOutput().trimmed().toLongLong(&ok);
    if (!ok)
        return -1;
    return double(painted - std::chrono::nanoseconds(start).count()) / 1e6;
}

// Each start keeps the splash picture for the next; a first start (no picture kept yet) also opens the
// splash's data file, key derivation included, before its first paint.
enum class Start { Again, First };

void timeStarts(benchmark::State &state, Start start)
{
    pltest::TestProgramFolder home;
    // One start of each first, so both find their libraries in the page cache.
    startMs(QStringLiteral(STARTUP_PROGRAM));
    startMs(QStringLiteral(STARTUP_BARE));
    double ours = 0;
    double bare = 0;
    for (auto _ : state) {
        if (start == Start::First) {
            state.PauseTiming();
            pagelark::KeptSplashPicture::inProgramFolder().forget();
            state.ResumeTiming();
        }
        const double oursMs = startMs(QStringLiteral(STARTUP_PROGRAM));
        state.PauseTiming();
        const double bareMs = startMs(QStringLiteral(STARTUP_BARE));
        state.ResumeTiming();
        if (oursMs < 0 || bareMs < 0) {
            state.SkipWithError("a start failed");
            break;
        }
        ours += oursMs;
        bare += bareMs;
    }
    const double runs = double(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["bare_qt_ms"] = bare / runs;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}

void BM_StartToFirstWindow(benchmark::State &state)
{
    timeStarts(state, Start::Again);
}
BENCHMARK(BM_StartToFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstStartToFirstWindow(benchmark::State &state)
{
    timeStarts(state, Start::First);
}
BENCHMARK(BM_FirstStartToFirstWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Opening the four data files and reaching the splash window.

#include "core/session/ProgramState.h"
#include "core/shell/Startup.h"
#include "tests/support/TestProgramFolder.h"
#include "platform/widgets/WindowRegistry.h"
#include "app/Windows.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_StartToSplash(benchmark::State &state)
{
    pltest::TestProgramFolder home;
    for (auto _ : state) {
        pagelark::resetProgramState();
        pl::WindowRegistry::instance().reset();
        pagelark::registerProgramWindows();
        if (!pagelark::Main())
            state.SkipWithError("start failed");
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StartToSplash)->Unit(benchmark::kMillisecond);

} // namespace

// From showing the company list to the last of 20 companies listed.

#include "app/Windows.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/Startup.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int CompanyCount = 20;

// Gives each of the 20 companies its own folder, Data/Data 1 to Data/Data 20, with a copy of the
// backup database and one inserted Company row named "Library N", so the list has twenty entries
// to read.
void makeCompanies(const pltest::TestProgramFolder &home)
{
    for (int number = 1; number <= CompanyCount; ++number) {
        const QString folder = home.file(QStringLiteral("Data/Data %1").arg(number));
        QDir().mkpath(folder);
        QFile::copy(home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), folder + QStringLiteral("/Quillon12.mdb"));
        pl::Database::open(folder + QStringLiteral("/Quillon12.mdb"), pl::Settings::dataPassword())
            ->insert(QStringLiteral("Company"),
                     {{QStringLiteral("CompanyName"), QStringLiteral("Library %1").arg(number)},
                      {QStringLiteral("city"), QStringLiteral("Pune")}});
    }
}

void BM_CompanyListOfTwentyComplete(benchmark::State &state)
{
    pltest::TestProgramFolder home;
    makeCompanies(home);
    // Program state and the window registry are reset before the windows are registered again, so
    // the run starts from the state a fresh start would have.
    pagelark::resetProgramState();
    auto &registry = pl::WindowRegistry::instance();
    registry.reset();
    pagelark::registerProgramWindows();
    pagelark::openSystemDataFiles(pagelark::program());
    pagelark::mainWindow()->show();

    for (auto _ : state) {
        auto *list = pagelark::showWindow<pagelark::frmCompanyList>();
        QElapsedTimer waited;
        waited.start();
        // Pumps events in waits of at most 5 ms until the list stops reading, giving up after 30
        // seconds; the count check below then marks a run whose list stayed short.
        while (list->isReading() && waited.elapsed() < 30000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        if (list->Lv1->topLevelItemCount() != CompanyCount)
            state.SkipWithError("not every company was listed");
        // Unloading and deleting the window lie outside the timing, so each iteration measures
        // only showing and filling the list; flushing DeferredDelete removes the closed window
        // before the next iteration.
        state.PauseTiming();
        list->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    registry.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_CompanyListOfTwentyComplete)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

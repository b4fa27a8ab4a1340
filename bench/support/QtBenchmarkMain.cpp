// The entry of every benchmark that needs a Qt application: headless, with the program's allocator
// settings and font substitutions, then Google Benchmark.

#include "platform/report/ReportAllocator.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's own main() does.
    pl::tuneAllocatorForReports();
    QApplication application(argc, argv);
    pl::substituteWindowsFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The entry of every benchmark that needs a Qt application: headless, on a copy of the built program folder,
// with the program's allocator settings and font substitutions, then Google Benchmark.

#include "platform/report/ReportAllocator.h"
#include "platform/widgets/Fonts.h"

#include <QApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The benches copy their program folders from the one this build made, unless told otherwise.
    if (qEnvironmentVariableIsEmpty("PAGELARK_TEMPLATE_HOME"))
        qputenv("PAGELARK_TEMPLATE_HOME", PAGELARK_BUILT_HOME);
    // As the program's own main() does.
    pl::tuneAllocatorForReports();
    QApplication application(argc, argv);
    pl::substituteWindowsFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "catalogue/windows/ImportRun.h"

#include "core/session/CompanyDatabase.h"
#include "platform/data/Settings.h"
#include "platform/sheets/SheetReader.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>

namespace pagelark {

bool runImport(QWidget *window, const ImportWork &work)
{
    const QString companyFile = companyDatabase().path();
    const QString password = pl::Settings::dataPassword();
    std::atomic<int> percent{0};
    std::atomic<bool> cancelRequested{false};
    bool cancelled = false;
    std::exception_ptr failure;

    // The window's connection stays with the window; the import writes through its own, in one
    // transaction that a cancel or a failure rolls back.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            const pl::DatabasePtr db = pl::Database::open(companyFile, password);
            work(*db, [&](int done) {
                percent = done;
                return !cancelRequested;
            });
        } catch (const pl::sheets::SheetReadCancelled &) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    QProgressDialog progress(QStringLiteral("Importing the rows of the workbook ..."), QStringLiteral("&Cancel"), 0,
                             100, window);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    QObject::connect(&progress, &QProgressDialog::canceled, [&] {
        cancelRequested = true;
        progress.setLabelText(QStringLiteral("Cancelling ..."));
    });
    QTimer tick;
    tick.setInterval(100);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (progress.wasCanceled())
            cancelRequested = true;
        else
            progress.setValue(percent);
    });

    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    progress.show();
    worker->start();
    tick.start();
    loop.exec();
    worker->wait();
    tick.stop();
    progress.close();

    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}

} // namespace pagelark

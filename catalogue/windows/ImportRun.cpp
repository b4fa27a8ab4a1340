/*
 * Runs a piece of work on its own thread while the window's thread waits in a local event loop,
 * driving a modal progress dialog from a timer. The two threads share only the atomic percent and
 * cancel flags. The cancelled flag and any exception are read only after the thread has been
 * joined, and the exception is then raised again on the caller's thread.
 */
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

bool runWithProgress(QWidget *window, const QString &label,
                     const std::function<void(const std::function<bool(int percent)> &progress)> &work)
{
    // These two are atomic because the worker writes and reads them while the timer reads and
    // writes them on the window's thread.
    std::atomic<int> percent{0};
    std::atomic<bool> cancelRequested{false};
    bool cancelled = false;
    std::exception_ptr failure;

    // The references stay valid because this function waits for the thread before it returns.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            // The callback stores the share done and answers false once Cancel was asked for. The
            // work then throws SheetReadCancelled, which is counted as a cancel.
            work([&](int done) {
                percent = done;
                return !cancelRequested;
            });
        } catch (const pl::sheets::SheetReadCancelled &) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    QProgressDialog progress(label, QStringLiteral("&Cancel"), 0, 100, window);
    progress.setWindowModality(Qt::ApplicationModal);
    // With auto close and auto reset off, reaching 100 neither hides nor resets the dialog; it
    // closes only below.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    QObject::connect(&progress, &QProgressDialog::canceled, [&] {
        cancelRequested = true;
        progress.setLabelText(QStringLiteral("Cancelling ..."));
    });
    QTimer tick;
    tick.setInterval(100);
    // Polling every 100 ms keeps every dialog update on the window's thread.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (progress.wasCanceled())
            cancelRequested = true;
        else
            progress.setValue(percent);
    });

    QEventLoop loop;
    // Connecting before start means a thread that finishes at once still ends the loop.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    progress.show();
    worker->start();
    tick.start();
    loop.exec();
    // The join makes sure cancelled and failure are final before they are read.
    worker->wait();
    tick.stop();
    progress.close();

    if (failure)
        std::rethrow_exception(failure);
    return !cancelled;
}

bool runImport(QWidget *window, const ImportWork &work)
{
    const QString companyFile = companyDatabase().path();
    const QString password = pl::Settings::dataPassword();
    // The window's connection stays with the window; the import writes through its own, in one
    // transaction that a cancel or a failure rolls back.
    return runWithProgress(window, QStringLiteral("Importing the rows of the workbook ..."),
                           [&](const std::function<bool(int)> &progress) {
                               // The connection is opened inside the work, so it belongs to the
                               // worker thread; path and password were read before it started.
                               const pl::DatabasePtr db = pl::Database::open(companyFile, password);
                               work(*db, progress);
                           });
}

std::optional<int> countSheetRows(QWidget *window, const QString &path)
{
    int rows = 0;
    bool counted = false;
    try {
        counted = runWithProgress(window, QStringLiteral("Counting the rows of the workbook ..."),
                                  [&](const std::function<bool(int)> &progress) {
                                      pl::sheets::SheetReader reader(path);
                                      reader.setProgress(progress);
                                      rows = reader.usedRowCount();
                                  });
    } catch (const pl::RuntimeError &) {
        return std::nullopt;
    }
    return counted ? std::optional(rows) : std::nullopt;
}

} // namespace pagelark

/*
 * Runs the work on a worker thread while a local event loop keeps an application-modal progress
 * dialog responsive. The two threads share only the atomic percentage and cancel flag. The result
 * and any exception are read only after the thread is joined.
 */
#include "core/windows/controls/ProgressRun.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <memory>

namespace pagelark {

bool runWithProgress(QWidget *window, const QString &label, const std::function<bool(const ProgressReport &)> &work)
{
    std::atomic<int> percent{0};
    std::atomic<bool> cancelRequested{false};
    // This flag and failure are written only by the worker and read only after wait(), so they
    // need no atomics.
    bool finished = false;
    std::exception_ptr failure;

    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            finished = work([&](int done) {
                percent = done;
                return !cancelRequested;
            });
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    QProgressDialog progress(label, QStringLiteral("&Cancel"), 0, 100, window);
    progress.setWindowModality(Qt::ApplicationModal);
    // Reaching 100 must neither hide nor reset the dialog while the work is still running.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    QObject::connect(&progress, &QProgressDialog::canceled, [&] {
        cancelRequested = true;
        progress.setLabelText(QStringLiteral("Cancelling ..."));
    });
    QTimer tick;
    tick.setInterval(100);
    // Every 100 ms the timer copies the worker's percentage to the bar, because the worker never
    // touches the dialog.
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
    // quit only ends the loop; wait joins the thread before the locals it captured by reference go
    // out of scope.
    worker->wait();
    tick.stop();
    progress.close();

    // The worker's exception is raised again here, on the calling thread.
    if (failure)
        std::rethrow_exception(failure);
    return finished;
}

} // namespace pagelark

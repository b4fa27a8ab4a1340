#pragma once
// Plain HTTP for the vendor services. Every call has a short time limit and a cap on what it reads,
// so a stalled or endless host holds up at most the thread that asked, for a few seconds at most.

#include <QByteArray>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <functional>
#include <memory>

namespace pl {

struct HttpReply
{
    bool ok = false;       // the transfer completed (whatever the status)
    bool tooLarge = false; // refused: the reply is longer than the cap
    long status = 0;
    QByteArray body;
    QString error;
};

// Set from any thread to end a transfer early; the transfer then fails.
using HttpCancel = std::shared_ptr<std::atomic<bool>>;

class Http
{
public:
    static constexpr long ConnectTimeoutMs = 3000;
    static constexpr long TotalTimeoutMs = 6000;
    // A download may take a little longer, but a stalled host still gives up within seconds.
    static constexpr long DownloadTimeoutMs = 8000;
    // Small text replies; anything longer is no answer of the services asked.
    static constexpr qint64 TextMaxBytes = 1024 * 1024;

    // A body longer than maxBytes is a failed transfer (tooLarge), not a truncated one.
    static HttpReply get(const QString &url, long totalTimeoutMs = TotalTimeoutMs, qint64 maxBytes = TextMaxBytes,
                         const HttpCancel &cancel = {});
    // Writes the body into the file only when the whole transfer succeeded with a 2xx status and stayed
    // within maxBytes; otherwise nothing new is left on disk. The body goes to disk as it arrives.
    static bool download(const QString &url, const QString &filePath, qint64 maxBytes,
                         long totalTimeoutMs = DownloadTimeoutMs, const HttpCancel &cancel = {});
    // True for an http or https address: the only addresses the program fetches or hands to the desktop.
    static bool isWebAddress(const QString &url);
};

// Runs work on a pool thread and hands its result to done on the receiver's thread. When the receiver
// is destroyed first, done is never called and the work is told to stop through its cancel flag.
template<typename Result>
void runOffThread(QObject *receiver, std::function<Result(const HttpCancel &)> work,
                  std::function<void(const Result &)> done)
{
    const HttpCancel cancel = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(receiver, &QObject::destroyed, [cancel] { cancel->store(true); });
    auto *watcher = new QFutureWatcher<Result>(receiver);
    QObject::connect(watcher, &QFutureWatcher<Result>::finished, receiver, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([work = std::move(work), cancel] { return work(cancel); }));
}

} // namespace pl

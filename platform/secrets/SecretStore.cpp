/*
 * Turns QtKeychain's asynchronous jobs into blocking calls. read, write and remove each build a
 * job for the service name and pass run a lambda that sets the key and data. run waits on a local
 * event loop until the job finishes or TimeLimitMs passes, then maps the job's outcome to a
 * Status. A timeout counts as NoStore.
 */
#include "platform/secrets/SecretStore.h"

#include <QEventLoop>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <functional>
#include <type_traits>

namespace pl {

namespace {

// Runs a job to its end, or until the time limit, without taking the user's keys or clicks meanwhile.
// A job that outlives the limit deletes itself when it finishes.
template<typename Job>
SecretStore::Read run(Job *job, const std::function<void(Job *)> &prepare)
{
    // With auto-delete off, the job outlives its finished signal, so its error and data can still
    // be read afterwards.
    job->setAutoDelete(false);
    // Never the clear-text file some platforms fall back to.
    job->setInsecureFallback(false);
    prepare(job);
    QEventLoop loop;
    bool finished = false;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // The timer's context is the loop, so the timer is dropped once run returns.
    QTimer::singleShot(SecretStore::TimeLimitMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finishes inside start() has already set the flag. Calling exec then would wait
    // out the whole limit, because quit came before the loop ran.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finished) {
        QObject::disconnect(job, nullptr, &loop, nullptr);
        QObject::connect(job, &QKeychain::Job::finished, job, &QObject::deleteLater);
        return {SecretStore::Status::NoStore, {}};
    }
    SecretStore::Read result;
    // Any other error, such as access denied or no backend, counts as NoStore.
    switch (job->error()) {
    case QKeychain::NoError:
        result.status = SecretStore::Status::Done;
        break;
    case QKeychain::EntryNotFound:
        result.status = SecretStore::Status::NotFound;
        break;
    default:
        result.status = SecretStore::Status::NoStore;
        break;
    }
    // This branch is decided at compile time, so only read jobs are asked for textData.
    if constexpr (std::is_same_v<Job, QKeychain::ReadPasswordJob>) {
        if (result.status == SecretStore::Status::Done)
            result.secret = job->textData();
    }
    job->deleteLater();
    return result;
}

} // namespace

SecretStore::SecretStore(QString service) : m_service(std::move(service)) {}

SecretStore::Read SecretStore::read(const QString &key) const
{
    // run finishes before read returns, so capturing key by reference stays valid.
    return run<QKeychain::ReadPasswordJob>(new QKeychain::ReadPasswordJob(m_service),
                                           [&key](QKeychain::ReadPasswordJob *job) { job->setKey(key); });
}

SecretStore::Status SecretStore::write(const QString &key, const QString &secret) const
{
    return run<QKeychain::WritePasswordJob>(new QKeychain::WritePasswordJob(m_service),
                                            [&](QKeychain::WritePasswordJob *job) {
                                                job->setKey(key);
                                                job->setTextData(secret);
                                            })
        .status;
}

SecretStore::Status SecretStore::remove(const QString &key) const
{
    const Status status = run<QKeychain::DeletePasswordJob>(new QKeychain::DeletePasswordJob(m_service),
                                                            [&key](QKeychain::DeletePasswordJob *job) {
                                                                job->setKey(key);
                                                            })
                              .status;
    // A delete of a missing key reports Done, which makes remove idempotent.
    return status == Status::NotFound ? Status::Done : status;
}

} // namespace pl

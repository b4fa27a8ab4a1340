/*
 * Repeats the program's idle write-back directly on SQLCipher. afterCommit() sets a deadline
 * IdleMs ahead and wakes a worker thread. Once that deadline passes, the thread opens its own
 * connection with the key derived in the constructor, runs a passive checkpoint and closes. The
 * destructor stops the thread and drops any deadline still pending.
 */
#include "bench/support/DirectWriteBack.h"
#include "bench/support/RawConnection.h"

#include "platform/data/FileKeys.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/WriteBackFileAccess.h"

#include <QtGlobal>

#include <stdexcept>

namespace benchcirc {

DirectWriteBack::DirectWriteBack(QString path, const QString &password)
    : m_path(std::move(path)), m_key(pl::keyForOpening(m_path, password).key),
      m_file(pl::fileIdentityAt(m_path).value_or(pl::FileIdentity{}))
{
    // Started last, once every member it reads has been set.
    m_thread = std::thread([this] { run(); });
}

DirectWriteBack::~DirectWriteBack()
{
    {
        const std::lock_guard guard(m_lock);
        // Set under the lock, so the thread cannot miss it between its check and its wait.
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DirectWriteBack::afterCommit()
{
    {
        const std::lock_guard guard(m_lock);
        // A later commit replaces the deadline, pushing the write-back IdleMs past the newest
        // commit.
        m_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(pl::idleWriteBack::IdleMs);
    }
    m_wake.notify_one();
}

void DirectWriteBack::run()
{
    std::unique_lock guard(m_lock);
    // Each wake loops back to recheck both flags, which also covers spurious wakeups.
    while (!m_stopping) {
        if (!m_due) {
            m_wake.wait(guard);
        } else if (std::chrono::steady_clock::now() < *m_due) {
            m_wake.wait_until(guard, *m_due);
        } else {
            m_due.reset();
            // The lock is released while writing back, so afterCommit() is not held up by the disk
            // work.
            guard.unlock();
            writeBack();
            guard.lock();
        }
    }
}

void DirectWriteBack::writeBack() const
{
    try {
        // A file access of its own for each write-back, as ours opens.
        const auto access = pl::WriteBackFileAccess::over(nullptr, m_file);
        if (!access)
            throw std::runtime_error("cannot register the write-back's file access");
        sqlite3 *own = benchraw::openKeyed(m_path, m_key, access->name());
        // A passive checkpoint copies what it can without waiting on other connections.
        sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        sqlite3_close_v2(own);
    } catch (const std::runtime_error &error) {
        qWarning("The direct write-back failed: %s", error.what());
    }
}

} // namespace benchcirc

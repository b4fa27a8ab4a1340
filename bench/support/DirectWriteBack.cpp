#include "bench/support/DirectWriteBack.h"
#include "bench/support/RawConnection.h"

#include "platform/data/FileKeys.h"
#include "platform/data/IdleWriteBack.h"

#include <QtGlobal>

#include <stdexcept>

namespace benchcirc {

namespace {

// The engine's default file access, as it was when the first write-back opened.
sqlite3_vfs *engineFileAccess()
{
    static sqlite3_vfs *const engine = sqlite3_vfs_find(nullptr);
    return engine;
}

// A log already there is opened as it is: a log opened for creating has the engine flush its folder at the log's
// first flush, a flush our write-back never makes.
int openLogAsItIs(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *openedFlags)
{
    sqlite3_vfs *engine = engineFileAccess();
    int exists = 0;
    if ((flags & SQLITE_OPEN_WAL) && name && engine->xAccess(engine, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK
        && exists)
        flags &= ~SQLITE_OPEN_CREATE;
    return engine->xOpen(engine, name, file, flags, openedFlags);
}

// The engine's default file access under a name of its own, opening logs as they are. Its other methods are the
// engine's own, each handed a copy of the engine's file access that holds the same data.
const char *logAsItIs()
{
    static const char *const name = [] {
        static sqlite3_vfs access = *engineFileAccess();
        access.pNext = nullptr;
        access.zName = "bench-log-as-it-is";
        access.xOpen = openLogAsItIs;
        if (sqlite3_vfs_register(&access, 0) != SQLITE_OK)
            throw std::runtime_error("cannot register the direct write-back's file access");
        return access.zName;
    }();
    return name;
}

} // namespace

DirectWriteBack::DirectWriteBack(QString path, const QString &password)
    : m_path(std::move(path)), m_key(pl::keyForOpening(m_path, password).key)
{
    logAsItIs();
    m_thread = std::thread([this] { run(); });
}

DirectWriteBack::~DirectWriteBack()
{
    {
        const std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DirectWriteBack::afterCommit()
{
    {
        const std::lock_guard guard(m_lock);
        m_due = std::chrono::steady_clock::now() + std::chrono::milliseconds(pl::idleWriteBack::IdleMs);
    }
    m_wake.notify_one();
}

void DirectWriteBack::run()
{
    std::unique_lock guard(m_lock);
    while (!m_stopping) {
        if (!m_due) {
            m_wake.wait(guard);
        } else if (std::chrono::steady_clock::now() < *m_due) {
            m_wake.wait_until(guard, *m_due);
        } else {
            m_due.reset();
            guard.unlock();
            writeBack();
            guard.lock();
        }
    }
}

void DirectWriteBack::writeBack() const
{
    try {
        sqlite3 *own = benchraw::openKeyed(m_path, m_key, logAsItIs());
        sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        sqlite3_close_v2(own);
    } catch (const std::runtime_error &error) {
        qWarning("The direct write-back failed: %s", error.what());
    }
}

} // namespace benchcirc

#include "platform/data/IdleWriteBack.h"

#include "platform/data/Database.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace pl::idleWriteBack {

namespace {

using Clock = std::chrono::steady_clock;

// A log that another program keeps from being written back whole is tried again a few more times.
constexpr int MaxRetries = 10;

// Writes the file's log back through a connection of its own; true when there is nothing to try again.
bool writeBack(const QString &path, const QString &password)
{
    try {
        return Database::open(path, password)->writeBackLog();
    } catch (const RuntimeError &) {
        return true; // removed or replaced since: its own connections write back what they commit next
    }
}

struct NotedFile
{
    QString password;
    Clock::time_point due;
    int retries = 0;
    unsigned long long commit = 0; // the last commit noted, in the order of all notes
};

// The files with commits not yet written back, and the thread that writes them back. It runs from the first
// commit noted to the end of the application object.
class Writer
{
public:
    // Never destroyed: commits may be noted while static objects go.
    static Writer &instance()
    {
        static auto *writer = new Writer;
        return *writer;
    }

    void note(const QString &path, const QString &password)
    {
        {
            const std::lock_guard guard(m_lock);
            if (!ensureRunning())
                return;
            NotedFile &file = m_files[path];
            file.password = password;
            file.due = Clock::now() + std::chrono::milliseconds(m_delayMs.load());
            file.retries = 0;
            file.commit = ++m_commits;
        }
        m_wake.notify_one();
    }

    void setDelay(int milliseconds) { m_delayMs = milliseconds; }

private:
    // With m_lock held.
    bool ensureRunning()
    {
        if (m_thread.joinable())
            return !m_stopping;
        QCoreApplication *application = QCoreApplication::instance();
        if (!application || application == m_stoppedWith)
            return false;
        m_thread = std::thread([this] { run(); });
        m_runningWith = application;
        qAddPostRoutine([] { instance().stop(); });
        return true;
    }

    // Called as the application object goes, on its thread.
    void stop()
    {
        std::thread running;
        {
            const std::lock_guard guard(m_lock);
            m_stopping = true;
            m_stoppedWith = m_runningWith;
            m_files.clear();
            running = std::move(m_thread);
        }
        m_wake.notify_all();
        if (running.joinable())
            running.join();
        const std::lock_guard guard(m_lock);
        m_stopping = false;
    }

    void run()
    {
        std::unique_lock guard(m_lock);
        while (!m_stopping) {
            if (m_files.empty()) {
                m_wake.wait(guard);
                continue;
            }
            Clock::time_point next = Clock::time_point::max();
            for (const auto &[path, file] : m_files)
                next = std::min(next, file.due);
            if (Clock::now() < next) {
                m_wake.wait_until(guard, next);
                continue;
            }
            struct Due
            {
                QString path;
                QString password;
                unsigned long long commit;
                bool finished = false;
            };
            std::vector<Due> due;
            const Clock::time_point now = Clock::now();
            for (const auto &[path, file] : m_files) {
                if (file.due <= now)
                    due.push_back({path, file.password, file.commit});
            }
            guard.unlock();
            for (Due &file : due)
                file.finished = writeBack(file.path, file.password);
            guard.lock();
            for (const Due &file : due) {
                const auto found = m_files.find(file.path);
                // A commit noted meanwhile has set its own time.
                if (found == m_files.end() || found->second.commit != file.commit)
                    continue;
                if (file.finished || ++found->second.retries > MaxRetries)
                    m_files.erase(found);
                else
                    found->second.due = Clock::now() + std::chrono::milliseconds(m_delayMs.load());
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::map<QString, NotedFile> m_files;
    unsigned long long m_commits = 0;
    std::thread m_thread;
    bool m_stopping = false;
    const QCoreApplication *m_runningWith = nullptr;
    const QCoreApplication *m_stoppedWith = nullptr; // not started again while that application object goes
    std::atomic<int> m_delayMs{IdleMs};
};

} // namespace

void noteCommit(const QString &path, const QString &password)
{
    Writer::instance().note(path, password);
}

void setIdleDelay(int milliseconds)
{
    Writer::instance().setDelay(milliseconds);
}

} // namespace pl::idleWriteBack

#include "platform/data/IdleWriteBack.h"
#include "platform/data/IdleWriteBackTries.h"

#include "platform/data/DataLog.h"
#include "platform/data/Database.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pl::idleWriteBack {

namespace {

using Clock = std::chrono::steady_clock;

// A write-back that fails is tried again after twice the wait of the try before, up to this many times the
// idle wait: a log another program keeps in use for an hour costs a connection every half minute, not every
// second.
constexpr int LongestWaitFactor = 32;

enum class Outcome { Finished, TryAgain, GivenUp };

// Writes the file's log back through a connection of its own. A failure is judged by what the engine and the
// system said: a file that holds no database the password opens (replaced by another file, or keyed with another
// password) is given up, as no later try can mend it; the log stays beside it. Anything else may pass and is
// tried again: busy or locked (another program holds the file), an I/O error or a share out of reach, a file or
// folder renamed away for a moment, a path that names another file than ours (ours may be put back), a full
// disk, a read-only file or log. A failure about the file itself is logged once, as its run of failures starts.
Outcome writeBack(const OpenFile &file, const QString &password, bool firstFailure)
{
    try {
        return Database::openToWriteBack(file, password)->writeBackLog() ? Outcome::Finished : Outcome::TryAgain;
    } catch (const DbError &failure) {
        if (failure.isForeignFile()) {
            qCWarning(dataLog).noquote() << QStringLiteral("The log of %1 is no longer written back into it: %2")
                                                .arg(file.path, failure.description());
            return Outcome::GivenUp;
        }
        if (firstFailure && failure.isMovedFile())
            qCWarning(dataLog).noquote()
                << QStringLiteral("The log of %1 is not written into it: that path now names another file than the "
                                  "one the program has open (moved, replaced or deleted by another program).")
                       .arg(file.path);
        else if (firstFailure && failure.isMissingFile())
            qCWarning(dataLog).noquote()
                << QStringLiteral("The log of %1 is not written back for now, and is tried again later: %2")
                       .arg(file.path, failure.description());
        return Outcome::TryAgain;
    } catch (const RuntimeError &) {
        return Outcome::TryAgain;
    }
}

struct NotedFile
{
    OpenFile file;
    QString password;
    Clock::time_point since; // the last commit noted, or the last try that failed
    int failedTries = 0;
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

    void note(const OpenFile &opened, const QString &password)
    {
        {
            const std::lock_guard guard(m_lock);
            if (!ensureRunning())
                return;
            NotedFile &file = m_files[opened.path];
            file.file = opened;
            file.password = password;
            file.since = Clock::now();
            file.failedTries = 0;
            file.commit = ++m_commits;
        }
        m_wake.notify_one();
    }

    std::optional<int> failedTries(const QString &path)
    {
        const std::lock_guard guard(m_lock);
        const auto found = m_files.find(path);
        if (found == m_files.end())
            return std::nullopt;
        return found->second.failedTries;
    }

    unsigned long long notedSoFar(const QString &path)
    {
        const std::lock_guard guard(m_lock);
        const auto found = m_files.find(path);
        return found == m_files.end() ? 0 : found->second.commit;
    }

    void writtenBackUpTo(const QString &path, unsigned long long noted)
    {
        const std::lock_guard guard(m_lock);
        const auto found = m_files.find(path);
        // A commit noted since has its own write-back.
        if (found != m_files.end() && found->second.commit == noted)
            m_files.erase(found);
    }

    void setDelay(int milliseconds)
    {
        m_delayMs = milliseconds;
        {
            // Taken so that the thread is either waiting or sees the new wait when it next looks.
            const std::lock_guard guard(m_lock);
        }
        m_wake.notify_one();
    }

private:
    // Whether the thread runs for the current application object: not yet, from the first commit noted, and
    // no longer from the moment that object starts to go until it is gone.
    enum class State { NotStarted, Running, Stopped };

    Clock::time_point due(const NotedFile &file) const
    {
        const int factor = std::min(1 << std::min(file.failedTries, 5), LongestWaitFactor);
        return file.since + std::chrono::milliseconds(static_cast<long long>(m_delayMs.load()) * factor);
    }

    // With m_lock held.
    bool ensureRunning()
    {
        if (m_state != State::NotStarted)
            return m_state == State::Running;
        QCoreApplication *application = QCoreApplication::instance();
        if (!application)
            return false;
        m_thread = std::thread([this] { run(); });
        m_state = State::Running;
        qAddPostRoutine([] { instance().stop(); });
        // Once the object is gone, the next application object starts the thread again at its first commit.
        QObject::connect(application, &QObject::destroyed, [] { instance().applicationGone(); });
        return true;
    }

    // Called as the application object goes, on its thread.
    void stop()
    {
        std::thread running;
        {
            const std::lock_guard guard(m_lock);
            m_state = State::Stopped;
            m_files.clear();
            running = std::move(m_thread);
        }
        m_wake.notify_all();
        if (running.joinable())
            running.join();
    }

    void applicationGone()
    {
        const std::lock_guard guard(m_lock);
        if (m_state == State::Stopped)
            m_state = State::NotStarted;
    }

    void run()
    {
        std::unique_lock guard(m_lock);
        while (m_state == State::Running) {
            struct Due
            {
                OpenFile file;
                QString password;
                unsigned long long commit;
                bool firstTry;
                Outcome outcome = Outcome::TryAgain;
            };
            std::vector<Due> dueNow;
            std::optional<Clock::time_point> next;
            const Clock::time_point now = Clock::now();
            for (const auto &noted : m_files) {
                const NotedFile &file = noted.second;
                const Clock::time_point at = due(file);
                if (at <= now)
                    dueNow.push_back({file.file, file.password, file.commit, file.failedTries == 0});
                else if (!next || at < *next)
                    next = at;
            }
            if (dueNow.empty()) {
                if (next)
                    m_wake.wait_until(guard, *next);
                else
                    m_wake.wait(guard);
                continue;
            }
            guard.unlock();
            for (Due &file : dueNow)
                file.outcome = writeBack(file.file, file.password, file.firstTry);
            guard.lock();
            for (const Due &file : dueNow) {
                const auto found = m_files.find(file.file.path);
                // A commit noted meanwhile has set its own time.
                if (found == m_files.end() || found->second.commit != file.commit)
                    continue;
                if (file.outcome == Outcome::TryAgain) {
                    ++found->second.failedTries;
                    found->second.since = Clock::now();
                } else {
                    m_files.erase(found);
                }
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::map<QString, NotedFile> m_files;
    unsigned long long m_commits = 0;
    std::thread m_thread;
    State m_state = State::NotStarted;
    std::atomic<int> m_delayMs{IdleMs};
};

} // namespace

void writeBackWhenIdle(const OpenFile &file, const QString &password)
{
    Writer::instance().note(file, password);
}

unsigned long long notedSoFar(const QString &path)
{
    return Writer::instance().notedSoFar(path);
}

void writtenBackUpTo(const QString &path, unsigned long long noted)
{
    Writer::instance().writtenBackUpTo(path, noted);
}

void setIdleDelay(int milliseconds)
{
    Writer::instance().setDelay(milliseconds);
}

std::optional<int> failedTries(const QString &path)
{
    return Writer::instance().failedTries(path);
}

} // namespace pl::idleWriteBack

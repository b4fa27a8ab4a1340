#include "platform/data/IdleWriteBack.h"

#include "platform/data/Database.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace pl::idleWriteBack {

namespace {

// A log that another program keeps from being written back whole is tried again a few more times.
constexpr int MaxRetries = 10;

// Lives on the application's thread, a child of the application object.
class Scheduler : public QObject
{
public:
    explicit Scheduler(QObject *parent) : QObject(parent)
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(IdleMs);
        connect(&m_timer, &QTimer::timeout, this, &Scheduler::writeBack);
    }

    void add(const std::weak_ptr<Database> &file)
    {
        const bool known = std::any_of(m_files.begin(), m_files.end(), [&file](const std::weak_ptr<Database> &kept) {
            return !kept.owner_before(file) && !file.owner_before(kept);
        });
        if (!known)
            m_files.push_back(file);
        m_retries = 0;
        m_timer.start(); // restarted by every commit: the program is idle once commits stop
    }

private:
    void writeBack()
    {
        std::vector<std::weak_ptr<Database>> unfinished;
        for (const std::weak_ptr<Database> &file : m_files) {
            const std::shared_ptr<Database> open = file.lock();
            if (open && !open->writeBackLog())
                unfinished.push_back(file);
        }
        m_files = std::move(unfinished);
        if (!m_files.empty() && ++m_retries <= MaxRetries)
            m_timer.start();
    }

    QTimer m_timer;
    std::vector<std::weak_ptr<Database>> m_files;
    int m_retries = 0;
};

Scheduler &scheduler()
{
    static QPointer<Scheduler> instance;
    if (!instance)
        instance = new Scheduler(QCoreApplication::instance());
    return *instance;
}

} // namespace

void noteCommit(std::weak_ptr<Database> file)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application, [file = std::move(file)] { scheduler().add(file); }, Qt::QueuedConnection);
}

} // namespace pl::idleWriteBack

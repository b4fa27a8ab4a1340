#include "core/windows/controls/BusyWaitCursor.h"

#include "platform/data/BusyWait.h"

#include <QCursor>
#include <QGuiApplication>
#include <QThread>

namespace pagelark {

namespace {

class WaitCursor : public pl::BusyWaitObserver
{
public:
    void waitStarted() override
    {
        // Another thread (the write-back, an import) waits without the cursor: only the window thread may set it.
        if (!onWindowThread())
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_shown = true;
    }

    void waitEnded() override
    {
        if (!onWindowThread() || !m_shown)
            return;
        m_shown = false;
        QGuiApplication::restoreOverrideCursor();
    }

private:
    static bool onWindowThread()
    {
        const QCoreApplication *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        return application && QThread::currentThread() == application->thread();
    }

    // Read and written on the window thread only.
    bool m_shown = false;
};

} // namespace

void showWaitCursorWhileBusy()
{
    static WaitCursor cursor;
    pl::setBusyWaitObserver(&cursor);
}

} // namespace pagelark

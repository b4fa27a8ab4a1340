#pragma once
// What the user waits for on a list window: an action (opening the window, a click, a key) until the
// window's list has been painted. The list is the item view placed on the window itself, found at its
// paint, so the cases do not depend on which list class a window uses.

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <functional>
#include <stdexcept>

namespace benchwin {

// The window's own list: the item view placed directly on it (the views of its combo boxes, calendars and
// search panels sit deeper).
inline QAbstractItemView *listOf(const QWidget *window)
{
    const auto views = window->findChildren<QAbstractItemView *>(Qt::FindDirectChildrenOnly);
    if (views.size() != 1)
        throw std::runtime_error("the window has no single list of its own");
    return views.first();
}

// Notes each paint of the list of the windows the test accepts: the viewport of an item view placed
// directly on such a window.
class ListPaintWatch : public QObject
{
public:
    explicit ListPaintWatch(std::function<bool(const QWidget *)> isWatchedWindow)
        : m_isWatchedWindow(std::move(isWatchedWindow))
    {
        qApp->installEventFilter(this);
    }
    // The list of this one window.
    explicit ListPaintWatch(const QWidget *window) : ListPaintWatch([window](const QWidget *w) { return w == window; })
    {
    }
    ~ListPaintWatch() override { qApp->removeEventFilter(this); }
    ListPaintWatch(const ListPaintWatch &) = delete;
    ListPaintWatch &operator=(const ListPaintWatch &) = delete;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        const auto *view = qobject_cast<const QAbstractItemView *>(watched->parent());
        if (view && view->viewport() == watched && m_isWatchedWindow(view->parentWidget())) {
            m_painted = true;
            ++m_paints;
        }
        return false;
    }

    // Runs the events until the list has been painted since the last forget(); throws when no paint comes.
    void waitForPaint()
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_painted) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (waited.elapsed() > 10000)
                throw std::runtime_error("the list was never painted");
        }
    }
    // Runs the events waiting now and forgets the paints so far.
    void forget()
    {
        QCoreApplication::processEvents();
        m_painted = false;
        m_paints = 0;
    }
    // The paints of the list since the last forget(), once the events that follow an action (timers, posted
    // requests) have run for a while: the paint passes the action cost, of which the timed one is the first.
    int paintsOnceSettled()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return m_paints;
    }

    // How long the action and the events until the list is painted took.
    template<typename Action>
    std::chrono::steady_clock::duration untilPainted(Action &&action)
    {
        forget();
        const auto start = std::chrono::steady_clock::now();
        action();
        waitForPaint();
        return std::chrono::steady_clock::now() - start;
    }

private:
    std::function<bool(const QWidget *)> m_isWatchedWindow;
    bool m_painted = false;
    int m_paints = 0;
};

} // namespace benchwin

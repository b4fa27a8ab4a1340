#include "core/windows/controls/WindowHistory.h"

#include "core/windows/controls/ChildWindow.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace pagelark {

WindowHistory::WindowHistory(QMdiArea *workspace) : QObject(workspace), m_workspace(workspace)
{
    // The workspace's own pick, after a frame is deleted, then agrees with this history.
    workspace->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    connect(workspace, &QMdiArea::subWindowActivated, this, &WindowHistory::activated);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
    // Seen before the main window hands the focus out again.
    workspace->installEventFilter(this);
}

qsizetype WindowHistory::indexOf(const QMdiSubWindow *frame) const
{
    for (qsizetype i = 0; i < m_visits.size(); ++i) {
        if (m_visits[i].frame == frame)
            return i;
    }
    return -1;
}

QMdiSubWindow *WindowHistory::frameHolding(QWidget *widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(widget))
            return frame->mdiArea() == m_workspace ? frame : nullptr;
    }
    return nullptr;
}

void WindowHistory::activated(QMdiSubWindow *frame)
{
    // No frame: the main window itself went inactive, a message box in front of it.
    if (!frame)
        return;
    const qsizetype at = indexOf(frame);
    Visit visit{frame, nullptr};
    if (at >= 0) {
        visit = m_visits.takeAt(at);
    } else {
        // Seen when its window hides, before the window system moves the focus on to another window.
        frame->installEventFilter(this);
        if (QWidget *window = frame->widget())
            window->installEventFilter(this);
    }
    m_visits.append(visit);
}

void WindowHistory::focusMoved(QWidget *now)
{
    if (QMdiSubWindow *frame = frameHolding(now)) {
        if (const qsizetype at = indexOf(frame); at >= 0)
            m_visits[at].focus = now;
    }
}

bool WindowHistory::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_workspace) {
        if (event->type() == QEvent::WindowActivate)
            mainWindowBack();
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Hide && !event->spontaneous()) {
        auto *frame = qobject_cast<QMdiSubWindow *>(watched);
        if (!frame)
            frame = frameHolding(qobject_cast<QWidget *>(watched));
        if (frame)
            leaving(frame);
    }
    return QObject::eventFilter(watched, event);
}

void WindowHistory::leaving(QMdiSubWindow *frame)
{
    const qsizetype at = indexOf(frame);
    if (at < 0)
        return;
    const bool wasInFront = at == m_visits.size() - 1;
    frame->removeEventFilter(this);
    if (QWidget *window = frame->widget())
        window->removeEventFilter(this);
    m_visits.removeAt(at);
    m_visits.removeIf([](const Visit &visit) { return !visit.frame; });
    if (!wasInFront)
        return;
    for (auto visit = m_visits.crbegin(); visit != m_visits.crend(); ++visit) {
        if (visit->frame->isVisible() && visit->frame->widget() && visit->frame->widget()->isVisible()) {
            handFrontTo(*visit);
            return;
        }
    }
}

void WindowHistory::mainWindowBack()
{
    const QWidget *focus = m_workspace->window()->focusWidget();
    if (focus && focus->isVisible() && focus->isEnabled())
        return;
    m_visits.removeIf([](const Visit &visit) { return !visit.frame; });
    if (m_visits.isEmpty())
        return;
    const Visit &front = m_visits.last();
    if (front.frame->isVisible() && front.frame->widget() && front.frame->widget()->isVisible())
        handFrontTo(front);
}

void WindowHistory::handFrontTo(const Visit &visit)
{
    // Copied: activating the frame reorders the history.
    const QPointer<QMdiSubWindow> frame = visit.frame;
    const QPointer<QWidget> focus = visit.focus;
    auto *window = qobject_cast<ChildWindow *>(frame->widget());
    // A control the window gave the focus to while another window was in front (after a message box,
    // say) is where the user goes on; otherwise the one that last had it.
    QWidget *chosen = window ? window->focusWidget() : nullptr;
    if (!chosen || chosen == window)
        chosen = focus;
    m_workspace->setActiveSubWindow(frame);
    if (window)
        window->focusControl(chosen);
    else if (chosen && chosen->isVisible() && chosen->isEnabled())
        chosen->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace pagelark

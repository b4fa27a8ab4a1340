#include "platform/widgets/KeyPreview.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace pl {

KeyPreview::KeyPreview(QWidget *window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    watch(window);
}

KeyPreview *KeyPreview::install(QWidget *window, Handler handler)
{
    return new KeyPreview(window, std::move(handler));
}

void KeyPreview::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

bool KeyPreview::inOtherWindow(const QWidget *target) const
{
    for (const QWidget *w = target; w && w != m_window; w = w->parentWidget()) {
        if (w->isWindow())
            return true;
    }
    // A modal box of another window is open: nothing here acts behind it.
    const QWidget *modal = QApplication::activeModalWidget();
    return modal && m_window && modal != m_window->window() && !modal->isAncestorOf(m_window);
}

namespace {

bool isEnter(const QKeyEvent *event)
{
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

// Check boxes and option buttons keep Enter for the window (it moves on from them).
bool isPushButton(const QWidget *widget)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    return button && !button->isCheckable() && widget->hasFocus();
}

} // namespace

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key a control leaves unhandled travels on to its parents as the same event:
        // the window has seen it already.
        QWidget *target = static_cast<QWidget *>(watched);
        if (inOtherWindow(target))
            break;
        if (event == m_lastEvent && m_lastTarget && target != m_lastTarget && target->isAncestorOf(m_lastTarget))
            break;
        m_lastEvent = event;
        m_lastTarget = target;
        auto *key = static_cast<QKeyEvent *>(event);
        if (isEnter(key) && isPushButton(target)) {
            if (target->isEnabled())
                static_cast<QAbstractButton *>(target)->click();
            return true;
        }
        return m_handler(key);
    }
    case QEvent::KeyRelease:
        m_lastEvent = nullptr;
        break;
    case QEvent::ChildAdded: {
        // Controls made after the window are watched too.
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(child);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pl

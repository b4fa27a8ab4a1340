#include "platform/widgets/KeyPreview.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

namespace pl {

KeyPreview::KeyPreview(QWidget *window, Handler handler) : QObject(window), m_handler(std::move(handler))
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

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key a control leaves unhandled travels on to its parents as the same event:
        // the window has seen it already.
        QWidget *target = static_cast<QWidget *>(watched);
        if (event == m_lastEvent && m_lastTarget && target != m_lastTarget && target->isAncestorOf(m_lastTarget))
            break;
        m_lastEvent = event;
        m_lastTarget = target;
        return m_handler(static_cast<QKeyEvent *>(event));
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

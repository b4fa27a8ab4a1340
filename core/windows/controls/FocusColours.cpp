/*
 * Colours tracked fields through an event filter. Focus-in sets the focused colour unless the
 * field is in the steady set; focus-out always sets the normal colour. Both go on the palette's
 * Base role.
 */
#include "core/windows/controls/FocusColours.h"

#include "platform/widgets/Geometry.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

namespace pagelark {

FocusColours::FocusColours(std::uint32_t focused, std::uint32_t normal, QObject *parent)
    : QObject(parent), m_focused(pl::vbColor(focused)), m_normal(pl::vbColor(normal))
{
}

void FocusColours::track(QWidget *field, bool colourOnFocus)
{
    field->installEventFilter(this);
    if (!colourOnFocus)
        m_steady.insert(field);
    // Drops the field when it is destroyed, so a later object at the same address is not taken for
    // it.
    connect(field, &QObject::destroyed, this, [this, field] { m_steady.remove(field); });
}

QColor FocusColours::backgroundOf(const QWidget *field)
{
    return field->palette().color(QPalette::Base);
}

void FocusColours::setBackground(QWidget *field, const QColor &colour)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, colour);
    field->setPalette(palette);
}

bool FocusColours::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QWidget *>(watched);
    if (field && event->type() == QEvent::FocusIn && !m_steady.contains(watched))
        setBackground(field, m_focused);
    else if (field && event->type() == QEvent::FocusOut)
        setBackground(field, m_normal);
    // The event is never consumed, so the field still handles its own focus change.
    return QObject::eventFilter(watched, event);
}

} // namespace pagelark

/*
 * Holds the fields in order as guarded pointers, plus a step for some fields. handle finds the
 * ordered field holding the focus and runs its step or moves to the next field.
 */
#include "core/windows/controls/EnterOrder.h"

#include <QKeyEvent>
#include <QWidget>

namespace pagelark {

void EnterOrder::setOrder(const QList<QWidget *> &fields)
{
    m_order.clear();
    for (QWidget *field : fields)
        m_order.append(field);
}

void EnterOrder::setStep(QWidget *field, std::function<void()> step)
{
    // A second step for the same field replaces the first.
    m_steps.insert(field, std::move(step));
}

void EnterOrder::moveOn(QWidget *field) const
{
    for (int i = 0; i + 1 < m_order.size(); ++i) {
        if (m_order[i] == field) {
            // A field deleted since setOrder reads as null, so the focus stays where it is.
            if (QWidget *next = m_order[i + 1])
                next->setFocus(m_reason);
            return;
        }
    }
}

// The focus may sit in a part of a field (the edit of a combo box).
QWidget *EnterOrder::fieldHolding(QWidget *focus) const
{
    // The last entry is never matched, so Enter there is left unhandled and handle answers false.
    for (int i = 0; i + 1 < m_order.size(); ++i) {
        QWidget *field = m_order[i];
        // A null focus matches no field.
        if (field && focus && (field == focus || field->isAncestorOf(focus)))
            return field;
    }
    return nullptr;
}

bool EnterOrder::handle(const QKeyEvent *event, QWidget *focus) const
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    QWidget *field = fieldHolding(focus);
    if (!field)
        return false;
    if (const auto step = m_steps.constFind(field); step != m_steps.constEnd())
        (*step)();
    else
        moveOn(field);
    return true;
}

} // namespace pagelark

#pragma once
// Where Enter moves the focus in an entry window: a fixed order of fields, where some fields
// run a step of their own (a check) instead of the plain move.

#include <QHash>
#include <QList>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace pagelark {

class EnterOrder
{
public:
    // The reason the next field is given the focus: a tab focus selects a line edit's whole text.
    explicit EnterOrder(Qt::FocusReason reason = Qt::OtherFocusReason) : m_reason(reason) {}

    // Enter in each field moves the focus to the one after it; the last entry only receives the focus.
    void setOrder(const QList<QWidget *> &fields);
    // Enter in this field runs the step instead of the plain move.
    void setStep(QWidget *field, std::function<void()> step);
    // Moves the focus to the field after this one.
    void moveOn(QWidget *field) const;

    // For a window's key preview: handles Enter in one of the fields; true when it did.
    bool handle(const QKeyEvent *event, QWidget *focus) const;

private:
    QWidget *fieldHolding(QWidget *focus) const;

    Qt::FocusReason m_reason;
    QList<QPointer<QWidget>> m_order;
    QHash<QWidget *, std::function<void()>> m_steps;
};

} // namespace pagelark

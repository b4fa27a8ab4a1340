#include "core/windows/controls/ProposedNumber.h"

#include "core/windows/controls/WindowHelpers.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <utility>

namespace pagelark {

ProposedNumber::ProposedNumber(QLineEdit *box, std::function<bool()> proposing, std::function<void()> proposeAgain)
    : QObject(box), m_box(box), m_proposing(std::move(proposing)), m_proposeAgain(std::move(proposeAgain))
{
    // Typing, pasting or the window writing another text: the box no longer holds the proposal.
    connect(box, &QLineEdit::textChanged, this, [this] {
        if (!m_writing)
            m_proposal = false;
    });
    box->installEventFilter(this);
}

void ProposedNumber::propose(const QString &number)
{
    m_writing = true;
    m_box->setText(number);
    m_writing = false;
    m_proposal = true;
    if (m_box->hasFocus())
        SelectAllText(m_box);
}

bool ProposedNumber::holdsProposal() const
{
    return m_proposal && m_proposing();
}

void ProposedNumber::arrive(Qt::FocusReason reason)
{
    if (!m_proposing())
        return;
    // Back from a message box, another program or the box's own context menu, or given back by a refusal, is
    // no visit from another control: what the box holds stays. Any other arrival proposes afresh, over a
    // number typed before.
    const bool back = std::exchange(m_leftWithoutAnotherControl, false);
    const bool refused = std::exchange(m_refused, false);
    if (!back && !refused && m_proposeAgain)
        m_proposeAgain();
    // Back from the context menu the caret stays where the user left it.
    if (reason == Qt::PopupFocusReason || !holdsProposal())
        return;
    if (reason == Qt::MouseFocusReason)
        m_clickArrived = true;
    else
        SelectAllText(m_box);
}

ProposedNumber::RefusalReturn::RefusalReturn(QLineEdit *box) : m_box(box)
{
    if (!box)
        return;
    for (QObject *child : box->children()) {
        if ((m_proposal = dynamic_cast<ProposedNumber *>(child)))
            break;
    }
    if (m_proposal)
        m_proposal->m_refused = true;
}

ProposedNumber::RefusalReturn::~RefusalReturn()
{
    // The focus has landed already, or it will not land in the box: a later visit proposes as usual.
    if (m_proposal && (m_box->hasFocus() || m_box->window()->focusWidget() != m_box))
        m_proposal->m_refused = false;
}

bool ProposedNumber::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        arrive(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        m_leftWithoutAnotherControl = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
        m_clickArrived = false;
        break;
    }
    case QEvent::MouseButtonRelease:
        // The click that brought the focus selects the proposal wherever it landed; a later click is the
        // user's own choice of place. A part dragged over stays the selection.
        if (m_clickArrived && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && holdsProposal()
            && !m_box->hasSelectedText())
            SelectAllText(m_box);
        m_clickArrived = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace pagelark

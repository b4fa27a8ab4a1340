#pragma once
// An entry box holding a number the window proposes (the next card number, serial number, accession number):
// whenever the focus lands in it, the proposal is selected, so the first key typed replaces it instead of
// joining it. Arrow keys, and a click once the box has the focus, still place the caret. The window proposes
// afresh each time the focus comes from another control; back from a message box or another program, or
// given back by a refusal of what it holds, the box keeps what it holds.

#include <QObject>
#include <functional>

class QLineEdit;

namespace pagelark {

class ProposedNumber : public QObject
{
public:
    // proposing: whether the window proposes a number in this box now (a new entry); otherwise the box is a
    // plain one. proposeAgain: runs when the focus comes into the box from another control while the window
    // proposes; the window puts its number in through propose(). Owned by the box.
    ProposedNumber(QLineEdit *box, std::function<bool()> proposing, std::function<void()> proposeAgain = {});

    // Puts the window's number into the box, selected at once when the box has the focus.
    void propose(const QString &number);
    // True while the box holds the window's proposal, as proposed.
    bool holdsProposal() const;

    // Held while a refusal gives the focus back to a box: a number the box holds stays, however the save was
    // pressed (the focus may come from the Save button) and whether the focus lands now or only once the
    // window is active again. Boxes without a proposal are untouched.
    class RefusalReturn
    {
    public:
        explicit RefusalReturn(QLineEdit *box);
        ~RefusalReturn();

        RefusalReturn(const RefusalReturn &) = delete;
        RefusalReturn &operator=(const RefusalReturn &) = delete;

    private:
        QLineEdit *m_box;
        ProposedNumber *m_proposal = nullptr;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrive(Qt::FocusReason reason);

    QLineEdit *m_box;
    std::function<bool()> m_proposing;
    std::function<void()> m_proposeAgain;
    bool m_proposal = false;
    bool m_writing = false;
    // The focus came with a press of the mouse: the press places the caret, its release selects.
    bool m_clickArrived = false;
    // The focus went to a message box, another program or a context menu, not to another control.
    bool m_leftWithoutAnotherControl = false;
    // A refusal is giving the focus back to the box.
    bool m_refused = false;
};

} // namespace pagelark

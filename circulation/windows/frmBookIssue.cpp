/*
 * Issues a book to a member card on top of the shared voucher window. Enter walks date, Sr No.,
 * card, accession and save; Enter in the card box looks the card up and checks its group's limit,
 * Enter in the accession box looks the book up and refuses one already out. Both checks refuse
 * only while adding. Saving and deleting go to the desk's issue calls, and the remarks box travels
 * in the entry and is shown again on opening.
 */
#include "circulation/windows/frmBookIssue.h"

#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "platform/widgets/Prompts.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

namespace {

VoucherWindow::Layout issueLayout()
{
    VoucherWindow::Layout layout;
    layout.header = QStringLiteral("BOOK ISSUE");
    layout.dateCaption = QStringLiteral("Date Of Issue");
    layout.rightsEntry = QStringLiteral("Book Issue");
    layout.registerWindow = QStringLiteral("frmBookIssueRegister");
    layout.formTwips = {120, 1080, 14985, 960};
    layout.memberFrameTwips = {120, 2280, 7380, 4300};
    layout.bookFrameTwips = {7620, 2280, 7485, 4300};
    layout.memberPanelTwips = {480, 1920};
    layout.bookPanelTwips = {6240, 1920};
    return layout;
}

} // namespace

frmBookIssue::frmBookIssue(QWidget *parent) : VoucherWindow(VoucherType::Issue, issueLayout(), parent)
{
    setObjectName(WindowName);
    // Enter and Tab follow the same order; only the card and accession boxes run a step instead of
    // just moving on.
    m_enterOrder.setOrder({dtpDate, txtSrNo, txtCardNo, txtAccessionNo, cmdsave});
    m_enterOrder.setStep(txtCardNo, [this] { cardNoEntered(); });
    m_enterOrder.setStep(txtAccessionNo, [this] { accessionEntered(); });
    setTabOrder(dtpDate, txtSrNo);
    setTabOrder(txtSrNo, txtCardNo);
    setTabOrder(txtCardNo, txtAccessionNo);
    setTabOrder(txtAccessionNo, cmdsave);
    setTabOrder(cmdsave, cmdPrint);
    setTabOrder(cmdPrint, cmdDelete);
    setTabOrder(cmdDelete, cmdList);
    setTabOrder(cmdList, cmdClose);
    GetUserPositionAdd();
}

void frmBookIssue::accessionEntered()
{
    // Both steps run under one guarded, so a lookup failure is shown instead of leaving the key
    // handler.
    guarded(this, [&] {
        GetBookDetail();
        GetCheckBookStatus();
    });
}

void frmBookIssue::GetCardDetail()
{
    // The picked key, if any, decides between cards that share the typed number.
    const CardLookup lookup = desk().lookupCard(txtCardNo->text(), m_pickedCardId, false);
    if (!lookup.card) {
        showRefusal(DeskRefusal::InvalidCardNo);
        return;
    }
    showCard(*lookup.card);
    // A card whose group is gone has no limit, whatever the card before it had.
    CardMaxBooks = lookup.group ? lookup.group->bookLimit() : 0;
    CardBooksHeld = lookup.booksHeld;
    // The focus moves to the accession box only when the card may take another book; a refusal
    // leaves it where showRefusal put it.
    if (GetCheckTotalIssBook())
        txtAccessionNo->setFocus();
}

bool frmBookIssue::GetCheckTotalIssBook()
{
    // Example: a group limit of 3 with 3 books held is refused; a limit of 0 never is, nor is any
    // card while updating.
    if (mode() == EntryMode::Adding && CardMaxBooks > 0 && CardBooksHeld >= CardMaxBooks) {
        showRefusal(DeskRefusal::LimitReached);
        return false;
    }
    return true;
}

void frmBookIssue::GetBookDetail()
{
    const std::optional<BookRecord> book = desk().lookupBook(txtAccessionNo->text(), m_pickedBookId);
    if (!book) {
        showRefusal(DeskRefusal::InvalidAccessionNo);
        return;
    }
    showBook(*book);
    cmdsave->setFocus();
}

bool frmBookIssue::GetCheckBookStatus()
{
    if (mode() != EntryMode::Adding)
        return true;
    // Looked up again with m_bookId, which showBook set just before in GetBookDetail.
    const std::optional<BookRecord> book = desk().lookupBook(txtAccessionNo->text(), m_bookId);
    if (book && book->isOut()) {
        showRefusal(DeskRefusal::AlreadyIssued);
        return false;
    }
    return true;
}

// Only the issue voucher carries remarks, so they are shown and sent here rather than in the
// shared window.
void frmBookIssue::showVoucher(const VoucherRecord &voucher)
{
    VoucherWindow::showVoucher(voucher);
    txtRemarks->setText(voucher.remarks);
}

VoucherEntry frmBookIssue::entry() const
{
    VoucherEntry e = VoucherWindow::entry();
    e.remarks = txtRemarks->text();
    return e;
}

SaveResult frmBookIssue::save(const VoucherEntry &entry)
{
    return desk().saveIssue(entry);
}

DeskRefusal frmBookIssue::remove(qint64 voucherId)
{
    return desk().deleteIssue(voucherId);
}

QString frmBookIssue::savedMessage() const
{
    return QStringLiteral("Book has been Issued");
}

void frmBookIssue::showPrintError(const pl::RuntimeError &error)
{
    tell(this, error.messageText());
}

} // namespace pagelark

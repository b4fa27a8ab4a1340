/*
 * Builds the return voucher window on the shared voucher layout and adds boxes for days delayed,
 * total fine, fine receipt number and remarks, plus an issue id box with no geometry. Enter on the
 * accession number looks up the issued book and then checks that it is held by the current card.
 * The book lookup fills the days delayed and the fine. entry, slip and showVoucher carry the extra
 * boxes to and from the voucher. Saving and deleting go to the desk's return calls, and refusals
 * about the fine fields focus this window's own boxes.
 */
#include "circulation/windows/frmBookReceipt.h"

#include "circulation/windows/SearchPanel.h"
#include "core/windows/controls/GuardedAction.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/Prompts.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

namespace {

// All rectangles are in twips, the same unit the constructor uses to place its captions and boxes.
VoucherWindow::Layout receiptLayout()
{
    VoucherWindow::Layout layout;
    layout.header = QStringLiteral("BOOK RECEIPT");
    layout.dateCaption = QStringLiteral("Date Of Return");
    layout.rightsEntry = QStringLiteral("Book Receipt");
    layout.registerWindow = QStringLiteral("frmBookReceiptRegister");
    layout.formTwips = {120, 1080, 14985, 2520};
    layout.memberFrameTwips = {120, 4200, 5760, 4300};
    layout.bookFrameTwips = {6000, 4200, 9105, 4300};
    layout.memberPanelTwips = {0, 2880};
    layout.bookPanelTwips = {6360, 2880};
    return layout;
}

} // namespace

frmBookReceipt::frmBookReceipt(QWidget *parent) : VoucherWindow(VoucherType::Receipt, receiptLayout(), parent)
{
    setObjectName(WindowName);
    caption(fraForm, QStringLiteral("No. of Days Delayed"), {120, 1140, 2280, 420});
    txtDaysDelayed = entryBox(fraForm, {2520, 1080, 1380, 450});
    caption(fraForm, QStringLiteral("Total Fine"), {4200, 1140, 1260, 420});
    txtTotalFine = entryBox(fraForm, {5460, 1080, 1560, 450});
    // Room between the caption and its box.
    caption(fraForm, QStringLiteral("Fine Receipt No."), {7140, 1140, 1860, 420});
    txtFineReceiptNo = entryBox(fraForm, {9120, 1080, 2760, 450});
    caption(fraForm, QStringLiteral("Remarks"), {120, 1800, 2280, 420});
    txtRemarks1 = entryBox(fraForm, {2400, 1740, 9480, 450});
    // This box gets no geometry and no caption. It only carries the issue id between the lookup,
    // the shown voucher and the entry.
    txtIssueID = new QLineEdit(txtVoucherID->parentWidget());
    // Here the panels' title strips are only titles: Esc or Close hides a panel.
    fraSearch->setTitleStripCloses(false);
    fraSearch2->setTitleStripCloses(false);

    // Enter moves focus through this list. The card and accession boxes also have a step attached
    // that runs their lookup.
    m_enterOrder.setOrder({dtpDate, txtSrNo, txtCardNo, txtAccessionNo, txtDaysDelayed, txtTotalFine, txtFineReceiptNo,
                           txtRemarks1, cmdsave});
    m_enterOrder.setStep(txtCardNo, [this] { cardNoEntered(); });
    m_enterOrder.setStep(txtAccessionNo, [this] { accessionEntered(); });
    // The Tab order differs from the Enter order: the buttons come before the fine boxes, so Tab
    // from the accession box goes to Save.
    const QList<QWidget *> tabs{dtpDate,          txtSrNo,     txtCardNo, txtAccessionNo, cmdsave,
                                cmdDelete,        cmdList,     cmdClose,  txtDaysDelayed, txtTotalFine,
                                txtFineReceiptNo, txtRemarks1, cmdPrint};
    // Each widget is linked to the one before it, so the 13 widgets here make 12 links.
    for (int i = 1; i < tabs.size(); ++i)
        setTabOrder(tabs[i - 1], tabs[i]);
    GetUserPositionAdd();
}

void frmBookReceipt::accessionEntered()
{
    // The person check runs after the lookup, so it reads m_bookId and m_cardId as the lookup left
    // them. Its return value is dropped, and a refusal shows only through showRefusal.
    guarded(this, [&] {
        GetBookDetail();
        GetCheckBookPerson();
    });
}

void frmBookReceipt::GetCardDetail()
{
    // The typed card number and m_pickedCardId go to the desk. When no card comes back, the
    // refusal is shown and focus stays where it was.
    const CardLookup lookup = desk().lookupCard(txtCardNo->text(), m_pickedCardId, false);
    if (!lookup.card) {
        showRefusal(DeskRefusal::InvalidCardNo);
        return;
    }
    showCard(*lookup.card);
    txtAccessionNo->setFocus();
}

void frmBookReceipt::GetBookDetail()
{
    // The voucher date and m_groupId go with the accession number, and the desk derives the days
    // delayed and the fine from them.
    const ReturnBookLookup lookup = desk().lookupIssuedBook(txtAccessionNo->text(), m_pickedBookId, m_groupId,
                                                            dtpDate->date());
    if (!lookup.book) {
        // A lookup of the typed number says it with the information icon; a refused save, with the critical one.
        Refusal<RefusalField> notIssued = refusalMessage(DeskRefusal::NotIssued);
        notIssued.icon = RefusalIcon::Information;
        showRefusal(notIssued);
        return;
    }
    showBook(*lookup.book);
    txtIssueID->setText(QString::number(lookup.book->issueId()));
    txtDaysDelayed->setText(QString::number(lookup.daysDelayed));
    if (!lookup.fineIsNumber()) {
        // Left as it came out, so a save refuses it until a fine is typed.
        txtTotalFine->setText(QString::number(lookup.fine));
        showRefusal(DeskRefusal::FineNotANumber);
        return;
    }
    // numberText is used only once the fine is known to be a number.
    txtTotalFine->setText(pl::numberText(lookup.fine));
    txtDaysDelayed->setFocus();
}

bool frmBookReceipt::GetCheckBookStatus()
{
    // The check applies only while adding a voucher. An accession number that finds no book passes
    // here.
    if (mode() != EntryMode::Adding)
        return true;
    const std::optional<BookRecord> book = desk().lookupBook(txtAccessionNo->text(), m_bookId);
    if (book && !book->isOut()) {
        showRefusal(DeskRefusal::NotIssued);
        return false;
    }
    return true;
}

bool frmBookReceipt::GetCheckBookPerson()
{
    // A zero m_bookId means no book is chosen, so nothing is checked. A book that can't be read
    // also passes.
    if (mode() != EntryMode::Adding || m_bookId == 0)
        return true;
    const std::optional<BookRecord> book = desk().book(m_bookId);
    if (book && book->cardId() != m_cardId) {
        showRefusal(DeskRefusal::NotThisPerson);
        return false;
    }
    return true;
}

void frmBookReceipt::showVoucher(const VoucherRecord &voucher)
{
    VoucherWindow::showVoucher(voucher);
    // The issue id is written as a plain integer, and the other figures are formatted with
    // numberText.
    txtIssueID->setText(QString::number(voucher.issueId));
    txtDaysDelayed->setText(pl::numberText(voucher.daysDelayed));
    txtTotalFine->setText(pl::numberText(voucher.totalFine));
    txtFineReceiptNo->setText(pl::numberText(voucher.fineReceiptNo));
    txtRemarks1->setText(voucher.remarks);
}

VoucherEntry frmBookReceipt::entry() const
{
    // The four boxes go in as raw text. No parsing happens here.
    VoucherEntry e = VoucherWindow::entry();
    e.daysDelayed = txtDaysDelayed->text();
    e.totalFine = txtTotalFine->text();
    e.fineReceiptNo = txtFineReceiptNo->text();
    e.remarks = txtRemarks1->text();
    return e;
}

VoucherSlip frmBookReceipt::slip() const
{
    VoucherSlip s = VoucherWindow::slip();
    s.daysDelayed = txtDaysDelayed->text();
    s.totalFine = txtTotalFine->text();
    s.fineReceiptNo = txtFineReceiptNo->text();
    s.remarks = txtRemarks1->text();
    return s;
}

void frmBookReceipt::clearOwnBoxes()
{
    // The hidden issue id box is cleared too, so a cleared voucher keeps no issue from the last
    // return.
    for (QLineEdit *box : {txtDaysDelayed, txtTotalFine, txtFineReceiptNo, txtRemarks1, txtIssueID})
        box->clear();
}

SaveResult frmBookReceipt::save(const VoucherEntry &entry)
{
    return desk().saveReturn(entry);
}

DeskRefusal frmBookReceipt::remove(qint64 voucherId)
{
    return desk().deleteReturn(voucherId);
}

QString frmBookReceipt::savedMessage() const
{
    return QStringLiteral("Book has been Receipt");
}

void frmBookReceipt::showPrintError(const pl::RuntimeError &error)
{
    pl::showMessage(this, error.messageText());
}

QWidget *frmBookReceipt::refusedBox(RefusalField field) const
{
    // Only the two fine fields map to this window's boxes. Every other field falls back to the
    // base window's choice.
    if (field == RefusalField::FineReceiptNo)
        return txtFineReceiptNo;
    if (field == RefusalField::TotalFine)
        return txtTotalFine;
    return VoucherWindow::refusedBox(field);
}

} // namespace pagelark

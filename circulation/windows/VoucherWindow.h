#pragma once
// What the issue and return windows share: the header band and buttons, the entry row, the member and
// book panels, the hidden keys, both search panels, the keys, modes, rights, clearing, delete, print and
// opening a saved voucher. Each window adds its own lookups and save.

#include "circulation/rules/CirculationDesk.h"
#include "circulation/rules/VoucherRecord.h"
#include "circulation/rules/VoucherSlip.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/DatePicker.h"
#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/EntryWindow.h"

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace pagelark {

class ProposedNumber;
class SearchPanel;

class VoucherWindow : public EntryWindow
{
    Q_OBJECT
public:
    QLabel *lblHeader;
    QPushButton *cmdsave, *cmdPrint, *cmdDelete, *cmdList, *cmdClose;
    QFrame *fraForm;
    DatePicker *dtpDate;
    QLineEdit *txtSrNo, *txtCardNo, *txtAccessionNo;
    QLabel *lblLedger;
    QLineEdit *txtGroupName, *txtName, *txtRollNo, *txtContact1, *txtContact2, *txtRemarks;
    QLineEdit *txtTitle, *txtAuthor, *txtSubject, *txtPublisher, *txtEdition, *txtYear, *txtPages, *txtVol;
    // Shown nowhere; they mirror the keys the window holds.
    QLineEdit *txtVoucherID, *txtCardID, *txtGroupID, *txtBookID;
    SearchPanel *fraSearch, *fraSearch2;
    QLineEdit *txtSearch, *txtSearch1, *txtSearch2, *txtSearch3, *txtSearch4, *txtSearch5, *txtSearch6, *txtSearch7;
    QTreeView *LvSearch, *LvBook;

    VoucherType voucherType() const { return m_type; }

    void GetCloseForm();
    void LvLoadCardSerch();
    void LvLoadBookSerch();
    void datepickaa();
    void GetSrNo();
    virtual void GetCardDetail() = 0;
    virtual void GetBookDetail() = 0;
    void GetCleanBox();

    void cmdsave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    // Stages the slip and hands it to the preview; a failure is shown.
    void printSlip(const VoucherSlip &printed);
    void cmdList_Click();
    void lblLedger_Click();

    // The member ledger is opened through this once it exists; until then the link opens nothing.
    using LedgerOpener = std::function<void(const QString &cardNo)>;
    static void setLedgerOpener(LedgerOpener opener);

    struct Layout
    {
        QString header;
        QString dateCaption;
        QString rightsEntry;
        QString registerWindow;
        QRect formTwips;
        QRect memberFrameTwips;
        QRect bookFrameTwips;
        QPoint memberPanelTwips;
        QPoint bookPanelTwips;
    };

protected:
    VoucherWindow(VoucherType type, const Layout &layout, QWidget *parent);

    bool loadRecord(qint64 key) override;
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The voucher as the window holds it, for the desk.
    virtual VoucherEntry entry() const;
    virtual VoucherSlip slip() const;
    // Fills the boxes of a saved voucher (after a save, and when one is opened).
    virtual void showVoucher(const VoucherRecord &voucher);
    // The boxes the window's own part adds to clearing.
    virtual void clearOwnBoxes() {}
    virtual SaveResult save(const VoucherEntry &entry) = 0;
    virtual DeskRefusal remove(qint64 voucherId) = 0;
    virtual QString savedMessage() const = 0;
    // How the print button reports a failure.
    virtual void showPrintError(const pl::RuntimeError &error) = 0;

    // Shows the refusal with its own icon and puts the focus into its box.
    void showRefusal(DeskRefusal refusal);
    void showRefusal(const Refusal<RefusalField> &refusal);
    // Enter in the card box: an empty box is refused, a card number is looked up.
    void cardNoEntered();
    void showCard(const CardRecord &card);
    void showBook(const BookRecord &book);
    void setVoucherId(qint64 id);
    QLineEdit *entryBox(QWidget *parent, const QRect &twips);
    QLineEdit *detailBox();
    QLabel *caption(QWidget *parent, const QString &text, const QRect &twips);
    QFrame *detailFrame(const QString &title, const QRect &twips, const QList<QPair<QString, QLineEdit *>> &rows,
                        const QList<QPair<QString, QLineEdit *>> &lastRow);
    void GetSavedRecord();
    // The box a refusal about the field gives the focus back to, or none.
    virtual QWidget *refusedBox(RefusalField field) const;

    CirculationDesk desk() const;

    EnterOrder m_enterOrder;
    qint64 m_voucherId = 0;
    qint64 m_cardId = 0;
    qint64 m_groupId = 0;
    qint64 m_bookId = 0;
    // Set by a pick in a search panel: chooses between records that share the typed number.
    qint64 m_pickedCardId = 0;
    qint64 m_pickedBookId = 0;

private:
    void buildBand();
    void buildEntryRow();
    void buildDetails();
    void buildHiddenKeys();
    void buildSearchPanels();
    void connectControls();
    void pickCard(qint64 key);
    void pickBook(qint64 key);
    bool mayPrint();

    VoucherType m_type;
    Layout m_layout;
    ProposedNumber *m_srNo = nullptr;
    // Builds the window's captions, entry boxes, buttons and the ledger link.
    ControlKit m_kit;
};

} // namespace pagelark

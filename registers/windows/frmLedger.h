#pragma once
// The member ledger: one card's issues of a period, each with the return that closed it, days delayed,
// fine, fine receipt and remarks. A row reopens its issue voucher; the list prints as Reports/Ledger.rpt.

#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/DatePicker.h"
#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/RecordList.h"
#include "registers/rules/LedgerStore.h"

#include <QLatin1StringView>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace pagelark {

class SearchPanel;

class frmLedger : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmLedger"};

    explicit frmLedger(QWidget *parent = nullptr);

    QFrame *fraTop;
    QLabel *Image1, *lblHeader, *lblName, *lblRollNo;
    QLineEdit *txtCardNo;
    // Shown nowhere: the key of the card the labels show.
    QLineEdit *txtCardID;
    QPushButton *cmdOK, *cmdDelete, *cmdClose;
    DatePicker *dtpFromDate, *dtpToDate;
    RecordList *Lv1;
    SearchPanel *fraSearch;
    QLineEdit *txtSearch, *txtSearch1, *txtSearch2, *txtSearch3;
    QTreeView *LvSearch;

    // Hides the search panel when it is open, else closes the window.
    void GetCloseForm();
    void datepickaa();
    // Looks up the card typed in the card box and shows its member; false (after saying why) when the
    // box is empty or names no card, with what was shown before left as it was.
    bool GetCardDetail();
    // Lists the ledger of the card in the card box: the card shown when the box still names it, else
    // the box is looked up first and a box naming no card lists nothing.
    void Lv1Load();
    void LvLoadCardSerch();

    // The voucher windows' "(See Ledger)": looks this card number up and lists its issues.
    void showLedgerOf(const QString &cardNo);

    void cmdOK_Click();
    void cmdDelete_Click();

protected:
    bool previewKey(QKeyEvent *event) override;

private:
    void pickCard(qint64 cardId);
    void listShownCard();
    void forgetCard();
    void reopen(qint64 voucherId);
    bool boxNamesShownCard() const;

    EnterOrder m_enterOrder;
    // The card the labels show, from the last lookup that found one.
    std::optional<LedgerCard> m_card;
    // Whose rows the list holds and for which period: what a print says above them.
    LedgerHeading m_listed;
    // Set by a pick: chooses among cards that share the number.
    qint64 m_pickedCardId = 0;
};

// Shows the ledger with the issues of this card number (the voucher windows' link).
void openLedgerForCard(const QString &cardNo);

} // namespace pagelark

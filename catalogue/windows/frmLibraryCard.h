#pragma once
// The member card window: enter a card with its group, photo and valid-until date, open a listed
// card to change or delete it, list the cards expiring within a range, print the ticked cards,
// and exchange cards with spreadsheets.

#include "catalogue/rules/CardStore.h"
#include "core/windows/controls/DatePicker.h"
#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/EntryWindow.h"

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

class ProposedNumber;
class RecordList;
class SheetImportPanel;

class frmLibraryCard : public EntryWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"frmLibraryCard"};

    explicit frmLibraryCard(QWidget *parent = nullptr);

    QPushButton *cmdValidity, *cmdsave, *cmdPrint, *cmdDelete, *cmdClose;
    QFrame *fraForm;
    QLineEdit *txtCardNo, *txtRollNo, *txtName, *txtFatherName, *txtaddress, *txtCity, *txtDistt, *txtContact1,
        *txtContact2, *txtRemarks;
    QComboBox *cboGroupName;
    DatePicker *dtpValidDate;
    QLabel *imgHappy;
    QLabel *lblAddPicture;
    QLabel *lblExport;
    QLabel *lblImport;
    RecordList *Lv1;
    // Hidden: the opened card's key (shown only; the key itself is cardId()) and the photo path.
    QLineEdit *txtCardID, *txtPhoto;

    // The validity panel.
    QFrame *fraValidity;
    QLabel *lblClose;
    DatePicker *dtpFromDate, *dtpToDate;
    QPushButton *cmdSearch;

    // The import panel.
    SheetImportPanel *fraImport;

    qint64 cardId() const { return m_cardId; }
    // The cards the list shows, in list order.
    const std::vector<CardListRow> &listedCards() const;

    // The delete guard: the refusal when vouchers name the opened card.
    std::optional<Refusal<>> recordentry();
    void GetCleanBox();
    void LoadAllGroupName();
    void GetCardNo();
    // An empty mode lists every card, any other the cards valid until a day between the two pickers.
    void Lv1Load(const QString &mode = QString());
    void datepickaa();

    void cmdsave_Click();
    void cmdDelete_Click();
    void cmdClose_Click();
    void cmdValidity_Click();
    void cmdSearch_Click();
    void cmdPrint_Click();
    void choosePhoto();
    void exportCards();

    void openForUpdate(qint64 key) override;

protected:
    bool loadRecord(qint64 key) override;
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    void buildForm();
    void buildValidityPanel();
    void buildImportPanel();
    void setCardId(qint64 key);
    void showPhoto(const QString &path);
    // The photo box in device pixels: a photo is decoded no larger.
    QSize photoPixels() const;
    void selectGroup(const std::optional<qint64> &groupId);
    CardRecord record() const;
    // The Enter walk's last step: the save button when the rights leave it on the window.
    void enterLeavesDate();

    EnterOrder m_enterOrder;
    EnterOrder m_validityOrder;
    ProposedNumber *m_cardNo = nullptr;
    qint64 m_cardId = 0;
};

// Opens the card whose key is in EditRecordID in the member card window for modification.
void LoadCardForEdit();

} // namespace pagelark

#pragma once
// The book entry window: enter a new book, change or delete one the book list opened.

#include "catalogue/BookRecord.h"
#include "core/shell/ChildWindow.h"
#include "core/controls/EnterOrder.h"
#include "core/controls/EntryFormMode.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

class PictureBox;

class frmBook : public ChildWindow
{
    Q_OBJECT
public:
    explicit frmBook(QWidget *parent = nullptr);

    QLabel *lblHeader;
    QLabel *lblAvailable;
    QLabel *lblIssueDetail;
    QPushButton *cmdNew;
    QPushButton *cmdDelete;
    QPushButton *cmdList;
    QPushButton *cmdClose;
    QFrame *fraForm;
    PictureBox *Picture2;

    // Visible fields (the cbo fields take free text like the text boxes).
    QLineEdit *txtAccessionNo, *txtBarcode, *txtTitle, *cboAuthor, *cboPublisher, *cboSubject, *txtYear, *txtPages,
        *cboEdition, *txtLocation, *txtVol, *txtISBN, *cboStream, *cboTopic, *cboCategory, *cboSource, *cboCourse,
        *txtBillNo, *txtDate, *txtBookNo, *txtWithdrawlNo, *txtCost, *txtRemarks;
    // Hidden fields: the key and the circulation columns, carried from the loader to the save.
    QLineEdit *txtBookID, *txtStatus, *txtIssueID, *txtName, *txtRollNo, *txtCardID, *txtCardNo, *txtIssueDate;

    EntryMode mode() const;

    void CleanBox();
    void ida();
    void GetBookNo();
    bool recordentry();
    bool alreadyAccessionNo();
    bool alreadyBookName();
    void GetUserPositionAdd();
    void GetUserPositionModify();

    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdList_Click();
    void cmdClose_Click();

    QLineEdit *field(BookColumn column) const { return m_fields[std::size_t(column)]; }
    BookRecord record() const;
    // Fills every field from the record, the status label and the issue line.
    void showRecord(const BookRecord &book);

protected:
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *makeField(BookColumn column, int maxLength = 255);
    void buildHeader();
    void buildForm();
    void buildEnterOrder();
    void accessionEntered();
    void titleEntered();

    std::array<QLineEdit *, BookColumnCount> m_fields{};
    EnterOrder m_enterOrder;
};

} // namespace pagelark

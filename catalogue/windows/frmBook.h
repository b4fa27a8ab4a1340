#pragma once
// The book entry window: enter a new book, change or delete one the book list opened.

#include "catalogue/windows/BookWindowLinks.h"
#include "core/rules/records/BookRecord.h"
#include "core/windows/controls/EnterOrder.h"
#include "core/windows/controls/EntryWindow.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

class PictureBox;
class ProposedNumber;

class frmBook : public EntryWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName = windowname::BookEntry;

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
    // Hidden fields: the key (shown only; the key itself is bookId()) and the circulation columns,
    // carried from the opened book to the save.
    QLineEdit *txtBookID, *txtStatus, *txtIssueID, *txtName, *txtRollNo, *txtCardID, *txtCardNo, *txtIssueDate;

    // The key of the book in the window: the opened one, or the one a save gives the new book.
    qint64 bookId() const { return m_bookId; }

    void CleanBox();
    void ida();
    void GetBookNo();
    // The delete guard: the refusal when the opened book is out on loan.
    std::optional<Refusal<>> recordentry();
    bool alreadyAccessionNo();
    bool alreadyBookName();

    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdList_Click();
    void cmdClose_Click();

    QLineEdit *field(BookColumn column) const { return m_fields[std::size_t(column)]; }
    BookRecord record() const;

protected:
    bool loadRecord(qint64 key) override;
    bool previewKey(QKeyEvent *event) override;

private:
    // Fills every field from the record, the status label and the issue line.
    void showRecord(const BookRecord &book);
    void setBookId(qint64 key);
    QLineEdit *makeField(BookColumn column, bool visible = true);
    void buildHeader();
    void buildForm();
    void buildEnterOrder();
    // In "&Save" mode, puts the next accession number into its field, selected.
    void offerNextAccessionNo();
    void accessionEntered();
    void titleEntered();

    std::array<QLineEdit *, BookColumnCount> m_fields{};
    EnterOrder m_enterOrder;
    ProposedNumber *m_accessionNo = nullptr;
    qint64 m_bookId = 0;
};

} // namespace pagelark

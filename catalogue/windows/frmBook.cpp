/*
 * Runs the book entry window. Each book column gets a line edit kept in m_fields by column index,
 * so record() and showRecord() copy whole rows in one loop; the key lives in m_bookId and not in
 * its hidden box. The constructor builds the fields first and then the header band, the
 * eight-column form grid, and the order that key presses follow. New toggles between starting an
 * entry and saving it. The save checks the entry, refuses an accession number another book holds,
 * then replaces or adds the book through BookStore and clears the form.
 */
#include "catalogue/windows/frmBook.h"

#include "catalogue/rules/BookStore.h"
#include "catalogue/rules/BoxLimits.h"
#include "catalogue/rules/EntryChecks.h"
#include "catalogue/windows/BookWindowLinks.h"
#include "catalogue/windows/DrawBar.h"
#include "catalogue/windows/PictureBox.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/FocusColours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/ProposedNumber.h"
#include "core/windows/controls/Styling.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pagelark {

namespace {

// Colours the header band and each section heading alike: band fill with white text.
void paintBand(QWidget *widget)
{
    fillColour(widget, Colours::Band);
    textColour(widget, Colours::White);
}

// A number or title another book has: said with the critical icon.
Refusal<> alreadyThere(const QString &text)
{
    // The refusal points at the field's value and carries the critical icon, so duplicate numbers
    // and titles look the same to the user.
    return {text, ValueField::Value, RefusalIcon::Critical};
}

} // namespace

frmBook::frmBook(QWidget *parent)
    : EntryWindow(QStringLiteral("Book"), parent), lblHeader(boldLabel(QStringLiteral("BOOK ENTRY"), 14)),
      lblAvailable(boldLabel(QString(), 10)), lblIssueDetail(boldLabel(QString(), 9)),
      cmdNew(new QPushButton(entryModeCaption(EntryMode::Idle))), cmdDelete(new QPushButton(QStringLiteral("&Delete"))),
      cmdList(new QPushButton(QStringLiteral("&List"))), cmdClose(new QPushButton(QStringLiteral("&Close"))),
      fraForm(new QFrame), Picture2(new PictureBox)
{
    // The fixed size is given in twips and converted, as every size on this form is.
    setWindowTitle(QStringLiteral("BOOK ENTRY"));
    setFixedSize(pl::twipsToPixels(QSize(15195, 8745)));
    fillColour(this, Colours::White);

    // Every field is made before buildForm and buildEnterOrder run, because both place these
    // pointers; a field made later would be null there.
    txtAccessionNo = makeField(BookColumn::AccessionNo);
    txtBarcode = makeField(BookColumn::OT14);
    txtTitle = makeField(BookColumn::title);
    cboAuthor = makeField(BookColumn::Author);
    cboPublisher = makeField(BookColumn::Publisher);
    cboSubject = makeField(BookColumn::Subject);
    txtYear = makeField(BookColumn::Year);
    txtPages = makeField(BookColumn::Pages);
    cboEdition = makeField(BookColumn::Edition);
    txtLocation = makeField(BookColumn::OT11);
    txtVol = makeField(BookColumn::VOL);
    txtISBN = makeField(BookColumn::OT13);
    cboStream = makeField(BookColumn::OT16);
    cboTopic = makeField(BookColumn::OT12);
    cboCategory = makeField(BookColumn::OT15);
    cboSource = makeField(BookColumn::Source);
    cboCourse = makeField(BookColumn::Class);
    txtBillNo = makeField(BookColumn::BillNo);
    txtDate = makeField(BookColumn::Date);
    txtBookNo = makeField(BookColumn::BookNo);
    txtWithdrawlNo = makeField(BookColumn::WithdrawlNo);
    txtCost = makeField(BookColumn::Cost);
    txtRemarks = makeField(BookColumn::Remarks);
    // The key and the circulation columns are hidden, so record() still carries them from an
    // opened book to its save.
    txtBookID = makeField(BookColumn::BookID, false);
    txtStatus = makeField(BookColumn::Status, false);
    txtIssueID = makeField(BookColumn::IssueID, false);
    txtName = makeField(BookColumn::Name, false);
    txtRollNo = makeField(BookColumn::RollNo, false);
    txtCardID = makeField(BookColumn::CardID, false);
    txtCardNo = makeField(BookColumn::CardNo, false);
    txtIssueDate = makeField(BookColumn::IssueDate, false);

    buildHeader();
    buildForm();
    buildEnterOrder();

    connect(cmdNew, &QPushButton::clicked, this, &frmBook::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmBook::cmdDelete_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmBook::cmdList_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBook::cmdClose_Click);
    // The preview is shown and redrawn on every change of the barcode text, including a barcode
    // copied in by accessionEntered.
    connect(txtBarcode, &QLineEdit::textChanged, this, [this](const QString &text) {
        Picture2->show();
        DrawBarcode(text, *Picture2);
    });
    // A new book proposes the next accession number each time the focus lands in its field.
    m_accessionNo = new ProposedNumber(
        txtAccessionNo, [this] { return mode() == EntryMode::Adding; },
        [this] { guarded(this, [this] { GetBookNo(); }); });

    // GetUserPositionAdd runs last, after the controls are registered.
    setControls({cmdNew, cmdDelete, fraForm, txtAccessionNo, {m_fields.begin(), m_fields.end()}});
    setPlacement(Placement::TopLeft);
    GetUserPositionAdd();
}

// The box is stored at its column's index, so field(column), record() and showRecord() all find it
// there.
QLineEdit *frmBook::makeField(BookColumn column, bool visible)
{
    auto *box = new QLineEdit;
    box->setObjectName(bookColumnName(column));
    if (visible) {
        // Visible boxes take the column's limit from bookBoxLimit.
        box->setMaxLength(bookBoxLimit(column));
        setFontSize(box, 12);
        fieldColours(box, Colours::FieldBack, Colours::FieldText);
    } else {
        // Hidden boxes take Qt's largest length, so circulation text carried through them is not
        // cut.
        box->setMaxLength(32767);
        box->hide();
    }
    m_fields[std::size_t(column)] = box;
    return box;
}

void frmBook::buildHeader()
{
    auto *band = new QFrame;
    // The band has a fixed height of 920 twips; the form below takes all the rest through its
    // stretch of 1.
    band->setFixedHeight(pl::twipsToPixels(920));
    paintBand(band);
    lblAvailable->setAlignment(Qt::AlignCenter);
    auto *row = new QHBoxLayout(band);
    row->addWidget(lblHeader);
    row->addStretch();
    // The availability label sits centred between two stretches, between the title on the left and
    // the buttons on the right.
    row->addWidget(lblAvailable);
    row->addStretch();
    for (QPushButton *button : {cmdNew, cmdDelete, cmdList, cmdClose})
        row->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addWidget(fraForm, 1);
}

void frmBook::buildForm()
{
    // The grid has eight columns: four caption/field pairs, or two halves of caption plus a field
    // spanning three columns.
    auto *grid = new QGridLayout(fraForm);
    int row = 0;
    const auto heading = [&](const QString &text) {
        QLabel *label = boldLabel(text, 9);
        paintBand(label);
        // A band as high as its text: the spare height of the form goes under the last row.
        label->setContentsMargins(4, 2, 4, 2);
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        // A heading takes a row of its own across all eight columns and advances the row itself,
        // unlike place.
        grid->addWidget(label, row++, 0, 1, 8);
    };
    // Each half of a row holds one field across both of its slots, or two fields side by side.
    const auto place = [&](int column, const QString &caption, QWidget *field, int span) {
        grid->addWidget(boldLabel(caption, 8), row, column);
        // For example, place(4, "Year", txtYear, 1) puts the caption in column 4 and the box in
        // column 5 only, leaving 6 and 7 for Pages.
        grid->addWidget(field, row, column + 1, 1, span);
    };
    const auto wholeLeft = [&](const QString &caption, QWidget *field) { place(0, caption, field, 3); };
    const auto wholeRight = [&](const QString &caption, QWidget *field) { place(4, caption, field, 3); };

    heading(QStringLiteral("Books Details"));
    wholeLeft(QStringLiteral("Accession No."), txtAccessionNo);
    wholeRight(QStringLiteral("Book Barcode No."), txtBarcode);
    // place never advances the row, so each row of the form ends with an explicit ++row.
    ++row;
    wholeLeft(QStringLiteral("Book Title Name"), txtTitle);
    // A long code is shown smaller in the preview's place, so the columns keep their widths.
    Picture2->showScaledToFit();
    Picture2->setBoxSize(pl::twipsToPixels(QSize(3015, 615)));
    // The preview's room is kept while it is hidden, so the fields stay put when it appears.
    QSizePolicy keepRoom = Picture2->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    Picture2->setSizePolicy(keepRoom);
    Picture2->hide();
    // The preview shares the title's row in the right half (columns 5 to 7); this call also ends
    // that row.
    grid->addWidget(Picture2, row++, 5, 1, 3);
    wholeLeft(QStringLiteral("Author Name"), cboAuthor);
    wholeRight(QStringLiteral("Publisher"), cboPublisher);
    ++row;
    wholeLeft(QStringLiteral("Subject"), cboSubject);
    place(4, QStringLiteral("Year"), txtYear, 1);
    place(6, QStringLiteral("Pages"), txtPages, 1);
    ++row;
    wholeLeft(QStringLiteral("Edition"), cboEdition);
    wholeRight(QStringLiteral("Location / Rack "), txtLocation);
    ++row;
    wholeLeft(QStringLiteral("Volume"), txtVol);
    place(4, QStringLiteral("ISBN "), txtISBN, 1);
    place(6, QStringLiteral("Stream"), cboStream, 1);
    ++row;
    wholeLeft(QStringLiteral("Topic"), cboTopic);
    ++row;
    wholeLeft(QStringLiteral("Category"), cboCategory);
    textColour(lblIssueDetail, Colours::Maroon);
    // The issue line fills the right half of the Category row and ends that row.
    grid->addWidget(lblIssueDetail, row++, 4, 1, 4);
    heading(QStringLiteral("Purchase / Stock Input / Other Details"));
    wholeLeft(QStringLiteral("Source"), cboSource);
    wholeRight(QStringLiteral("Class/Course"), cboCourse);
    ++row;
    place(0, QStringLiteral("Bill No."), txtBillNo, 1);
    place(2, QStringLiteral("Date"), txtDate, 1);
    place(4, QStringLiteral("Book No."), txtBookNo, 1);
    place(6, QStringLiteral("Withdrawl No & Date"), txtWithdrawlNo, 1);
    ++row;
    wholeLeft(QStringLiteral("Book Cost"), txtCost);
    wholeRight(QStringLiteral("Remarks"), txtRemarks);
    ++row;
    // The stretch goes to the empty row after the last fields.
    grid->setRowStretch(row, 1);
    // A 13-digit ISBN shows whole.
    txtISBN->setMinimumWidth(txtISBN->fontMetrics().horizontalAdvance(QStringLiteral("9999999999999"))
                             + pl::twipsToPixels(300));

    // The hidden boxes sit in a hidden frame outside the grid. NoFocus keeps Tab and clicks from
    // ever reaching them.
    auto *hidden = new QFrame(this);
    hidden->hide();
    auto *hiddenRow = new QHBoxLayout(hidden);
    for (QLineEdit *box : {txtBookID, txtStatus, txtIssueID, txtName, txtRollNo, txtCardID, txtCardNo, txtIssueDate}) {
        box->setFocusPolicy(Qt::NoFocus);
        hiddenRow->addWidget(box);
    }

    // The Tab order differs from the grid: Publisher comes before Author, and Subject after Pages.
    const QList<QWidget *> tabOrder = {txtAccessionNo, txtBarcode, txtTitle,       cboPublisher, cboAuthor,  txtYear,
                                       txtPages,       cboSubject, txtLocation,    cboEdition,   txtISBN,    cboStream,
                                       txtVol,         cboTopic,   cboCategory,    cboSource,    cboCourse,  txtBillNo,
                                       txtDate,        txtBookNo,  txtWithdrawlNo, txtCost,      txtRemarks, cmdNew,
                                       cmdDelete,      cmdList,    cmdClose};
    // Each pair chains one widget to the next, ending at Close.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    auto *colours = new FocusColours(Colours::FocusBack, Colours::FieldBack, this);
    // The first 23 entries are exactly the visible fields, so the buttons get no focus colours.
    // Year and Withdrawl No. are tracked with false.
    for (QWidget *field : tabOrder.mid(0, 23))
        colours->track(field, field != txtYear && field != txtWithdrawlNo);
}

void frmBook::buildEnterOrder()
{
    // This order differs from the Tab order (Author before Publisher) and ends at the New/Save
    // button.
    m_enterOrder.setOrder({txtAccessionNo, txtBarcode, txtTitle,       cboAuthor,   cboPublisher, cboSubject,
                           txtYear,        txtPages,   cboEdition,     txtLocation, txtVol,       txtISBN,
                           cboStream,      cboTopic,   cboCategory,    cboSource,   cboCourse,    txtBillNo,
                           txtDate,        txtBookNo,  txtWithdrawlNo, txtCost,     txtRemarks,   cmdNew});
    // The accession and title steps run their duplicate checks when the order leaves those fields.
    m_enterOrder.setStep(txtAccessionNo, [this] { accessionEntered(); });
    m_enterOrder.setStep(txtTitle, [this] { titleEntered(); });
}

BookRecord frmBook::record() const
{
    BookRecord book;
    for (int i = 0; i < BookColumnCount; ++i)
        book[BookColumn(i)] = m_fields[std::size_t(i)]->text();
    // The key column is taken from m_bookId and not from txtBookID's text, which only displays it.
    book[BookColumn::BookID] = QString::number(m_bookId);
    return book;
}

void frmBook::setBookId(qint64 key)
{
    m_bookId = key;
    txtBookID->setText(QString::number(key));
}

void frmBook::showRecord(const BookRecord &book)
{
    // Every column is written, hidden ones included, so a later save carries the opened book's
    // circulation values.
    for (int i = 0; i < BookColumnCount; ++i)
        m_fields[std::size_t(i)]->setText(book[BookColumn(i)]);
    lblAvailable->setText(book[BookColumn::Status]);
    lblIssueDetail->setText(bookIssueLine(book));
}

bool frmBook::loadRecord(qint64 key)
{
    const std::optional<BookRecord> book = BookStore::ofCompany().find(key);
    // When the book is not found, the fields and m_bookId stay as they were.
    if (!book)
        return false;
    showRecord(*book);
    m_bookId = key;
    return true;
}

void frmBook::CleanBox()
{
    lblAvailable->clear();
    lblIssueDetail->clear();
    clearFields();
    // A zero key marks the window as holding no opened book.
    m_bookId = 0;
}

void frmBook::ida()
{
    // Both the stored key and its display box get the store's next book id.
    setBookId(BookStore::ofCompany().nextBookId());
}

void frmBook::GetBookNo()
{
    m_accessionNo->propose(BookStore::ofCompany().nextAccessionNo());
}

void frmBook::offerNextAccessionNo()
{
    // Guarded so that a save refused in another mode proposes nothing.
    if (mode() != EntryMode::Adding)
        return;
    GetBookNo();
}

bool frmBook::alreadyAccessionNo()
{
    // A book being changed may keep its own number but not take another book's.
    const qint64 changing = mode() == EntryMode::Updating ? m_bookId : 0;
    // In Idle no check runs and the call passes. For example, while book 42 is being changed, its
    // own accession number is not counted as taken, because 42 is passed as the book to exclude.
    if (mode() != EntryMode::Idle && BookStore::ofCompany().accessionTaken(txtAccessionNo->text(), changing)) {
        tell(this, alreadyThere(QStringLiteral("Accession No. Already Exits")), txtAccessionNo);
        return false;
    }
    return true;
}

bool frmBook::alreadyBookName()
{
    // Only a new book is refused a title another book has; a changed book may share one.
    if (BookStore::ofCompany().titleTaken(txtTitle->text()) && mode() == EntryMode::Adding) {
        tell(this, alreadyThere(QStringLiteral("Book Title Already Exits")), txtTitle);
        return false;
    }
    return true;
}

std::optional<Refusal<>> frmBook::recordentry()
{
    // Only a book that is out on loan is refused; any other book yields no refusal.
    if (BookStore::ofCompany().isOut(m_bookId))
        return Refusal<>{QStringLiteral("This Master has been use in Transaction Can't be Deleted"), ValueField::Value,
                         RefusalIcon::Critical};
    return std::nullopt;
}

void frmBook::accessionEntered()
{
    // The focus moves on to the barcode only when the number is free; a duplicate leaves the focus
    // where the refusal put it.
    guarded(this, [this] {
        if (alreadyAccessionNo())
            txtBarcode->setFocus();
    });
    // This runs outside the guard, so it happens even after a refusal. For example, accession
    // "1001" with an empty barcode fills in barcode "1001", which draws its preview.
    if (txtBarcode->text().isEmpty())
        txtBarcode->setText(txtAccessionNo->text());
}

void frmBook::titleEntered()
{
    guarded(this, [this] {
        if (alreadyBookName())
            cboAuthor->setFocus();
    });
}

void frmBook::cmdNew_Click()
{
    // The mode is read once, before anything changes, and the guarded save acts on that value.
    const EntryMode current = mode();
    if (current == EntryMode::Idle) {
        // The focus arrives before the mode changes, so pressing New numbers nothing yet.
        fraForm->setEnabled(true);
        txtAccessionNo->setFocus();
        setMode(EntryMode::Adding);
        return;
    }
    // In any mode other than Idle the button saves: checkBookEntry first, then the duplicate
    // accession check, then the store.
    guarded(this, [this, current] {
        if (const std::optional<Refusal<BookEntryField>> refusal = checkBookEntry(txtAccessionNo->text(),
                                                                                  txtTitle->text())) {
            const bool accession = refusal->field == BookEntryField::AccessionNo;
            tell(this, *refusal, accession ? txtAccessionNo : txtTitle);
            // The refusal gave the field the focus, but the field may not see it arrive: it had it when the save
            // was pressed by its key, or the window takes it back from the message box only later. A save refused
            // for its accession number offers a fresh number all the same.
            if (accession)
                offerNextAccessionNo();
            return;
        }
        if (!alreadyAccessionNo()) {
            offerNextAccessionNo();
            return;
        }
        // Updating replaces the opened book under m_bookId; adding takes the key the store hands
        // back.
        BookStore store = BookStore::ofCompany();
        if (current == EntryMode::Updating) {
            store.replace(record());
        } else {
            setBookId(store.addNew(record()));
        }
        tell(this, QStringLiteral("New Book has been Added"), pl::MessageIcon::Information);
        // After either save the form is cleared and the key reset to 0.
        CleanBox();
    });
}

void frmBook::cmdDelete_Click()
{
    // The check refuses books out on loan. remove deletes under m_bookId, and reload clears the
    // form; deleteOpenedEntry runs these steps.
    Deletion<> deletion;
    deletion.check = [this] { return recordentry(); };
    deletion.question = QStringLiteral("Are You Sure To Delete this Book");
    deletion.remove = [this]() -> DeleteAnswer<> {
        BookStore::ofCompany().remove(m_bookId);
        return QStringLiteral("Book Deleted Sucessfully");
    };
    deletion.refusalTitle = QStringLiteral("Can't be Delete");
    deletion.reload = [this] { CleanBox(); };
    deleteOpenedEntry(deletion);
}

void frmBook::cmdList_Click()
{
    showWindow(windowname::BookList);
}

void frmBook::cmdClose_Click()
{
    Unload();
}

bool frmBook::previewKey(QKeyEvent *event)
{
    // Only key presses are handled; anything else passes on untouched.
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return true;
    }
    // All other keys go to the enter order with the widget that has focus, and it tells whether it
    // used them.
    return m_enterOrder.handle(event, focusWidget());
}

} // namespace pagelark

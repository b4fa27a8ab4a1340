/*
 * Book entry window: a header band with the mode buttons above a grid of fields, one line edit per
 * BookColumn held in m_fields, so record and showRecord copy a whole book by column index. The
 * caption of the New button is also the window's mode. From Idle a click opens the form for
 * Adding; from Adding or Updating it validates, saves through BookStore, and clears back to Idle.
 * Enter moves along m_enterOrder, with duplicate checks after the accession and title fields, and
 * Escape closes the window. The user's RightsRow decides whether the add, modify and delete
 * buttons are shown.
 */
#include "catalogue/frmBook.h"

#include "catalogue/BookStore.h"
#include "core/company/CompanyDatabase.h"
#include "catalogue/DrawBar.h"
#include "core/controls/FocusColours.h"
#include "platform/widgets/Geometry.h"
#include "platform/data/JetFunctions.h"
#include "catalogue/PictureBox.h"
#include "core/shell/ProgramState.h"
#include "platform/widgets/Prompts.h"
#include "core/company/RightsRow.h"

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

// Colours in the form that pl::vbColor converts: the band behind the header and section headings,
// the field text, and the issue line.
constexpr std::uint32_t HeaderBand = 0xDFB33E;
constexpr std::uint32_t FieldText = 0x800000;
constexpr std::uint32_t IssueLineText = 0x000080;

// The name under which this window's rights are looked up for the current user position.
const QString RightsEntry = QStringLiteral("Book");

void paintBand(QWidget *widget, std::uint32_t colour)
{
    // Without auto-fill the Window colour set below would not be painted behind the widget.
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, pl::vbColor(colour));
    palette.setColor(QPalette::WindowText, Qt::white);
    widget->setPalette(palette);
}

QLabel *boldLabel(const QString &text, double points)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(points);
    label->setFont(font);
    return label;
}

// Every message from this window goes out with an empty title.
void tell(QWidget *parent, const QString &text, pl::MessageIcon icon)
{
    pl::showMessage(parent, text, icon, QString());
}

void showRunTimeError(QWidget *parent, const pl::RuntimeError &error)
{
    pl::showMessage(parent, error.messageText());
}

} // namespace

// The fields are made before buildHeader and buildForm, which place them, and the rights lookup
// runs last, once cmdNew exists. The form stays disabled until New is pressed.
frmBook::frmBook(QWidget *parent)
    : ChildWindow(parent), lblHeader(boldLabel(QStringLiteral("BOOK ENTRY"), 14)), lblAvailable(boldLabel(QString(), 10)),
      lblIssueDetail(boldLabel(QString(), 9)), cmdNew(new QPushButton(entryModeCaption(EntryMode::Idle))),
      cmdDelete(new QPushButton(QStringLiteral("&Delete"))), cmdList(new QPushButton(QStringLiteral("&List"))),
      cmdClose(new QPushButton(QStringLiteral("&Close"))), fraForm(new QFrame), Picture2(new PictureBox)
{
    setWindowTitle(QStringLiteral("BOOK ENTRY"));
    setFixedSize(pl::twipsToPixels(QSize(15195, 8745)));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    txtAccessionNo = makeField(BookColumn::AccessionNo, 50);
    txtBarcode = makeField(BookColumn::OT14, 50);
    txtTitle = makeField(BookColumn::title);
    cboAuthor = makeField(BookColumn::Author);
    cboPublisher = makeField(BookColumn::Publisher);
    cboSubject = makeField(BookColumn::Subject);
    txtYear = makeField(BookColumn::Year);
    txtPages = makeField(BookColumn::Pages);
    cboEdition = makeField(BookColumn::Edition);
    txtLocation = makeField(BookColumn::OT11);
    txtVol = makeField(BookColumn::VOL);
    txtISBN = makeField(BookColumn::OT13, 50);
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
    // Fields made with 0 are hidden and only carry their column's value between showRecord, record
    // and the store.
    txtBookID = makeField(BookColumn::BookID, 0);
    txtStatus = makeField(BookColumn::Status, 0);
    txtIssueID = makeField(BookColumn::IssueID, 0);
    txtName = makeField(BookColumn::Name, 0);
    txtRollNo = makeField(BookColumn::RollNo, 0);
    txtCardID = makeField(BookColumn::CardID, 0);
    txtCardNo = makeField(BookColumn::CardNo, 0);
    txtIssueDate = makeField(BookColumn::IssueDate, 0);

    buildHeader();
    buildForm();
    buildEnterOrder();

    connect(cmdNew, &QPushButton::clicked, this, &frmBook::cmdNew_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmBook::cmdDelete_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmBook::cmdList_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmBook::cmdClose_Click);
    // The barcode is redrawn on every change, and the picture is shown from the first change on.
    connect(txtBarcode, &QLineEdit::textChanged, this, [this](const QString &text) {
        Picture2->show();
        DrawBarcode(text, *Picture2);
    });
    // The filter catches focus on the accession field; see eventFilter.
    txtAccessionNo->installEventFilter(this);

    fraForm->setEnabled(false);
    cmdDelete->setEnabled(false);
    setPlacement(Placement::TopLeft);
    GetUserPositionAdd();
}

// record and showRecord read these slots for every column index, so each column needs a makeField
// call before either runs.
QLineEdit *frmBook::makeField(BookColumn column, int maxLength)
{
    auto *box = new QLineEdit;
    box->setObjectName(bookColumnName(column));
    if (maxLength > 0) {
        box->setMaxLength(maxLength);
        QFont font = box->font();
        font.setBold(true);
        font.setPointSize(12);
        box->setFont(font);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Text, pl::vbColor(FieldText));
        palette.setColor(QPalette::Base, pl::vbColor(FocusColours::EntryNormal));
        box->setPalette(palette);
    } else {
        // Hidden fields get the widest limit, so stored text passes through uncut.
        box->setMaxLength(32767);
        box->hide();
    }
    m_fields[std::size_t(column)] = box;
    return box;
}

// Sets the window's top layout: the band, then fraForm taking all the remaining height.
void frmBook::buildHeader()
{
    auto *band = new QFrame;
    band->setFixedHeight(pl::twipsToPixels(920));
    paintBand(band, HeaderBand);
    lblAvailable->setAlignment(Qt::AlignCenter);
    auto *row = new QHBoxLayout(band);
    row->addWidget(lblHeader);
    row->addStretch();
    row->addWidget(lblAvailable);
    row->addStretch();
    for (QPushButton *button : {cmdNew, cmdDelete, cmdList, cmdClose})
        row->addWidget(button);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
    layout->addWidget(fraForm, 1);
}

// An eight-column grid: captions sit in columns 0, 2, 4 or 6, and each field sits right of its
// caption.
void frmBook::buildForm()
{
    auto *grid = new QGridLayout(fraForm);
    int row = 0;
    const auto heading = [&](const QString &text) {
        QLabel *label = boldLabel(text, 9);
        paintBand(label, HeaderBand);
        // A heading spans all eight columns and ends its own grid line.
        grid->addWidget(label, row++, 0, 1, 8);
    };
    // Each half of a row holds one field across both of its slots, or two fields side by side.
    const auto place = [&](int column, const QString &caption, QWidget *field, int span) {
        grid->addWidget(boldLabel(caption, 8), row, column);
        grid->addWidget(field, row, column + 1, 1, span);
    };
    // place leaves row unchanged, so each ++row after these calls ends a grid line. Whole fields
    // span the three columns after their caption.
    const auto wholeLeft = [&](const QString &caption, QWidget *field) { place(0, caption, field, 3); };
    const auto wholeRight = [&](const QString &caption, QWidget *field) { place(4, caption, field, 3); };

    heading(QStringLiteral("Books Details"));
    wholeLeft(QStringLiteral("Accession No."), txtAccessionNo);
    wholeRight(QStringLiteral("Book Barcode No."), txtBarcode);
    ++row;
    wholeLeft(QStringLiteral("Book Title Name"), txtTitle);
    Picture2->setBoxSize(pl::twipsToPixels(QSize(3015, 615)));
    Picture2->hide();
    // The barcode picture takes the right half of the title line, and row++ ends that line.
    grid->addWidget(Picture2, row++, 5, 1, 3, Qt::AlignLeft);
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
    QPalette issuePalette = lblIssueDetail->palette();
    issuePalette.setColor(QPalette::WindowText, pl::vbColor(IssueLineText));
    lblIssueDetail->setPalette(issuePalette);
    // The issue line takes the right half of the Category line.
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

    // Hidden fields live in a hidden frame, so they have a parent but are never laid out, and they
    // are kept out of focus.
    auto *hidden = new QFrame(this);
    hidden->hide();
    auto *hiddenRow = new QHBoxLayout(hidden);
    for (QLineEdit *box : {txtBookID, txtStatus, txtIssueID, txtName, txtRollNo, txtCardID, txtCardNo, txtIssueDate}) {
        box->setFocusPolicy(Qt::NoFocus);
        hiddenRow->addWidget(box);
    }

    // Tab order differs from the Enter order, for example Publisher before Author, and runs on
    // through the four buttons.
    const QList<QWidget *> tabOrder = {txtAccessionNo, txtBarcode,  txtTitle,       cboPublisher, cboAuthor,  txtYear,
                                       txtPages,       cboSubject,  txtLocation,    cboEdition,   txtISBN,    cboStream,
                                       txtVol,         cboTopic,    cboCategory,    cboSource,    cboCourse,  txtBillNo,
                                       txtDate,        txtBookNo,   txtWithdrawlNo, txtCost,      txtRemarks, cmdNew,
                                       cmdDelete,      cmdList,     cmdClose};
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    auto *colours = new FocusColours(FocusColours::EntryFocused, FocusColours::EntryNormal, this);
    // The first 23 entries are exactly the fields, stopping before cmdNew.
    for (QWidget *field : tabOrder.mid(0, 23))
        colours->track(field, field != txtYear && field != txtWithdrawlNo);
}

void frmBook::buildEnterOrder()
{
    // The walk ends on cmdNew, so Enter after Remarks reaches New. Pressing Enter on New then
    // saves.
    m_enterOrder.setOrder({txtAccessionNo, txtBarcode, txtTitle,   cboAuthor,   cboPublisher, cboSubject,
                           txtYear,        txtPages,   cboEdition, txtLocation, txtVol,       txtISBN,
                           cboStream,      cboTopic,   cboCategory, cboSource,  cboCourse,    txtBillNo,
                           txtDate,        txtBookNo,  txtWithdrawlNo, txtCost, txtRemarks,   cmdNew});
    // These steps run the duplicate checks and move the focus themselves.
    m_enterOrder.setStep(txtAccessionNo, [this] { accessionEntered(); });
    m_enterOrder.setStep(txtTitle, [this] { titleEntered(); });
}

EntryMode frmBook::mode() const
{
    // The mode is read back from the caption, so setting the caption is what changes the mode.
    return entryModeOf(cmdNew->text());
}

BookRecord frmBook::record() const
{
    BookRecord book;
    for (int i = 0; i < BookColumnCount; ++i)
        book[BookColumn(i)] = m_fields[std::size_t(i)]->text();
    return book;
}

void frmBook::showRecord(const BookRecord &book)
{
    for (int i = 0; i < BookColumnCount; ++i)
        m_fields[std::size_t(i)]->setText(book[BookColumn(i)]);
    // Status and the issue line are also shown in the header and detail labels.
    lblAvailable->setText(book[BookColumn::Status]);
    lblIssueDetail->setText(bookIssueLine(book));
}

void frmBook::CleanBox()
{
    lblAvailable->clear();
    lblIssueDetail->clear();
    for (QLineEdit *box : m_fields)
        box->clear();
    // Clearing always returns to Idle with the form disabled.
    cmdNew->setText(entryModeCaption(EntryMode::Idle));
    fraForm->setEnabled(false);
    cmdDelete->setEnabled(false);
}

void frmBook::ida()
{
    // The key is taken at save time, just before the record is read for adding.
    txtBookID->setText(QString::number(BookStore::ofCompany().nextBookId()));
}

void frmBook::GetBookNo()
{
    txtAccessionNo->setText(BookStore::ofCompany().nextAccessionNo());
}

bool frmBook::alreadyAccessionNo()
{
    // The lookup runs in every mode, but only Adding blocks on a match. The text is used as a Like
    // pattern, so a typed wildcard matches other accessions.
    if (BookStore::ofCompany().accessionMatches(txtAccessionNo->text()) && mode() == EntryMode::Adding) {
        tell(this, QStringLiteral("Accession No. Already Exits"), pl::MessageIcon::Critical);
        txtAccessionNo->setFocus();
        return false;
    }
    return true;
}

bool frmBook::alreadyBookName()
{
    if (BookStore::ofCompany().titleMatches(txtTitle->text()) && mode() == EntryMode::Adding) {
        tell(this, QStringLiteral("Book Title Already Exits"), pl::MessageIcon::Critical);
        txtTitle->setFocus();
        return false;
    }
    return true;
}

bool frmBook::recordentry()
{
    // A book whose Status is anything but "Available" cannot be deleted. A key with no book is let
    // through.
    if (BookStore::ofCompany().isOut(pl::Val(txtBookID->text()))) {
        pl::showMessage(this, QStringLiteral("This Master has been use in Transaction Can't be Deleted"),
                        pl::MessageIcon::Critical, QStringLiteral("Can't be Delete"));
        return false;
    }
    return true;
}

void frmBook::GetUserPositionAdd()
{
    try {
        // With no rights row the button keeps its current visibility. Errors are shown rather than
        // passed on.
        const RightsRow rights = RightsRow::lookup(companyDatabase(), RightsEntry, program().CurrentUserPosition);
        if (rights.found)
            cmdNew->setVisible(rights.add);
    } catch (const pl::RuntimeError &error) {
        showRunTimeError(this, error);
    }
}

void frmBook::GetUserPositionModify()
{
    // No error is caught here; LoadBookForEdit catches and shows them.
    const RightsRow rights = RightsRow::lookup(companyDatabase(), RightsEntry, program().CurrentUserPosition);
    if (!rights.found)
        return;
    if (rights.modify)
        cmdNew->setText(entryModeCaption(EntryMode::Updating));
    else
        cmdNew->hide();
    cmdDelete->setVisible(rights.remove);
}

void frmBook::accessionEntered()
{
    try {
        if (alreadyAccessionNo())
            txtBarcode->setFocus();
    } catch (const pl::RuntimeError &error) {
        showRunTimeError(this, error);
    }
    // Runs even when a duplicate was found, so an empty barcode always takes the accession text.
    if (txtBarcode->text().isEmpty())
        txtBarcode->setText(txtAccessionNo->text());
}

void frmBook::titleEntered()
{
    try {
        if (alreadyBookName())
            cboAuthor->setFocus();
    } catch (const pl::RuntimeError &error) {
        showRunTimeError(this, error);
    }
}

void frmBook::cmdNew_Click()
{
    const EntryMode current = mode();
    if (current == EntryMode::Idle) {
        fraForm->setEnabled(true);
        txtAccessionNo->setFocus();
        cmdNew->setText(entryModeCaption(EntryMode::Adding));
        return;
    }
    try {
        // Checks run in order: accession given, title given, then no duplicate accession when
        // adding. The title duplicate check runs only on Enter from the title field.
        if (txtAccessionNo->text().isEmpty()) {
            tell(this, QStringLiteral("Enter Accession No."), pl::MessageIcon::Information);
            txtAccessionNo->setFocus();
            return;
        }
        if (txtTitle->text().isEmpty()) {
            tell(this, QStringLiteral("Enter Title"), pl::MessageIcon::Information);
            txtTitle->setFocus();
            return;
        }
        if (!alreadyAccessionNo())
            return;
        BookStore store = BookStore::ofCompany();
        if (current == EntryMode::Updating) {
            store.replace(record());
        } else {
            // ida fills the hidden BookID first, so record() carries the new key.
            ida();
            store.add(record());
        }
        tell(this, QStringLiteral("New Book has been Added"), pl::MessageIcon::Information);
        CleanBox();
    } catch (const pl::RuntimeError &error) {
        showRunTimeError(this, error);
    }
}

void frmBook::cmdDelete_Click()
{
    try {
        // An out book stops the delete before the question is asked.
        if (!recordentry())
            return;
        if (!pl::askYesNo(this, QStringLiteral("Are You Sure To Delete this Book"), QString()))
            return;
        // The key comes from the hidden BookID field filled by showRecord.
        BookStore::ofCompany().remove(pl::Val(txtBookID->text()));
        tell(this, QStringLiteral("Book Deleted Sucessfully"), pl::MessageIcon::Information);
        CleanBox();
    } catch (const pl::RuntimeError &error) {
        showRunTimeError(this, error);
    }
}

void frmBook::cmdList_Click()
{
    showWindow(QStringLiteral("frmBookList"));
}

void frmBook::cmdClose_Click()
{
    Unload();
}

bool frmBook::previewKey(QKeyEvent *event)
{
    // Only key presses are handled; everything else passes on.
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return true;
    }
    // Any other key goes to the Enter walk, which says whether it used the key.
    return m_enterOrder.handle(event, focusWidget());
}

bool frmBook::eventFilter(QObject *watched, QEvent *event)
{
    // Each time the accession field gains focus while adding, it is refilled with the next
    // accession number, replacing what was typed. The event is then passed on either way.
    if (watched == txtAccessionNo && event->type() == QEvent::FocusIn && mode() == EntryMode::Adding) {
        try {
            GetBookNo();
        } catch (const pl::RuntimeError &error) {
            showRunTimeError(this, error);
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace pagelark

/*
 * Builds the shared body of the issue and return windows and runs what they have in common. The
 * constructor lays out the header band, the entry row, two disabled detail frames, hidden key
 * boxes and the two search panels, then wires them. F4 in the card or accession box opens a panel;
 * a pick fills the boxes and records the picked key, which hand typing clears again. Saving runs
 * entry(), the subclass's save(), showVoucher() of the saved record, slip(), an optional print and
 * then GetCleanBox. The held keys m_voucherId, m_cardId, m_groupId and m_bookId are mirrored as
 * text in the hidden boxes that slip() reads.
 */
#include "circulation/windows/VoucherWindow.h"

#include "circulation/rules/VoucherStore.h"
#include "circulation/windows/SearchPanel.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/DataFiles.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/ProposedNumber.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace pagelark {

namespace {

// A function-local static, so one opener is made on first use and shared by every voucher window;
// setLedgerOpener replaces it for all of them. It stays empty until set, which is why
// lblLedger_Click tests it before calling.
VoucherWindow::LedgerOpener &ledgerOpener()
{
    static VoucherWindow::LedgerOpener opener;
    return opener;
}

// The small, plain "(F4-Search)" hints beside the captions.
void hint(QLabel *label)
{
    // The kit's captions are bold; this takes the bold back off and shrinks the face to 8.5
    // points, keeping the family.
    QFont small = label->font();
    small.setBold(false);
    small.setPointSizeF(8.5);
    label->setFont(small);
}

QFont boldFont(const QFont &base, double points)
{
    QFont font = base;
    font.setBold(true);
    font.setPointSizeF(points);
    return font;
}

// The voucher windows' captions, entry boxes, buttons and links, in bold faces of the window's own font.
ControlKit kitOf(const QFont &windowFont)
{
    return ControlKit({boldFont(windowFont, 9.5), boldFont(windowFont, 11), boldFont(windowFont, 10), Colours::White,
                       Colours::FieldText});
}

QString dateText(const QDate &date, const char *format)
{
    return pl::formatDate(date, QLatin1String(format));
}

QString numberBox(double value)
{
    return pl::numberText(value);
}

QList<SearchColumn> bookColumns()
{
    // Widths are in twips, 8100 in all, and only Author is centred; the header texts are shown
    // exactly as written here.
    return {{QStringLiteral("Title"), 2000},     {QStringLiteral("Author"), 1000, true},
            {QStringLiteral("Publisher"), 1800}, {QStringLiteral("Subject"), 1000},
            {QStringLiteral("Location"), 1000},  {QStringLiteral("Topice"), 1300}};
}

} // namespace

void VoucherWindow::setLedgerOpener(LedgerOpener opener)
{
    ledgerOpener() = std::move(opener);
}

// The kit is built in the initialiser list from the window's font at that moment, so every control
// made by the build steps below shares those bold faces.
VoucherWindow::VoucherWindow(VoucherType type, const Layout &layout, QWidget *parent)
    : EntryWindow(layout.rightsEntry, parent), m_type(type), m_layout(layout), m_kit(kitOf(font()))
{
    setWindowTitle(layout.header);
    // Every twip rectangle in the layouts must fit inside this fixed size, since the window cannot
    // be resized to show a control placed past its edge.
    setFixedSize(pl::twipsToPixels(QSize(15225, 8745)));
    fillColour(this, Colours::White);

    // The order matters: connectControls and setControls use the pointers these build steps
    // assign, so they must run after all five; buildDetails must also run before buildHiddenKeys
    // only in that both fill distinct members.
    buildBand();
    buildEntryRow();
    buildDetails();
    buildHiddenKeys();
    buildSearchPanels();
    connectControls();

    setControls({cmdsave, cmdDelete, fraForm, dtpDate, {}, cmdPrint});
    setMode(EntryMode::Adding);
    setPlacement(Placement::TopLeft);
    // A fresh window starts dated today.
    datepickaa();
}

void VoucherWindow::buildBand()
{
    // Header at the left, buttons side by side at the right.
    auto *band = new QFrame(this);
    fillColour(band, Colours::Band);
    placeTwips(band, {0, 0, 15225, 920});
    lblHeader = m_kit.label(band, {240, 160, 6000, 600}, m_layout.header, boldFont(font(), 18));
    textColour(lblHeader, Colours::White);
    // The lambda captures left by reference, so each call places its button 1380 twips right of
    // the one before: 8280, 9660, 11040, 12420 and 13800, the last ending at 15100, inside the
    // 15225-wide band.
    int left = 8280;
    const auto nextButton = [&](const QString &text) {
        QPushButton *button = m_kit.button(band, {left, 160, 1300, 600}, text);
        left += 1380;
        return button;
    };
    // The save button starts with the Adding caption; the order of these calls is the
    // left-to-right order of the buttons.
    cmdsave = nextButton(entryModeCaption(EntryMode::Adding));
    cmdPrint = nextButton(QStringLiteral("&Print"));
    cmdDelete = nextButton(QStringLiteral("&Delete"));
    cmdList = nextButton(QStringLiteral("&List"));
    cmdClose = nextButton(QStringLiteral("&Close"));
}

void VoucherWindow::buildEntryRow()
{
    fraForm = new QFrame(this);
    fillColour(fraForm, Colours::White);
    placeTwips(fraForm, m_layout.formTwips);
    caption(fraForm, m_layout.dateCaption, {120, 60, 2280, 300});
    dtpDate = new DatePicker(fraForm);
    dtpDate->setFont(boldFont(font(), 10));
    placeTwips(dtpDate, {120, 360, 2280, 450});
    caption(fraForm, QStringLiteral("Sr No."), {2640, 60, 1560, 300});
    // Sr No., card and accession boxes each come from entryBox, so all take at most 50 characters.
    txtSrNo = entryBox(fraForm, {2640, 360, 1560, 450});
    caption(fraForm, QStringLiteral("Card No."), {4440, 60, 1080, 300});
    hint(caption(fraForm, QStringLiteral("(F4-Search)"), {5520, 60, 1320, 300}));
    lblLedger = m_kit.link(fraForm, {6840, 60, 1500, 300}, QStringLiteral("(See Ledger)"), Colours::Blue);
    txtCardNo = entryBox(fraForm, {4440, 360, 3840, 450});
    caption(fraForm, QStringLiteral("Accession No."), {8520, 60, 1740, 300});
    hint(caption(fraForm, QStringLiteral("(F4-Search)"), {10260, 60, 1320, 300}));
    txtAccessionNo = entryBox(fraForm, {8520, 360, 3840, 450});
}

void VoucherWindow::buildDetails()
{
    // Filled by the lookups, never typed into.
    for (QLineEdit **box : {&txtGroupName, &txtName, &txtRollNo, &txtContact1, &txtContact2, &txtRemarks, &txtTitle,
                            &txtAuthor, &txtSubject, &txtPublisher, &txtEdition, &txtYear, &txtPages, &txtVol})
        *box = detailBox();
    // The member frame passes an empty last row, so all six boxes sit one per line.
    detailFrame(QStringLiteral("Student Details"), m_layout.memberFrameTwips,
                {{QStringLiteral("Group"), txtGroupName},
                 {QStringLiteral("Name"), txtName},
                 {QStringLiteral("Roll No."), txtRollNo},
                 {QStringLiteral("Contact No. 1"), txtContact1},
                 {QStringLiteral("Contact No. 2"), txtContact2},
                 {QStringLiteral("Remarks"), txtRemarks}},
                {});
    detailFrame(QStringLiteral("Book Details"), m_layout.bookFrameTwips,
                {{QStringLiteral("Title"), txtTitle},
                 {QStringLiteral("Author"), txtAuthor},
                 {QStringLiteral("Subject"), txtSubject},
                 {QStringLiteral("Publisher"), txtPublisher},
                 {QStringLiteral("Edition"), txtEdition}},
                {{QStringLiteral("Year"), txtYear},
                 {QStringLiteral("Pages"), txtPages},
                 {QStringLiteral("Vol"), txtVol}});
}

void VoucherWindow::buildHiddenKeys()
{
    // Parenting the key boxes to one hidden frame keeps them out of view without hiding each box.
    // Twenty characters hold any qint64 in decimal, at most 19 digits plus a sign.
    auto *keys = new QFrame(this);
    keys->hide();
    for (QLineEdit **box : {&txtVoucherID, &txtCardID, &txtGroupID, &txtBookID}) {
        *box = new QLineEdit(keys);
        (*box)->setMaxLength(20);
    }
}

void VoucherWindow::buildSearchPanels()
{
    fraSearch = newMemberSearchPanel(this);
    // Both panels are only moved here; their position comes from the layout and their size from
    // SearchPanel itself.
    fraSearch->move(pl::twipsToPixels(m_layout.memberPanelTwips.x()), pl::twipsToPixels(m_layout.memberPanelTwips.y()));
    fraSearch2 = new SearchPanel(QStringLiteral("SEARCH BOOK DETAILS"), Colours::FieldBack,
                                 {QStringLiteral("Title"), QStringLiteral("Author"), QStringLiteral("Subject"),
                                  QStringLiteral("Publisher")},
                                 bookColumns(), this);
    fraSearch2->move(pl::twipsToPixels(m_layout.bookPanelTwips.x()), pl::twipsToPixels(m_layout.bookPanelTwips.y()));
    // These names point at the panels' own filter boxes, not copies: txtSearch to txtSearch3 are
    // the member panel's four in caption order, txtSearch4 to txtSearch7 the book panel's.
    txtSearch = fraSearch->filters[0];
    txtSearch1 = fraSearch->filters[1];
    txtSearch2 = fraSearch->filters[2];
    txtSearch3 = fraSearch->filters[3];
    txtSearch4 = fraSearch2->filters[0];
    txtSearch5 = fraSearch2->filters[1];
    txtSearch6 = fraSearch2->filters[2];
    txtSearch7 = fraSearch2->filters[3];
    LvSearch = fraSearch->list;
    LvBook = fraSearch2->list;
}

void VoucherWindow::connectControls()
{
    // Every filter change reloads the whole list; a pick passes the row's hidden key to pickCard
    // or pickBook.
    connect(fraSearch, &SearchPanel::filtersChanged, this, &VoucherWindow::LvLoadCardSerch);
    connect(fraSearch2, &SearchPanel::filtersChanged, this, &VoucherWindow::LvLoadBookSerch);
    connect(fraSearch, &SearchPanel::picked, this, &VoucherWindow::pickCard);
    connect(fraSearch2, &SearchPanel::picked, this, &VoucherWindow::pickBook);

    connect(cmdsave, &QPushButton::clicked, this, &VoucherWindow::cmdsave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &VoucherWindow::cmdDelete_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &VoucherWindow::cmdPrint_Click);
    connect(cmdList, &QPushButton::clicked, this, &VoucherWindow::cmdList_Click);
    connect(cmdClose, &QPushButton::clicked, this, &VoucherWindow::GetCloseForm);
    // A number typed by hand chooses its record again; only a pick fixes one.
    connect(txtCardNo, &QLineEdit::textEdited, this, [this] { m_pickedCardId = 0; });
    connect(txtAccessionNo, &QLineEdit::textEdited, this, [this] { m_pickedBookId = 0; });
    // A QLabel has no clicked signal, so eventFilter turns a mouse release on the link into
    // lblLedger_Click.
    lblLedger->installEventFilter(this);
    // A new voucher proposes the next serial number each time the focus lands in the box.
    m_srNo = new ProposedNumber(
        txtSrNo, [this] { return mode() == EntryMode::Adding; }, [this] { guarded(this, [this] { GetSrNo(); }); });
    // Watched so eventFilter can select the accession text when the focus arrives from another
    // control.
    txtAccessionNo->installEventFilter(this);
}

QLabel *VoucherWindow::caption(QWidget *parent, const QString &text, const QRect &twips)
{
    return m_kit.label(parent, twips, text);
}

QLineEdit *VoucherWindow::entryBox(QWidget *parent, const QRect &twips)
{
    return m_kit.entryBox(parent, twips, 50);
}

QLineEdit *VoucherWindow::detailBox()
{
    // Made without a parent; it only appears once detailFrame reparents and places it.
    auto *box = new QLineEdit;
    box->setMaxLength(50);
    box->setFont(boldFont(font(), 10));
    fieldColours(box, Colours::DetailBack, Colours::Black);
    return box;
}

QFrame *VoucherWindow::detailFrame(const QString &title, const QRect &twips,
                                   const QList<QPair<QString, QLineEdit *>> &rows,
                                   const QList<QPair<QString, QLineEdit *>> &lastRow)
{
    auto *frame = new QFrame(this);
    fillColour(frame, Colours::FieldBack);
    placeTwips(frame, twips);
    // The strip spans the frame's full width and is 360 twips high; the first row starts at 520
    // below it.
    auto *strip = new QLabel(QStringLiteral("  ") + title, frame);
    strip->setFont(boldFont(font(), 11));
    fillColour(strip, Colours::TitleStrip);
    textColour(strip, Colours::White);
    placeTwips(strip, {0, 0, twips.width(), 360});
    const int labelWidth = 1560;
    const int boxLeft = 1740;
    // Rows are 420 high and 600 apart. For the issue member frame, 7380 wide, each box is 7380 -
    // 1740 - 120 = 5520 twips wide and the six rows run from 520 to 3940, inside the 4300 height.
    const int boxWidth = twips.width() - boxLeft - 120;
    int top = 520;
    for (const auto &[text, box] : rows) {
        QLabel *label = caption(frame, text, {120, top, labelWidth, 420});
        textColour(label, Colours::FieldText);
        box->setParent(frame);
        placeTwips(box, {boxLeft, top, boxWidth, 420});
        top += 600;
    }
    if (!lastRow.isEmpty()) {
        // The last row splits the width evenly between its pairs. For the issue book frame, 7485
        // wide with three pairs, each takes (7485 - 240) / 3 = 2415: Year's box starts at 1740 and
        // is 675 wide, Pages' label starts at 2535 with its box at 3315, 1515 wide, and Vol's box
        // starts at 5730, also 1515 wide.
        const int pairWidth = (twips.width() - 240) / int(lastRow.size());
        int left = 120;
        for (const auto &[text, box] : lastRow) {
            // Only the first pair keeps the full label width and aligns its box with the rows
            // above; later pairs use a 780-twip label and start their box right after it.
            const int textWidth = left == 120 ? labelWidth : 780;
            QLabel *label = caption(frame, text, {left, top, textWidth, 420});
            textColour(label, Colours::FieldText);
            box->setParent(frame);
            const int boxStart = left == 120 ? boxLeft : left + textWidth;
            placeTwips(box, {boxStart, top, left + pairWidth - boxStart - 120, 420});
            left += pairWidth;
        }
    }
    // The boxes only show what the lookups found; they take no focus and no typing.
    frame->setEnabled(false);
    return frame;
}

CirculationDesk VoucherWindow::desk() const
{
    // Built anew on each call over the open company's database.
    return CirculationDesk(companyDatabase());
}

// Zero means no voucher and shows an empty hidden box, so clearing with setVoucherId(0) also
// empties txtVoucherID.
void VoucherWindow::setVoucherId(qint64 id)
{
    m_voucherId = id;
    txtVoucherID->setText(id == 0 ? QString() : QString::number(id));
}

void VoucherWindow::datepickaa()
{
    dtpDate->setDate(QDate::currentDate());
}

void VoucherWindow::GetSrNo()
{
    // Asks the desk for the next serial of this window's voucher type and hands its text to
    // ProposedNumber to offer in the box.
    m_srNo->propose(numberBox(desk().nextSrNo(m_type)));
}

// Both Esc and the Close button come here: an open panel is dismissed first, the member panel
// before the book panel, and the window unloads only when neither is shown, so Esc with a panel
// open takes two presses to close the window.
void VoucherWindow::GetCloseForm()
{
    if (fraSearch->isVisible())
        fraSearch->dismiss();
    else if (fraSearch2->isVisible())
        fraSearch2->dismiss();
    else
        Unload();
}

void VoucherWindow::LvLoadCardSerch()
{
    // A failing reload is shown as an information message instead of leaving the list half filled
    // without a word.
    guarded(
        this, [&] { loadMemberSearch(fraSearch); }, ErrorMessage::information());
}

void VoucherWindow::LvLoadBookSerch()
{
    guarded(
        this, [&] { loadBookSearch(fraSearch2); }, ErrorMessage::information());
}

void VoucherWindow::pickCard(qint64 key)
{
    guarded(
        this,
        [&] {
            // A key whose card is gone leaves the boxes and the open panel as they are.
            const std::optional<CardRecord> card = CirculationCardStore(companyDatabase()).find(key);
            if (!card)
                return;
            // setText does not emit textEdited, so this does not run the handler that resets
            // m_pickedCardId; the picked id set next survives into GetCardDetail, which uses it to
            // choose between cards sharing the number.
            txtCardNo->setText(QString::number(card->cardNo));
            m_pickedCardId = key;
            GetCardDetail();
            fraSearch->hideAfterPick(txtAccessionNo);
        },
        ErrorMessage::information());
}

void VoucherWindow::pickBook(qint64 key)
{
    guarded(
        this,
        [&] {
            const std::optional<BookRecord> book = BookCirculation(companyDatabase()).find(key);
            if (!book)
                return;
            // As with cards, setText leaves m_pickedBookId alone, and GetBookDetail then looks the
            // book up with it.
            txtAccessionNo->setText((*book)[BookColumn::AccessionNo]);
            m_pickedBookId = key;
            GetBookDetail();
            // The focus ends in the accession box whatever GetBookDetail did with it, since
            // hideAfterPick runs last.
            fraSearch2->hideAfterPick(txtAccessionNo);
        },
        ErrorMessage::information());
}

void VoucherWindow::showCard(const CardRecord &card)
{
    m_cardId = card.cardId;
    // A card without a group gets group 0, which the hidden box shows as "0", not empty.
    m_groupId = card.groupId.value_or(0);
    txtCardID->setText(QString::number(card.cardId));
    txtCardNo->setText(QString::number(card.cardNo));
    txtGroupID->setText(QString::number(m_groupId));
    txtGroupName->setText(card.groupName);
    txtRollNo->setText(card.rollNo);
    txtName->setText(card.name);
    txtContact1->setText(card.contact1);
    txtContact2->setText(card.contact2);
    txtRemarks->setText(card.remarks);
}

void VoucherWindow::showBook(const BookRecord &book)
{
    m_bookId = book.bookId();
    txtBookID->setText(QString::number(book.bookId()));
    txtAccessionNo->setText(book[BookColumn::AccessionNo]);
    txtTitle->setText(book[BookColumn::title]);
    txtAuthor->setText(book[BookColumn::Author]);
    txtSubject->setText(book[BookColumn::Subject]);
    txtPublisher->setText(book[BookColumn::Publisher]);
    txtEdition->setText(book[BookColumn::Edition]);
    txtYear->setText(book[BookColumn::Year]);
    txtPages->setText(book[BookColumn::Pages]);
    txtVol->setText(book[BookColumn::VOL]);
}

// Sets both the held and the picked keys to the voucher's, so a later lookup of the unchanged
// numbers finds the same card and book even when another record shares the number. An invalid
// stored date leaves the picker's date as it was. Remarks are not filled here; a subclass adds
// them.
void VoucherWindow::showVoucher(const VoucherRecord &v)
{
    setVoucherId(v.voucherId);
    if (v.date.isValid())
        dtpDate->setDate(v.date);
    txtSrNo->setText(numberBox(v.srNo));
    m_cardId = v.cardId;
    m_pickedCardId = v.cardId;
    txtCardID->setText(QString::number(v.cardId));
    txtCardNo->setText(numberBox(v.cardNo));
    txtAccessionNo->setText(v.accessionNo);
    m_groupId = v.groupId;
    txtGroupID->setText(QString::number(v.groupId));
    txtGroupName->setText(v.groupName);
    txtName->setText(v.name);
    txtRollNo->setText(v.rollNo);
    txtContact1->setText(v.contact1);
    txtContact2->setText(v.contact2);
    m_bookId = v.bookId;
    m_pickedBookId = v.bookId;
    txtBookID->setText(QString::number(v.bookId));
    txtTitle->setText(v.title);
    txtAuthor->setText(v.author);
    txtSubject->setText(v.subject);
    txtPublisher->setText(v.publisher);
    txtEdition->setText(v.edition);
    txtYear->setText(v.year);
    txtPages->setText(v.pages);
    txtVol->setText(v.vol);
}

// Only the keys and the typed boxes go to the desk; the detail boxes are not sent. The update flag
// follows the window's mode, and the card and book keys are the held ones, not the picked ones.
VoucherEntry VoucherWindow::entry() const
{
    VoucherEntry e;
    e.update = mode() == EntryMode::Updating;
    e.voucherId = m_voucherId;
    e.date = dtpDate->date();
    e.srNo = txtSrNo->text();
    e.cardNo = txtCardNo->text();
    e.cardId = m_cardId;
    e.accessionNo = txtAccessionNo->text();
    e.bookId = m_bookId;
    return e;
}

// Read entirely from the boxes, so the slip prints what is on screen; the group and book ids come
// from the hidden boxes as text.
VoucherSlip VoucherWindow::slip() const
{
    VoucherSlip s;
    s.date = dtpDate->date();
    s.srNo = txtSrNo->text();
    s.cardNo = txtCardNo->text();
    s.accessionNo = txtAccessionNo->text();
    s.groupId = txtGroupID->text();
    s.groupName = txtGroupName->text();
    s.name = txtName->text();
    s.rollNo = txtRollNo->text();
    s.contact1 = txtContact1->text();
    s.contact2 = txtContact2->text();
    s.bookId = txtBookID->text();
    s.title = txtTitle->text();
    s.author = txtAuthor->text();
    s.subject = txtSubject->text();
    s.publisher = txtPublisher->text();
    s.edition = txtEdition->text();
    s.year = txtYear->text();
    s.pages = txtPages->text();
    s.vol = txtVol->text();
    return s;
}

// The date and the accession number are kept: the date stays as picked, and eventFilter selects
// the kept accession number so the next one typed replaces it. The subclass clears its own boxes
// through clearOwnBoxes before the shared ones.
void VoucherWindow::GetCleanBox()
{
    txtCardNo->clear();
    txtSrNo->clear();
    clearOwnBoxes();
    setVoucherId(0);
    for (QLineEdit *box : {txtGroupName, txtRollNo, txtName, txtContact1, txtContact2, txtRemarks, txtTitle, txtAuthor,
                           txtPublisher, txtSubject, txtEdition, txtYear, txtPages, txtVol})
        box->clear();
    setMode(EntryMode::Adding);
    dtpDate->setFocus();
}

bool VoucherWindow::mayPrint()
{
    // A user with no rights row may print; otherwise the row's print flag decides.
    const RightsRow rights = positionRights();
    return !rights.found || rights.print;
}

QWidget *VoucherWindow::refusedBox(RefusalField field) const
{
    // Fields with no box in this window give nullptr, so the refusal is shown without moving the
    // focus; a subclass can override this to name its own boxes.
    switch (field) {
    case RefusalField::CardNo:
        return txtCardNo;
    case RefusalField::AccessionNo:
        return txtAccessionNo;
    case RefusalField::TotalFine:
    case RefusalField::FineReceiptNo:
    case RefusalField::None:
        break;
    }
    return nullptr;
}

void VoucherWindow::cardNoEntered()
{
    if (txtCardNo->text().isEmpty()) {
        showRefusal(DeskRefusal::EnterCardNo);
        return;
    }
    // A lookup failure is caught by guarded and shown instead of leaving the handler.
    guarded(this, [this] { GetCardDetail(); });
}

void VoucherWindow::showRefusal(DeskRefusal refusal)
{
    // Turns the refusal code into its message and field, then shows it through the overload below.
    showRefusal(refusalMessage(refusal));
}

void VoucherWindow::showRefusal(const Refusal<RefusalField> &refusal)
{
    tell(this, refusal, refusedBox(refusal.field));
}

void VoucherWindow::GetSavedRecord()
{
    // A date typed and not taken is refused before anything is saved with the date from before.
    if (!dtpDate->takeDate())
        return;
    // A refusal is shown and nothing is cleared, so the user can correct the boxes and save again.
    const SaveResult result = save(entry());
    if (result.refusal != DeskRefusal::None) {
        showRefusal(result.refusal);
        return;
    }
    // The window shows what was saved, so the slip prints the saved voucher. It is staged only once the
    // user asks for it: the voucher is the one thing written before the question.
    showVoucher(result.voucher);
    // Captured before GetCleanBox empties the boxes that slip() reads; printing afterwards uses
    // this copy.
    const VoucherSlip saved = slip();
    tell(this, savedMessage());
    if (mayPrint() && pl::askYesNo(this, QStringLiteral("Do You Want to Print"), QString())) {
        GetCleanBox();
        printSlip(saved);
        return;
    }
    GetCleanBox();
}

void VoucherWindow::cmdsave_Click()
{
    guarded(this, [this] { GetSavedRecord(); });
}

void VoucherWindow::cmdDelete_Click()
{
    guarded(
        this,
        [&] {
            // The question shows the Sr No., the date as day-month-year and the member's name,
            // read from the boxes as they stand.
            const QString question = QStringLiteral("Are You Sure To Delete Voucher\r\nSR No. = ") + txtSrNo->text()
                                     + QStringLiteral(" Dated: ") + dateText(dtpDate->date(), "dd-MM-yyyy")
                                     + QStringLiteral("\r\n  Name : ") + txtName->text()
                                     + QStringLiteral(
                                         "\r\nDeleting this voucher will erase all information about this voucher");
            // Any answer but Yes leaves the voucher and the boxes untouched.
            if (pl::showMessage(this, question, pl::MessageIcon::Critical, QString(), pl::MessageButtons::YesNo)
                != pl::MessageAnswer::Yes)
                return;
            // A refusal keeps the boxes filled; only a deletion that went through clears the
            // window.
            const DeskRefusal refusal = remove(m_voucherId);
            if (refusal != DeskRefusal::None) {
                showRefusal(refusal);
                return;
            }
            tell(this, QStringLiteral("Entry Delete"));
            GetCleanBox();
        },
        ErrorMessage(&ErrorMessage::standardText, pl::MessageIcon::Information));
}

void VoucherWindow::cmdPrint_Click()
{
    // Prints the boxes as they stand, whether or not they have been saved.
    printSlip(slip());
}

void VoucherWindow::printSlip(const VoucherSlip &printed)
{
    // Only pl::RuntimeError is caught and reported through the subclass's showPrintError; other
    // errors leave this method.
    try {
        writeVoucherSlip(registryFile(), companyFile(), m_type, printed);
        handOffReport({voucherTemplateName(m_type), StagingTable::Printing, 115});
    } catch (const pl::RuntimeError &error) {
        showPrintError(error);
    }
}

void VoucherWindow::cmdList_Click()
{
    // Opens the register window named in the layout.
    showWindow(m_layout.registerWindow);
}

void VoucherWindow::lblLedger_Click()
{
    // Passes the card box's text as typed, which may be empty.
    if (ledgerOpener())
        ledgerOpener()(txtCardNo->text());
}

bool VoucherWindow::loadRecord(qint64 key)
{
    const std::optional<VoucherRecord> voucher = desk().openVoucher(key);
    // A key of the other kind of voucher is no voucher of this window.
    if (!voucher || voucher->type != m_type)
        return false;
    showVoucher(*voucher);
    return true;
}

bool VoucherWindow::previewKey(QKeyEvent *event)
{
    // Only key presses are handled; releases pass on.
    if (event->type() != QEvent::KeyPress)
        return false;
    // Esc is always taken here and goes through GetCloseForm, whichever control has the focus.
    if (event->key() == Qt::Key_Escape) {
        GetCloseForm();
        return true;
    }
    QWidget *focus = focusWidget();
    // F4 opens a panel only from its own box and hands that box over, so dismissing returns the
    // focus there.
    if (event->key() == Qt::Key_F4 && focus == txtCardNo) {
        fraSearch->showPanel(txtCardNo);
        return true;
    }
    if (event->key() == Qt::Key_F4 && focus == txtAccessionNo) {
        fraSearch2->showPanel(txtAccessionNo);
        return true;
    }
    // Every other key goes to the Enter order, which returns whether it used the key.
    return m_enterOrder.handle(event, focus);
}

bool VoucherWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Clearing keeps the last accession number: selected on arriving, the next number typed replaces it
    // instead of joining it.
    if (watched == txtAccessionNo && FocusArrivesFromAnotherControl(event))
        SelectAllText(txtAccessionNo);
    // The release on the link is consumed; the focus event above is not, so the accession box
    // still gets its normal focus handling.
    if (watched == lblLedger && event->type() == QEvent::MouseButtonRelease) {
        lblLedger_Click();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace pagelark

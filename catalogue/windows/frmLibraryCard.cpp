/*
 * Builds and runs the library card window: a member form with a group, a photo and a validity date
 * above a tickable list of stored cards, backed by CardStore and GroupStore. The constructor
 * builds the header, the form, the validity panel and the import panel, then sets the dates, loads
 * the group names and fills the list. A list row is opened through program().EditRecordID and
 * LoadCardForEdit. Save and Delete both end in GetCleanBox, which empties the form and proposes
 * the next card number. The validity search, export and print all work from the rows the list
 * holds.
 */
#include "catalogue/windows/frmLibraryCard.h"

#include "catalogue/rules/BoxLimits.h"
#include "catalogue/rules/CardPrint.h"
#include "catalogue/rules/CardSheet.h"
#include "catalogue/rules/EntryChecks.h"
#include "catalogue/rules/GroupStore.h"
#include "catalogue/windows/MemberPhoto.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/DataFiles.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/ExportedFile.h"
#include "core/windows/controls/FocusColours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/ProposedNumber.h"
#include "core/windows/controls/RecordList.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/data/ProgramFolder.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace pagelark {

namespace {

// Font family of the group combo and of every date picker.
const QString Trebuchet = QStringLiteral("Trebuchet MS");

// Shared by the check made before the question and by the delete itself, so both refusals read
// alike.
Refusal<> cardInUse()
{
    return {QStringLiteral("This Card has been use in Transaction Can't be Deleted"), ValueField::Value,
            RefusalIcon::Critical};
}

// Built on first use and shared after that by every label, box and button of this window.
const ControlKit &kit()
{
    static const ControlKit controls({calibri(9.75, true), calibri(12, true), calibri(10, true), Colours::FieldBack,
                                      Colours::FieldText, true});
    return controls;
}

DatePicker *datePicker(QWidget *parent, const QRect &twips)
{
    // Every date picker shares the same font, whether it sits in the form or in the validity
    // panel.
    auto *picker = placed(parent, twips, new DatePicker);
    picker->setFont(programFont(Trebuchet, 12, true));
    return picker;
}

// The picture shown before any photo is chosen: a plain silhouette frame.
QPixmap placeholderPhoto(const QSize &size)
{
    // The drawing scales with the size it is given. For a height of 100, the body ellipse spans 58
    // to 118, so its lower part falls outside the pixmap and the body shows cut at the bottom
    // edge.
    QPixmap picture(size);
    picture.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC8, 0xC8, 0xC8));
    const double w = size.width();
    const double h = size.height();
    painter.drawEllipse(QRectF(w * 0.32, h * 0.16, w * 0.36, h * 0.36));
    painter.drawEllipse(QRectF(w * 0.16, h * 0.58, w * 0.68, h * 0.6));
    return picture;
}

} // namespace

frmLibraryCard::frmLibraryCard(QWidget *parent) : EntryWindow(QStringLiteral("Card"), parent)
{
    setWindowTitle(QStringLiteral("LIBRARY CARD"));
    setFixedSize(pl::twipsToPixels(QSize(15210, 8745)));
    fillColour(this, Colours::White);

    // The header must come first: the form's tab order and the validity panel's tab order both
    // link to header buttons such as cmdsave and cmdValidity.
    buildHeader();
    buildForm();
    buildValidityPanel();
    buildImportPanel();

    // Opening a card leaves the focus where it was.
    setControls({cmdsave,
                 cmdDelete,
                 fraForm,
                 nullptr,
                 {txtCardNo, txtRollNo, txtName, txtFatherName, txtaddress, txtCity, txtDistt, txtContact1,
                  txtContact2},
                 cmdPrint});
    // This window has no idle mode: it starts ready for a new card.
    setMode(EntryMode::Adding);
    setPlacement(Placement::TopLeft);
    setFocusProxy(txtCardNo);

    GetUserPositionAdd();
    datepickaa();
    LoadAllGroupName();
    Lv1Load();
}

void frmLibraryCard::buildHeader()
{
    auto *band = placed(this, QRect(0, 0, 15255, 920), new QFrame);
    fillColour(band, Colours::White);
    // Filled and framed through its palette: a style sheet here cost more than the rest of the band to build.
    auto *fill = placed(band, QRect(0, 0, 15375, 855), new QFrame);
    fill->setFrameStyle(QFrame::Box | QFrame::Plain);
    fill->setLineWidth(1);
    fillColour(fill, Colours::Band);
    textColour(fill, Colours::BandBorder);
    // Two thin white rules, one above the title and one below it.
    for (int top : {120, 720}) {
        auto *line = placed(band, QRect(120, top, 2520, 15), new QFrame);
        fillColour(line, Colours::White);
    }
    auto *title = placed(band, QRect(120, 150, 2625, 540), new QLabel(QStringLiteral("LIBRARY CARD")));
    title->setFont(calibri(21.75, true));
    textColour(title, Colours::White);

    cmdValidity = kit().button(band, QRect(6240, 150, 1680, 525), QStringLiteral("&Validity"));
    cmdsave = kit().button(band, QRect(9840, 150, 1200, 525), entryModeCaption(EntryMode::Adding));
    cmdPrint = kit().button(band, QRect(11160, 150, 1200, 525), QStringLiteral("&Print"));
    cmdDelete = kit().button(band, QRect(12480, 150, 1200, 525), QStringLiteral("&Delete"));
    cmdClose = kit().button(band, QRect(13800, 150, 1200, 525), QStringLiteral("&Close"));

    // Every header button is wired here; the Search button is wired with its panel.
    connect(cmdValidity, &QPushButton::clicked, this, &frmLibraryCard::cmdValidity_Click);
    connect(cmdsave, &QPushButton::clicked, this, &frmLibraryCard::cmdsave_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmLibraryCard::cmdPrint_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLibraryCard::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLibraryCard::cmdClose_Click);
}

void frmLibraryCard::buildForm()
{
    fraForm = placed(this, QRect(120, 960, 14895, 4335), new QFrame);
    fillColour(fraForm, Colours::White);
    QWidget *f = fraForm;

    kit().label(f, QRect(120, 240, 1400, 330), QStringLiteral("Card No."));
    txtCardNo = kit().entryBox(f, QRect(1560, 180, 3345, 450), CardNoBoxLimit);
    kit().label(f, QRect(5400, 240, 700, 330), QStringLiteral("Group"));
    cboGroupName = placed(f, QRect(6120, 180, 4695, 450), new QComboBox);
    // The combo is not editable, so a card takes a group only from the listed names or from one
    // that selectGroup adds.
    cboGroupName->setEditable(false);
    cboGroupName->setFont(programFont(Trebuchet, 12, true));
    kit().label(f, QRect(11160, 240, 850, 330), QStringLiteral("Roll No."));
    txtRollNo = kit().entryBox(f, QRect(12030, 180, 2670, 450), RollNoBoxLimit);

    kit().label(f, QRect(120, 900, 1400, 330), QStringLiteral("Name"));
    txtName = kit().entryBox(f, QRect(1560, 840, 9210, 450), CardTextBoxLimit);
    kit().label(f, QRect(120, 1500, 1400, 330), QStringLiteral("Father's Name"));
    txtFatherName = kit().entryBox(f, QRect(1560, 1440, 9210, 450), CardTextBoxLimit);
    kit().label(f, QRect(120, 2100, 1400, 330), QStringLiteral("Address"));
    txtaddress = kit().entryBox(f, QRect(1560, 2040, 9210, 450), CardTextBoxLimit);
    kit().label(f, QRect(120, 2700, 1400, 330), QStringLiteral("City / Village"));
    txtCity = kit().entryBox(f, QRect(1560, 2640, 3330, 450), CardTextBoxLimit);
    kit().label(f, QRect(5040, 2700, 1600, 330), QStringLiteral("Distt. / Tehsil"));
    txtDistt = kit().entryBox(f, QRect(6690, 2640, 4050, 450), CardTextBoxLimit);
    kit().label(f, QRect(120, 3300, 1400, 330), QStringLiteral("Contact No. 1"));
    txtContact1 = kit().entryBox(f, QRect(1560, 3240, 3285, 450), CardTextBoxLimit);
    kit().label(f, QRect(5040, 3300, 1600, 330), QStringLiteral("Contact No. 2"));
    txtContact2 = kit().entryBox(f, QRect(6720, 3240, 4005, 450), CardTextBoxLimit);
    kit().label(f, QRect(120, 3900, 1400, 330), QStringLiteral("Remarks"));
    txtRemarks = kit().entryBox(f, QRect(1560, 3840, 3285, 450), CardTextBoxLimit);
    kit().label(f, QRect(5040, 3900, 1600, 330), QStringLiteral("Valid Upto"));
    dtpValidDate = datePicker(f, QRect(6720, 3840, 2535, 450));

    // The photo label scales whatever pixmap it holds to its box, and the placeholder is drawn at
    // the label's own size.
    imgHappy = placed(f, QRect(11880, 1200, 1695, 1575), new QLabel);
    imgHappy->setScaledContents(true);
    imgHappy->setFrameShape(QFrame::Box);
    imgHappy->setPixmap(placeholderPhoto(imgHappy->size()));
    imgHappy->setCursor(Qt::PointingHandCursor);
    lblAddPicture = kit().link(f, QRect(11760, 2880, 1935, 300), QStringLiteral("Add Picture"), Colours::Black);
    lblAddPicture->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblExport = kit().link(f, QRect(13335, 3600, 1500, 300), QStringLiteral("Export To Excel"), Colours::Red);
    lblImport = kit().link(f, QRect(13065, 4050, 1770, 300), QStringLiteral("Import From Excel"), Colours::Green);
    // These four controls take their clicks through eventFilter, which acts on the mouse release.
    for (QWidget *clickable : {static_cast<QWidget *>(imgHappy), static_cast<QWidget *>(lblAddPicture),
                               static_cast<QWidget *>(lblExport), static_cast<QWidget *>(lblImport)})
        clickable->installEventFilter(this);

    Lv1 = placed(this, QRect(120, 5400, 14895, 3180),
                 new RecordList({{QStringLiteral("Card No."), 1500},
                                 {QStringLiteral("Name"), 3000},
                                 {QStringLiteral("Group"), 2000},
                                 {QStringLiteral("Roll"), 1500},
                                 {QStringLiteral("Father"), 1500},
                                 {QStringLiteral("City"), 1500},
                                 {QStringLiteral("Distt"), 1500},
                                 {QStringLiteral("Contact"), 1500},
                                 {QStringLiteral("Remarks"), 1500},
                                 {QStringLiteral("Valid"), 1500}},
                                RecordList::TickBoxes::InFirstColumn));
    // The key travels through program().EditRecordID, which LoadCardForEdit reads, instead of
    // being passed on directly.
    Lv1->onOpen([](qint64 key) {
        program().EditRecordID = key;
        LoadCardForEdit();
    });

    // The card key and the photo path sit in boxes on a hidden frame. record() saves the path from
    // txtPhoto, but the key it uses is m_cardId.
    auto *hidden = new QFrame(this);
    hidden->hide();
    txtCardID = new QLineEdit(hidden);
    txtPhoto = new QLineEdit(hidden);

    // Tab runs through the form and the buttons, then the list, print, remarks, date and Validity.
    // The Enter order below follows the form through to the date and then save.
    const QList<QWidget *> tabOrder{txtCardNo, cboGroupName, txtRollNo,   txtName,     txtFatherName, txtaddress,
                                    txtCity,   txtDistt,     txtContact1, txtContact2, cmdsave,       cmdDelete,
                                    cmdClose,  Lv1,          cmdPrint,    txtRemarks,  dtpValidDate,  cmdValidity};
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);

    m_enterOrder.setOrder({txtCardNo, cboGroupName, txtRollNo, txtName, txtFatherName, txtaddress, txtCity, txtDistt,
                           txtContact1, txtContact2, txtRemarks, dtpValidDate, cmdsave});
    // Enter in the date picker calls enterLeavesDate instead of the plain next step.
    m_enterOrder.setStep(dtpValidDate, [this] { enterLeavesDate(); });

    // Only the text boxes change colour with focus; the combo and the date pickers keep their own
    // colours.
    auto *colours = new FocusColours(Colours::FocusBack, Colours::FieldBack, this);
    for (QWidget *box :
         {txtCardNo, txtRollNo, txtName, txtFatherName, txtaddress, txtCity, txtDistt, txtContact1, txtContact2})
        colours->track(box);
    // A new card proposes the next number each time the focus lands in the box.
    m_cardNo = new ProposedNumber(
        txtCardNo, [this] { return mode() == EntryMode::Adding; }, [this] { GetCardNo(); });
}

void frmLibraryCard::buildValidityPanel()
{
    // The panel overlaps the form and starts hidden. cmdValidity shows and raises it, and a search
    // that runs hides it again.
    fraValidity = placed(this, QRect(5160, 960, 4095, 2415), new QFrame);
    fillColour(fraValidity, Colours::Band);
    lblClose = placed(fraValidity, QRect(0, 0, 4095, 345), new QLabel(QStringLiteral("Show Card Expiring Within")));
    lblClose->setFont(calibri(10, true));
    lblClose->setAlignment(Qt::AlignCenter);
    fillColour(lblClose, Colours::BandBorder);
    textColour(lblClose, Colours::White);
    kit().label(fraValidity, QRect(240, 608, 1300, 300), QStringLiteral("From Date"));
    dtpFromDate = datePicker(fraValidity, QRect(1560, 480, 2295, 480));
    kit().label(fraValidity, QRect(240, 1208, 1300, 300), QStringLiteral("To Date"));
    dtpToDate = datePicker(fraValidity, QRect(1560, 1080, 2295, 480));
    cmdSearch = kit().button(fraValidity, QRect(1560, 1680, 1200, 525), QStringLiteral("&Search"));
    connect(cmdSearch, &QPushButton::clicked, this, &frmLibraryCard::cmdSearch_Click);
    // Tab from Validity leads into the panel, so the dates come right after the button.
    setTabOrder(cmdValidity, dtpFromDate);
    setTabOrder(dtpFromDate, dtpToDate);
    setTabOrder(dtpToDate, cmdSearch);
    // While the focus is inside this panel, previewKey uses this order instead of the form's
    // order.
    m_validityOrder.setOrder({dtpFromDate, dtpToDate, cmdSearch});
    fraValidity->hide();
}

void frmLibraryCard::buildImportPanel()
{
    SheetImportPanel::Setup setup;
    setup.records = QStringLiteral("Cards");
    setup.record = QStringLiteral("card");
    // The import draws its own keys: the card open in the window keeps its key and fields.
    setup.import = [](pl::Database &companyDb) { return std::make_unique<CardSheetImport>(companyDb); };
    // The import adds cards as the Save does, so it needs the same right.
    setup.refusal = [this]() -> std::optional<QString> {
        // Refuses only when the position's rights row was found and lacks add. When no rights row
        // is found, the import is allowed.
        const RightsRow rights = positionRights();
        if (!rights.found || rights.add)
            return std::nullopt;
        return QStringLiteral("You have no right to add cards");
    };
    // Created over the form; the Import From Excel link shows and raises it.
    fraImport = new SheetImportPanel(std::move(setup), this, kit(), QRect(2760, 2400, 10095, 4935));
}

// Keeps the key and its hidden box in step; 0 shows as an empty box.
void frmLibraryCard::setCardId(qint64 key)
{
    m_cardId = key;
    txtCardID->setText(key ? QString::number(key) : QString());
}

void frmLibraryCard::datepickaa()
{
    const QDate today = QDate::currentDate();
    // All three pickers start at today.
    for (DatePicker *picker : {dtpValidDate, dtpFromDate, dtpToDate})
        picker->setDate(today);
}

void frmLibraryCard::LoadAllGroupName()
{
    guarded(this, [this] {
        cboGroupName->clear();
        cboGroupName->addItems(GroupStore::ofCompany().names());
        // Picks the first name when any exists, and -1 when the store has none, so a save then
        // calls no group lookup.
        cboGroupName->setCurrentIndex(cboGroupName->count() > 0 ? 0 : -1);
    });
}

void frmLibraryCard::Lv1Load(const QString &mode)
{
    guarded(this, [this, &mode] {
        Lv1->clear();
        // Any non-empty mode filters the list by validBetween on the two panel dates, and
        // cmdSearch_Click passes "Date". An empty mode lists every card.
        const CardListFilter filter = mode.isEmpty()
                                          ? CardListFilter::all()
                                          : CardListFilter::validBetween(dtpFromDate->date(), dtpToDate->date());
        Lv1->setRows(CardStore::ofCompany().list(filter));
    });
}

const std::vector<CardListRow> &frmLibraryCard::listedCards() const
{
    // These are the rows the list holds, in the order shown; cmdPrint_Click indexes them by the
    // ticked row numbers.
    return Lv1->rows<CardListRow>();
}

void frmLibraryCard::GetCardNo()
{
    // The store's next number is offered through the ProposedNumber, which decides whether the box
    // takes it.
    guarded(this, [this] { m_cardNo->propose(QString::number(CardStore::ofCompany().nextCardNo())); });
}

QSize frmLibraryCard::photoPixels() const
{
    // Photos are read at device pixels: a 1695-twip label on a screen with a ratio of 2 reads
    // twice its logical width and height.
    return imgHappy->size() * imgHappy->devicePixelRatio();
}

void frmLibraryCard::showPhoto(const QString &path)
{
    const QImage picture = MemberPhoto::read(path, photoPixels());
    // An unreadable or missing photo leaves the label empty, not showing the placeholder.
    if (picture.isNull())
        imgHappy->clear();
    else
        imgHappy->setPixmap(QPixmap::fromImage(picture));
}

void frmLibraryCard::selectGroup(const std::optional<qint64> &groupId)
{
    const std::optional<GroupRecord> group = groupId ? GroupStore::ofCompany().find(*groupId) : std::nullopt;
    if (!group) {
        // No group to show: picking none keeps a later save from giving the card someone else's group.
        cboGroupName->setCurrentIndex(-1);
        return;
    }
    // MatchFixedString finds the stored name among the listed ones without regard to case.
    int index = cboGroupName->findText(group->groupName, Qt::MatchFixedString);
    if (index < 0) {
        // A group added since the window opened.
        cboGroupName->addItem(group->groupName);
        index = cboGroupName->count() - 1;
    }
    cboGroupName->setCurrentIndex(index);
}

bool frmLibraryCard::loadRecord(qint64 key)
{
    const std::optional<CardRecord> card = CardStore::ofCompany().find(key);
    if (!card)
        return false;
    setCardId(card->cardId);
    txtCardNo->setText(QString::number(card->cardNo));
    selectGroup(card->groupId);
    txtRollNo->setText(card->rollNo);
    txtName->setText(card->name);
    txtContact1->setText(card->contact1);
    txtContact2->setText(card->contact2);
    txtFatherName->setText(card->fatherName);
    txtaddress->setText(card->address);
    txtCity->setText(card->city);
    txtDistt->setText(card->distt);
    txtPhoto->setText(card->photo);
    txtRemarks->setText(card->remarks);
    // A card with no stored date keeps the date the picker already shows.
    if (card->validUpto)
        dtpValidDate->setDate(*card->validUpto);
    // The photo is read from the stored path, so a file moved since the save shows as an empty
    // label.
    showPhoto(card->photo);
    return true;
}

void frmLibraryCard::openForUpdate(qint64 key)
{
    // Hidden first, so the opened card is not covered by a validity panel left open.
    fraValidity->hide();
    EntryWindow::openForUpdate(key);
}

CardRecord frmLibraryCard::record() const
{
    CardRecord card;
    card.cardId = m_cardId;
    // Card number text that CardNumber::read gives no value for becomes 0; the save checks the
    // entry before it builds the record.
    card.cardNo = CardNumber::read(txtCardNo->text()).value.value_or(0);
    card.rollNo = txtRollNo->text();
    card.name = txtName->text();
    card.contact1 = txtContact1->text();
    card.contact2 = txtContact2->text();
    card.fatherName = txtFatherName->text();
    card.address = txtaddress->text();
    card.city = txtCity->text();
    card.distt = txtDistt->text();
    card.photo = txtPhoto->text();
    card.remarks = txtRemarks->text();
    // The picker's date is taken every time, so each saved card has a valid-upto date.
    card.validUpto = dtpValidDate->date();
    return card;
}

void frmLibraryCard::GetCleanBox()
{
    for (QLineEdit *box : {txtaddress, txtCardNo, txtName, txtRollNo, txtFatherName, txtCity, txtDistt, txtContact1,
                           txtContact2, txtPhoto})
        box->clear();
    // The label is emptied, not set back to the placeholder picture.
    imgHappy->clear();
    // The card just saved or deleted is no longer the window's: Delete cannot reach it by mistake.
    setCardId(0);
    setMode(EntryMode::Adding);
    txtCardNo->setFocus();
    // The box may take the focus only when the window is active again after the message box, as a return
    // from the box that proposes nothing: the number is proposed now.
    if (!m_cardNo->holdsProposal())
        GetCardNo();
    Lv1Load();
}

void frmLibraryCard::cmdsave_Click()
{
    guarded(this, [this] {
        // A date the picker cannot take stops the save before the other checks run.
        if (!dtpValidDate->takeDate())
            return;
        if (const std::optional<Refusal<CardEntryField>> refusal = checkCardEntry(txtCardNo->text(), txtName->text())) {
            // The focus goes to the refused field: the card number box for CardNo, the name box
            // for anything else.
            tell(this, *refusal, refusal->field == CardEntryField::CardNo ? txtCardNo : txtName);
            return;
        }
        CardStore store = CardStore::ofCompany();
        CardRecord card = record();
        // The group is looked up by name only when one is picked; with none picked,
        // takeGroupByName is not called.
        if (cboGroupName->currentIndex() >= 0)
            store.takeGroupByName(card, cboGroupName->currentText());
        // Replaces only when a card was opened for update and its key is set; every other case
        // adds a new card.
        if (mode() == EntryMode::Updating && m_cardId > 0)
            store.replace(card);
        else
            store.add(card);
        tell(this, QStringLiteral("New Card has been Added"), pl::MessageIcon::Information);
        GetCleanBox();
    });
}

std::optional<Refusal<>> frmLibraryCard::recordentry()
{
    // Only vouchers are asked about; remove checks again at delete time.
    if (CardStore::ofCompany().hasVouchers(m_cardId))
        return cardInUse();
    return std::nullopt;
}

void frmLibraryCard::cmdDelete_Click()
{
    Deletion<> deletion;
    // opened is false while no card is loaded, for instance right after GetCleanBox has set the
    // key to 0.
    deletion.opened = m_cardId > 0;
    deletion.nothingOpened = QStringLiteral("Open a card from the list to delete it");
    deletion.check = [this] { return recordentry(); };
    deletion.question = QStringLiteral("Are You Sure To Delete this Card");
    deletion.remove = [this]() -> DeleteAnswer<> {
        const CardStore::Removal removal = CardStore::ofCompany().remove(m_cardId);
        // A voucher may have taken the card between the check and the delete.
        if (removal == CardStore::Removal::InUse)
            return cardInUse();
        // Any result other than Removed or InUse counts as already gone and gets its own message.
        return removal == CardStore::Removal::Removed ? QStringLiteral("Card Deleted Sucessfully")
                                                      : QStringLiteral("This Card has been deleted already");
    };
    deletion.refusalTitle = QStringLiteral("Can't be Delete");
    // After a delete, the form and the key are emptied just as after a save.
    deletion.reload = [this] { GetCleanBox(); };
    deleteOpenedEntry(deletion);
}

void frmLibraryCard::cmdClose_Click()
{
    Unload();
}

void frmLibraryCard::cmdValidity_Click()
{
    // Raised so it shows above the form it overlaps, with the focus in its first date.
    fraValidity->show();
    fraValidity->raise();
    dtpFromDate->setFocus();
}

void frmLibraryCard::cmdSearch_Click()
{
    // Both dates must be taken before the search runs; otherwise the panel stays open.
    if (!dtpFromDate->takeDate() || !dtpToDate->takeDate())
        return;
    Lv1Load(QStringLiteral("Date"));
    fraValidity->hide();
}

void frmLibraryCard::enterLeavesDate()
{
    // Moves to save only while the button is visible; otherwise the focus stays where it is.
    if (cmdsave->isVisible())
        cmdsave->setFocus();
}

void frmLibraryCard::choosePhoto()
{
    const QString path = pl::Prompts::instance().openFileName(this, QStringLiteral("Select File"), QString(),
                                                              QStringLiteral("Apps (*.jpg);;All files (*)"));
    // An empty path from the dialog changes nothing.
    if (path.isEmpty())
        return;
    const QImage picture = MemberPhoto::read(path, photoPixels());
    // A file that is no picture (or too large a one) changes nothing: the earlier photo stays.
    if (picture.isNull()) {
        tell(this,
             QStringLiteral("This file is not a picture the program can show:\r%1").arg(QDir::toNativeSeparators(path)),
             pl::MessageIcon::Information);
        return;
    }
    imgHappy->setPixmap(QPixmap::fromImage(picture));
    // The absolute path is stored, so the saved card names the file whatever folder the program
    // runs from.
    txtPhoto->setText(QFileInfo(path).absoluteFilePath());
}

void frmLibraryCard::cmdPrint_Click()
{
    guarded(
        this,
        [this] {
            const std::vector<CardListRow> &cards = listedCards();
            std::vector<CardListRow> ticked;
            // Ticked row numbers index the listed rows, so the cards are staged in list order.
            for (const int row : Lv1->tickedRows())
                ticked.push_back(cards[std::size_t(row)]);
            // The ticked cards are staged in the registry and company files before the report is
            // handed off.
            CardPrint::stage(registryFile(), companyFile(), ticked);
            handOffReport({CardPrint::templateName(), StagingTable::Printing, 115});
        },
        ErrorMessage::information());
}

void frmLibraryCard::exportCards()
{
    QString path;
    const bool done = guarded(
        this,
        [this, &path] {
            // Every listed card is exported, ticked or not.
            const std::vector<CardListRow> &cards = listedCards();
            std::vector<qint64> keys;
            keys.reserve(cards.size());
            for (const CardListRow &row : cards)
                keys.push_back(row.cardId);
            // The file is reserved in the Exports folder under the program path, named from the
            // current time.
            path = CardSheet::reserveExportFile(pl::programPath(QStringLiteral("\\Exports")),
                                                QDateTime::currentDateTime());
            CardSheet::exportCards(companyDatabase(), keys, program().CurrentCompanyName, path);
        },
        ErrorMessage::information());
    // The file is shown only when the guarded export finished; the path was set inside that step.
    if (done)
        showExportedFile(this, path, QStringLiteral("card list"));
}

bool frmLibraryCard::previewKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Escape closes through cmdClose_Click, just as the Close button does.
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return true;
    }
    QWidget *focus = focusWidget();
    // Keys go to the panel's Enter order only while the panel shows and holds the focus; otherwise
    // the form's order takes them.
    if (fraValidity->isVisible() && focus && fraValidity->isAncestorOf(focus))
        return m_validityOrder.handle(event, focus);
    return m_enterOrder.handle(event, focus);
}

bool frmLibraryCard::eventFilter(QObject *watched, QEvent *event)
{
    // Clicks act on the mouse release, and those four controls consume it. Every other event goes
    // on to EntryWindow.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == imgHappy || watched == lblAddPicture) {
            choosePhoto();
            return true;
        }
        if (watched == lblExport) {
            exportCards();
            return true;
        }
        if (watched == lblImport) {
            fraImport->show();
            fraImport->raise();
            return true;
        }
    }
    return EntryWindow::eventFilter(watched, event);
}

void LoadCardForEdit()
{
    // Reads the key from program().EditRecordID, which the list's open handler sets just before
    // this call.
    showWindow<frmLibraryCard>()->openForUpdate(program().EditRecordID);
}

} // namespace pagelark

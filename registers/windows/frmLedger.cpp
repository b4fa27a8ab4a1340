/*
 * Shows the ledger of one library card: the card's issues between two dates, with return date,
 * delay, fine and receipt. A card is chosen either by typing its number and looking it up with
 * Enter or OK, or by picking it in the F4 member search panel. m_card holds the card found,
 * m_pickedCardId holds the picked card's id, and m_listed holds the heading of the last listing.
 * Rows are read only for the card in m_card, Print stages the shown rows with m_listed, and a row
 * reopens its issue voucher.
 */
#include "registers/windows/frmLedger.h"

#include "circulation/rules/CirculationCardStore.h"
#include "circulation/windows/SearchPanel.h"
#include "circulation/windows/frmBookIssue.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/DataFiles.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"
#include "registers/windows/VoucherReopen.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace pagelark {

namespace {

const ControlKit &kit()
{
    // Built once on first use and shared by every ledger window.
    static const ControlKit controls({calibri(11, true), programFont(QStringLiteral("Trebuchet MS"), 12, true),
                                      calibri(11, true)});
    return controls;
}

DatePicker *datePicker(QWidget *parent, const QRect &twips)
{
    auto *picker = placed(parent, twips, new DatePicker);
    picker->setFont(calibri(11, true));
    return picker;
}

} // namespace

frmLedger::frmLedger(QWidget *parent) : ChildWindow(parent)
{
    setWindowTitle(QStringLiteral("Ledger"));
    setFixedSize(pl::twipsToPixels(QSize(15225, 8745)));

    fraTop = placed(this, QRect(120, 120, 14895, 1395), new QFrame);
    fillColour(fraTop, Colours::White);
    Image1 = placed(fraTop, QRect(0, 0, 1335, 1170), new QLabel);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignCenter);
    lblHeader = placed(fraTop, QRect(1440, 150, 2385, 570), new QLabel(QStringLiteral("LEDGER")));
    lblHeader->setFont(programFont(QStringLiteral("Elephant"), 20, true));
    textColour(lblHeader, Colours::HeaderBlue);

    kit().label(fraTop, QRect(6600, 0, 1500, 240), QStringLiteral("Card No."));
    QLabel *hint = kit().label(fraTop, QRect(8760, 0, 1200, 240), QStringLiteral("(F4-Search)"));
    hint->setFont(calibri(9));
    txtCardNo = kit().entryBox(fraTop, QRect(4800, 240, 4875, 450), 50);

    // The buttons sit at 10920, 12240 and 13560 twips, each 1200 wide with 120 between.
    cmdOK = kit().button(fraTop, QRect(10920, 150, 1200, 525), QStringLiteral("&OK"));
    cmdDelete = kit().button(fraTop, QRect(12240, 150, 1200, 525), QStringLiteral("&Print"));
    cmdClose = kit().button(fraTop, QRect(13560, 150, 1200, 525), QStringLiteral("&Close"));

    kit().label(fraTop, QRect(4800, 900, 600, 300), QStringLiteral("From "));
    dtpFromDate = datePicker(fraTop, QRect(5400, 840, 1815, 405));
    kit().label(fraTop, QRect(7440, 900, 360, 300), QStringLiteral("To"));
    dtpToDate = datePicker(fraTop, QRect(7800, 840, 1920, 405));

    // Wider than the first layout, so a long name or roll number shows whole.
    lblName = placed(fraTop, QRect(270, 1080, 4410, 300), new QLabel);
    lblRollNo = placed(fraTop, QRect(10200, 960, 4560, 300), new QLabel);
    for (QLabel *label : {lblName, lblRollNo}) {
        label->setFont(calibri(11, true));
        textColour(label, Colours::Maroon);
    }

    Lv1 = placed(this, QRect(120, 1560, 14895, 7020),
                 new RecordList({{QStringLiteral("Author"), 1500},
                                 {QStringLiteral("Title"), 2000},
                                 {QStringLiteral("Acc. No."), 1500},
                                 {QStringLiteral("Issue Dt."), 1500, Qt::AlignHCenter},
                                 {QStringLiteral("Ret. Dt."), 1500, Qt::AlignHCenter},
                                 {QStringLiteral("Days Delay"), 1500, Qt::AlignHCenter},
                                 {QStringLiteral("Fine"), 1200, Qt::AlignHCenter},
                                 {QStringLiteral("Rec. No."), 1200, Qt::AlignHCenter},
                                 {QStringLiteral("Remarks"), 2500}}));
    Lv1->setFont(programFont(QStringLiteral("Trebuchet MS"), 9));
    QPalette listPalette = Lv1->palette();
    listPalette.setColor(QPalette::Text, pl::vbColor(Colours::DarkGrey));
    Lv1->setPalette(listPalette);
    Lv1->onOpen([this](qint64 voucherId) { reopen(voucherId); });

    // txtCardID lives in a hidden frame and only holds the id of the card found.
    auto *keys = new QFrame(this);
    keys->hide();
    txtCardID = new QLineEdit(keys);

    fraSearch = newMemberSearchPanel(this);
    fraSearch->move(pl::twipsToPixels(3480), pl::twipsToPixels(960));
    txtSearch = fraSearch->filters[0];
    txtSearch1 = fraSearch->filters[1];
    txtSearch2 = fraSearch->filters[2];
    txtSearch3 = fraSearch->filters[3];
    LvSearch = fraSearch->list;
    connect(fraSearch, &SearchPanel::filtersChanged, this, &frmLedger::LvLoadCardSerch);
    connect(fraSearch, &SearchPanel::picked, this, &frmLedger::pickCard);

    connect(cmdOK, &QPushButton::clicked, this, &frmLedger::cmdOK_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmLedger::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmLedger::GetCloseForm);
    // A number typed by hand chooses its card again; only a pick fixes one.
    connect(txtCardNo, &QLineEdit::textEdited, this, [this] { m_pickedCardId = 0; });

    const QList<QWidget *> tabOrder{txtCardNo, dtpFromDate, dtpToDate, cmdOK, cmdDelete, cmdClose, Lv1};
    // Links each widget to the next, making six links for seven widgets and ending at the list.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    m_enterOrder.setOrder({txtCardNo, dtpFromDate, dtpToDate, cmdOK});
    // Enter in the card box looks the card up first; on success that moves focus to the From date.
    m_enterOrder.setStep(txtCardNo, [this] { GetCardDetail(); });

    fillColour(this, Colours::White);
    setPlacement(Placement::TopLeft);
    setFocusProxy(txtCardNo);
    datepickaa();
}

void frmLedger::GetCloseForm()
{
    // Close and Esc first dismiss an open search panel, and close the window only when no panel is
    // open.
    if (fraSearch->isVisible())
        fraSearch->dismiss();
    else
        Unload();
}

void frmLedger::datepickaa()
{
    // Both dates start at today; unlike the registers, no financial-year bounds are set.
    dtpFromDate->setDate(QDate::currentDate());
    dtpToDate->setDate(QDate::currentDate());
}

bool frmLedger::GetCardDetail()
{
    bool found = false;
    guarded(this, [&] {
        // Blank or spaces-only text is refused before any lookup.
        if (txtCardNo->text().trimmed().isEmpty()) {
            tell(this, QStringLiteral("Enter Card No."), txtCardNo);
            return;
        }
        // The picked id goes along with the text; it is 0 when the number was typed rather than
        // picked.
        const std::optional<LedgerCard> card = LedgerStore(companyDatabase())
                                                   .findCard(txtCardNo->text(), m_pickedCardId);
        if (!card) {
            tell(this, QStringLiteral("Invalid Card No."), txtCardNo);
            return;
        }
        m_card = card;
        txtCardID->setText(QString::number(card->cardId));
        lblName->setText(QStringLiteral("Name : ") + card->name);
        lblRollNo->setText(QStringLiteral("Roll No :") + card->rollNo);
        dtpFromDate->setFocus();
        found = true;
    });
    return found;
}

bool frmLedger::boxNamesShownCard() const
{
    // The shown card counts only when the box parses as a card number equal to that card's number;
    // text that does not parse never matches.
    const std::optional<qint64> typed = parseCardNumber(txtCardNo->text());
    return m_card && typed && *typed == m_card->cardNo;
}

void frmLedger::Lv1Load()
{
    // The lookup runs only when the box no longer names the shown card; otherwise && skips it.
    if (!boxNamesShownCard() && !GetCardDetail()) {
        // The list never shows one card's issues under another card's number.
        forgetCard();
        return;
    }
    listShownCard();
}

void frmLedger::listShownCard()
{
    // If either date is refused, the listing ends with the rows and heading unchanged; To is not
    // taken when From fails.
    if (!dtpFromDate->takeDate() || !dtpToDate->takeDate())
        return;
    guarded(this, [&] {
        const QDate from = dtpFromDate->date();
        const QDate to = dtpToDate->date();
        // m_card must be set here; Lv1Load and showLedgerOf call this only after a card has been
        // found.
        Lv1->setRows(LedgerStore(companyDatabase()).rows(m_card->cardId, from, to));
        // m_listed changes only after the rows have been read, so the print heading describes the
        // rows just read.
        m_listed = {m_card->name, QString::number(m_card->cardNo), m_card->rollNo, from, to};
    });
}

void frmLedger::forgetCard()
{
    // Clears the card, the heading and the list together, so a Print afterwards stages an empty
    // list instead of the old card's rows.
    m_card.reset();
    m_listed = {};
    txtCardID->clear();
    lblName->clear();
    lblRollNo->clear();
    Lv1->clear();
}

void frmLedger::showLedgerOf(const QString &cardNo)
{
    txtCardNo->setText(cardNo);
    // The card is taken by number alone, so an earlier pick must not choose it.
    m_pickedCardId = 0;
    if (GetCardDetail())
        listShownCard();
    else
        forgetCard();
}

void frmLedger::LvLoadCardSerch()
{
    guarded(
        this, [&] { loadMemberSearch(fraSearch); }, ErrorMessage::information());
}

void frmLedger::pickCard(qint64 cardId)
{
    guarded(
        this,
        [&] {
            const std::optional<CardRecord> card = CirculationCardStore(companyDatabase()).find(cardId);
            // A card that cannot be found leaves the box, the pick and the panel as they were.
            if (!card)
                return;
            txtCardNo->setText(QString::number(card->cardNo));
            m_pickedCardId = cardId;
            GetCardDetail();
            // The panel is hidden even when GetCardDetail refused the card.
            fraSearch->hideAfterPick(txtCardNo);
        },
        ErrorMessage::information());
}

void frmLedger::cmdOK_Click()
{
    Lv1Load();
}

void frmLedger::cmdDelete_Click()
{
    guarded(
        this,
        [&] {
            LedgerStore::stagePrint(registryFile(), companyFile(), Lv1->rowTexts(), m_listed);
            handOffReport({LedgerStore::templateName(), StagingTable::Printing, 115});
        },
        ErrorMessage::information());
}

void frmLedger::reopen(qint64 voucherId)
{
    // The ledger lists issues, so its rows are reopened as issue vouchers.
    reopenVoucher(this, VoucherType::Issue, voucherId);
}

bool frmLedger::previewKey(QKeyEvent *event)
{
    // Only key presses are handled; anything else passes on.
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        GetCloseForm();
        return true;
    }
    // F4 opens the search only from the card box.
    if (event->key() == Qt::Key_F4 && focusWidget() == txtCardNo) {
        fraSearch->showPanel(txtCardNo);
        return true;
    }
    // Any other key goes to the Enter order, which decides for itself whether to consume it.
    return m_enterOrder.handle(event, focusWidget());
}

void openLedgerForCard(const QString &cardNo)
{
    // When showWindow gives no window, the card number is dropped.
    if (frmLedger *ledger = showWindow<frmLedger>())
        ledger->showLedgerOf(cardNo);
}

} // namespace pagelark

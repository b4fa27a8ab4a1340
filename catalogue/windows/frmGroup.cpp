/*
 * Builds and runs the member groups window: a form of five boxes over a list of every stored
 * group, backed by GroupStore::ofCompany(). The constructor lays out the controls in twips, wires
 * the buttons, fixes the Tab and Enter orders, and starts in Adding mode with the list loaded.
 * Opening a listed row goes through LoadGroupForEdit, and loadRecord fills the boxes and m_groupId
 * from the stored group. Save and Delete both end in GetCleanBox, which empties the form, drops
 * the key and reloads the list, so after every change the window is ready for a new group.
 */
#include "catalogue/windows/frmGroup.h"

#include "catalogue/rules/EntryChecks.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/RecordList.h"
#include "core/windows/controls/Styling.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

namespace {

// A save that fails shows only the description, a blank and a line break.
QString saveErrorText(const pl::RuntimeError &error)
{
    return error.description() + QStringLiteral(" \r\n");
}

// One ControlKit serves every label, box and button of this window; it is built on first use and
// shared after that, so its fonts and colours set the whole window's look.
const ControlKit &kit()
{
    static const ControlKit controls({calibri(9.75, true), calibri(12, true), calibri(10, true), Colours::StripeBack,
                                      Colours::Black, true});
    return controls;
}

// Labels wrap, so a caption longer than its rectangle takes a second line instead of being cut.
void fieldLabel(QWidget *parent, const QRect &twips, const QString &text)
{
    kit().label(parent, twips, text)->setWordWrap(true);
}

// The group window's buttons carry their own colour, with white captions.
QPushButton *bandButton(QWidget *parent, const QRect &twips, const QString &caption, std::uint32_t back)
{
    QPushButton *button = kit().button(parent, twips, caption);
    fillColour(button, back);
    // The sheet reads its background from the palette that fillColour has just set. The button
    // therefore keeps its given colour while the sheet adds the white caption, the focus border
    // and the grey disabled look.
    button->setStyleSheet(
        QStringLiteral("QPushButton { color: white; background-color: %1; border: 1px solid #404040; }"
                       "QPushButton:focus { border: 2px solid black; }"
                       "QPushButton:disabled { background-color: #A8A8A8; }")
            .arg(button->palette().color(QPalette::Window).name()));
    return button;
}

// An unset term opens as 0, what saving the empty box would store anyway.
QString numberBox(const std::optional<double> &term)
{
    return pl::numberText(term.value_or(0));
}

// Shared by the check made before the question and by the delete itself, so both refusals read
// alike.
Refusal<> groupInUse()
{
    return {QStringLiteral("This Group has been use in Transaction Can't be Deleted"), ValueField::Value,
            RefusalIcon::Critical};
}

} // namespace

frmGroup::frmGroup(QWidget *parent) : EntryWindow(QString(), parent)
{
    setWindowTitle(QStringLiteral("Group Entry Form"));
    setFixedSize(pl::twipsToPixels(QSize(7860, 6930)));
    fillColour(this, Colours::White);

    auto *band = placed(this, QRect(0, 0, 7935, 735), new QFrame);
    fillColour(band, Colours::GroupBand);
    auto *title = placed(band, QRect(1920, 120, 4935, 495), new QLabel(QStringLiteral("GROUP ENTRY FORM")));
    title->setFont(calibri(20.25, true));
    textColour(title, Colours::White);

    fraEntry = placed(this, QRect(120, 720, 7575, 2055), new QFrame);
    fillColour(fraEntry, Colours::White);
    fieldLabel(fraEntry, QRect(120, 360, 1600, 300), QStringLiteral("Group Name"));
    txtGroupName = kit().entryBox(fraEntry, QRect(1800, 240, 3255, 450));
    fieldLabel(fraEntry, QRect(5280, 360, 1200, 300), QStringLiteral("Fine Per Day"));
    txtFinePerDay = kit().entryBox(fraEntry, QRect(6480, 240, 975, 450));
    fieldLabel(fraEntry, QRect(120, 850, 1515, 465), QStringLiteral("Max No. of Boooks Allowed"));
    txtMaxBooks = kit().entryBox(fraEntry, QRect(1800, 840, 1815, 450));
    fieldLabel(fraEntry, QRect(3960, 960, 1680, 300), QStringLiteral("Max Days Allowed"));
    txtMaxDay = kit().entryBox(fraEntry, QRect(5640, 840, 1815, 450));
    fieldLabel(fraEntry, QRect(120, 1560, 1600, 300), QStringLiteral("Remarks"));
    txtRemarks = kit().entryBox(fraEntry, QRect(1800, 1440, 3735, 450));
    cmdsave = bandButton(fraEntry, QRect(5640, 1420, 1815, 495), entryModeCaption(EntryMode::Adding),
                         Colours::GroupBand);

    auto *listFrame = placed(this, QRect(120, 2760, 7695, 4095), new QGroupBox(QStringLiteral("Student List")));
    fillColour(listFrame, Colours::White);
    Lv1 = placed(listFrame, QRect(120, 360, 7455, 3135),
                 new RecordList({{QStringLiteral("GroupName"), 3000},
                                 {QStringLiteral("Fine"), 800, Qt::AlignRight},
                                 {QStringLiteral("Max Books"), 1200, Qt::AlignRight},
                                 {QStringLiteral("Max Days"), 1200, Qt::AlignRight},
                                 {QStringLiteral("Remarks"), 1000}}));
    Lv1->setFont(calibri(11.25, true));
    cmdDelete = bandButton(listFrame, QRect(5880, 3600, 1695, 390), QStringLiteral("De&lete"), Colours::Red);

    // The key box stays hidden and only mirrors m_groupId through setGroupId; saving and deleting
    // use m_groupId.
    txtGroupID = new QLineEdit(this);
    txtGroupID->hide();

    // Tab runs through the form, the save button, the list and then Delete. The Enter order below
    // stops at the save button, so Enter never moves into the list.
    const QList<QWidget *> tabOrder{txtGroupName, txtFinePerDay, txtMaxBooks, txtMaxDay,
                                    txtRemarks,   cmdsave,       Lv1,         cmdDelete};
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i], tabOrder[i + 1]);
    m_enterOrder.setOrder({txtGroupName, txtFinePerDay, txtMaxBooks, txtMaxDay, txtRemarks, cmdsave});

    connect(cmdsave, &QPushButton::clicked, this, &frmGroup::cmdsave_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmGroup::cmdDelete_Click);
    // Opening a list row passes its key to LoadGroupForEdit, which reaches the window through
    // showWindow, so the lambda captures nothing.
    Lv1->onOpen([](qint64 key) { LoadGroupForEdit(key); });

    setControls({cmdsave,
                 cmdDelete,
                 fraEntry,
                 txtGroupName,
                 {txtGroupName, txtFinePerDay, txtMaxBooks, txtMaxDay, txtRemarks}});
    // This window has no idle mode: it starts ready for a new group.
    setMode(EntryMode::Adding);
    setPlacement(Placement::Centred);
    setFocusProxy(txtGroupName);
    Lv1Load();
}

// Keeps the key and its hidden box in step; 0 shows as an empty box rather than "0".
void frmGroup::setGroupId(qint64 key)
{
    m_groupId = key;
    txtGroupID->setText(key ? QString::number(key) : QString());
}

void frmGroup::Lv1Load()
{
    // The list is cleared before it is read, so a read that throws after the clear leaves the list
    // empty.
    guarded(this, [this] {
        Lv1->clear();
        Lv1->setRows(GroupStore::ofCompany().list());
    });
}

GroupRecord frmGroup::record() const
{
    // m_groupId decides which row replace writes, and it is 0 for a new group; the three numbers
    // go through pl::Val.
    return {m_groupId,
            txtGroupName->text(),
            pl::Val(txtFinePerDay->text()),
            pl::Val(txtMaxBooks->text()),
            pl::Val(txtMaxDay->text()),
            txtRemarks->text()};
}

// Returns false and leaves the form as it was when the key finds no stored group. Otherwise every
// box and the key come from the store.
bool frmGroup::loadRecord(qint64 key)
{
    const std::optional<GroupRecord> group = GroupStore::ofCompany().find(key);
    if (!group)
        return false;
    setGroupId(group->groupId);
    txtGroupName->setText(group->groupName);
    txtFinePerDay->setText(numberBox(group->finePerDay));
    txtMaxBooks->setText(numberBox(group->maxBooks));
    txtMaxDay->setText(numberBox(group->maxDays));
    txtRemarks->setText(group->remarks);
    return true;
}

void frmGroup::GetCleanBox()
{
    for (QLineEdit *box : {txtGroupName, txtFinePerDay, txtMaxBooks, txtMaxDay, txtRemarks})
        box->clear();
    // The group just saved or deleted is no longer the window's: Delete cannot reach it by mistake.
    setGroupId(0);
    // Back in Adding mode, so the next save adds instead of replacing.
    setMode(EntryMode::Adding);
    txtGroupName->setFocus();
    // Reloads so the list shows the save or delete just made.
    Lv1Load();
}

void frmGroup::cmdsave_Click()
{
    // Only the group name is checked before saving; the refusal is shown with txtGroupName as the
    // box it concerns.
    if (const std::optional<Refusal<GroupEntryField>> refusal = checkGroupEntry(txtGroupName->text())) {
        tell(this, *refusal, txtGroupName, std::nullopt);
        return;
    }
    const bool saved = guarded(
        this,
        [this] {
            GroupStore store = GroupStore::ofCompany();
            // Replaces only when a group was opened for update and its key is set. Any other case
            // adds, so Updating mode with a key of 0 still saves a new group.
            if (mode() == EntryMode::Updating && m_groupId > 0)
                store.replace(record());
            else
                store.add(record());
        },
        ErrorMessage(&saveErrorText, pl::MessageIcon::Information, QString()));
    // On failure the form keeps what was typed, so the entry can be corrected and saved again.
    if (!saved)
        return;
    tell(this, QStringLiteral("Group has been Saved sucessfully"), pl::MessageIcon::Information, std::nullopt);
    GetCleanBox();
}

std::optional<Refusal<>> frmGroup::recordentry()
{
    // Only member cards are asked about; remove checks again at delete time.
    if (GroupStore::ofCompany().usedByCards(m_groupId))
        return groupInUse();
    return std::nullopt;
}

void frmGroup::cmdDelete_Click()
{
    Deletion<> deletion;
    // opened is false while no group is loaded, for instance right after GetCleanBox has set the
    // key to 0.
    deletion.opened = m_groupId > 0;
    deletion.nothingOpened = QStringLiteral("Open a group from the list to delete it");
    deletion.check = [this] { return recordentry(); };
    deletion.question = QStringLiteral("Are You Sure To Delete this Group");
    deletion.remove = [this]() -> DeleteAnswer<> {
        const GroupStore::Removal removal = GroupStore::ofCompany().remove(m_groupId);
        // A card may have taken the group between the check and the delete.
        if (removal == GroupStore::Removal::InUse)
            return groupInUse();
        // Any result other than Removed or InUse counts as already gone and gets its own message,
        // not a refusal.
        return removal == GroupStore::Removal::Removed ? QStringLiteral("Group Deleted Sucessfully")
                                                       : QStringLiteral("This Group has been deleted already");
    };
    deletion.refusalTitle = QStringLiteral("Can't be Delete");
    // After a delete, the form and the key are emptied just as after a save.
    deletion.reload = [this] { GetCleanBox(); };
    deleteOpenedEntry(deletion);
}

bool frmGroup::previewKey(QKeyEvent *event)
{
    // Only key presses are looked at. Escape closes the window, and every other key goes to the
    // Enter order, whose answer says whether the key was taken.
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    return m_enterOrder.handle(event, focusWidget());
}

void LoadGroupForEdit(qint64 groupId)
{
    // Shows the group window through showWindow and opens the group of that key for update.
    showWindow<frmGroup>()->openForUpdate(groupId);
}

} // namespace pagelark

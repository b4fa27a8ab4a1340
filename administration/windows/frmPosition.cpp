/*
 * Keeps the company's positions and the rights grid of each one. Each rights row has four boxes:
 * Add, Modify, Delete and Print. The constructor lays out the name box, the grid, the buttons, the
 * search box and the list, then loads the list. rightsRow maps a row number to its four boxes, and
 * the layout, showRights and typedRights all go through it, so they always agree. A double-click
 * opens a position through openForUpdate and loadRecord, which fill m_positionId and switch to
 * Updating. cmdAdd_Click then adds or modifies according to the mode, and cmdDelete_Click removes
 * the position held in m_positionId.
 */
#include "administration/windows/frmPosition.h"

#include "administration/windows/AdminWindowHelpers.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "platform/widgets/Geometry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pagelark {

namespace {

// Indexed by entry number, so its order must match the cases of rightsRow.
const std::array<QString, RightsEntryCount> RowLabels{QStringLiteral("Book Master"), QStringLiteral("Card Master"),
                                                      QStringLiteral("User"), QStringLiteral("Book Issue"),
                                                      QStringLiteral("Book Receipt")};

// Each call builds a new store over the company database, so no store outlives a single action.
PositionStore positions()
{
    return PositionStore(companyDatabase());
}

// The box is created without a parent and is owned by the rights group once the grid places it.
QCheckBox *box(const char *caption)
{
    return new QCheckBox(QString::fromLatin1(caption));
}

} // namespace

// txtPositionID is given this window as parent because it never enters a layout, so nothing else
// would own it.
frmPosition::frmPosition(QWidget *parent)
    : EntryWindow(QString(), parent), txtPositionName(new QLineEdit), txtPositionID(new QLineEdit(this)),
      chkBookAdd(box("Add")), chkBookModify(box("Modify")), chkBookDelete(box("Delete")), chkBookPrint(box("Print")),
      chkCardAdd(box("Add")), chkCardModify(box("Modify")), chkCardDelete(box("Delete")), chkCardPrint(box("Print")),
      chkUserAdd(box("Add")), chkUserModify(box("Modify")), chkUserDelete(box("Delete")), chkUserPrint(box("Print")),
      chkBookIssueAdd(box("Add")), chkBookIssueModify(box("Modify")), chkBookIssueDelete(box("Delete")),
      chkBookIssuePrint(box("Print")), chkBookReceiptAdd(box("Add")), chkBookReceiptModify(box("Modify")),
      chkBookReceiptDelete(box("Delete")), chkBookReceiptPrint(box("Print")), cmdAdd(new QPushButton),
      cmdDelete(new QPushButton(QStringLiteral("&Delete"))), cmdClose(new QPushButton(QStringLiteral("&Close"))),
      txtSearch(new QLineEdit), Lv1(new QTreeWidget)
{
    setWindowTitle(QStringLiteral("USER POSITION"));

    auto *heading = boldLabel(QStringLiteral("USER POSITION ENTRY FORM"), 14);

    auto *information = new QGroupBox(QStringLiteral("Position Information"));
    auto *nameRow = new QHBoxLayout(information);
    nameRow->addWidget(new QLabel(QStringLiteral("Position Name")));
    nameRow->addWidget(txtPositionName, 1);
    txtPositionID->hide();

    auto *rights = new QGroupBox(QStringLiteral("User Rights"));
    auto *grid = new QGridLayout(rights);
    // The spacing is given in twips and converted to pixels, like the other sizes in this window.
    grid->setHorizontalSpacing(pl::twipsToPixels(300));
    for (int entry = 0; entry < RightsEntryCount; ++entry) {
        grid->addWidget(new QLabel(RowLabels[size_t(entry)]), entry, 0);
        // Columns 1 to 4 take Add, Modify, Delete and Print in that order, and column 0 holds the
        // row's label.
        const std::array<QCheckBox *, 4> row = rightsRow(entry);
        for (int flag = 0; flag < 4; ++flag)
            grid->addWidget(row[size_t(flag)], entry, flag + 1);
    }

    auto *left = new QVBoxLayout;
    left->addWidget(heading);
    left->addWidget(information);
    left->addWidget(rights);
    left->addStretch();

    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {cmdAdd, cmdDelete, cmdClose})
        buttons->addWidget(button);
    auto *search = new QGroupBox(QStringLiteral("Search"));
    auto *searchRow = new QHBoxLayout(search);
    searchRow->addWidget(new QLabel(QStringLiteral("Position Name")));
    searchRow->addWidget(txtSearch, 1);
    txtSearch->setMaxLength(50);
    auto *display = new QGroupBox(QStringLiteral("Display Section"));
    auto *displayLayout = new QVBoxLayout(display);
    Lv1->setColumnCount(2);
    Lv1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Position Name")});
    Lv1->setRootIsDecorated(false);
    // Column 0 holds the id, which is also stored under Qt::UserRole in Lv1Load, so only the name
    // shows.
    Lv1->setColumnHidden(0, true);
    Lv1->setColumnWidth(1, pl::twipsToPixels(3528));
    // The list is kept wide enough for the name column plus 400 twips of margin.
    Lv1->setMinimumWidth(pl::twipsToPixels(3528 + 400));
    displayLayout->addWidget(Lv1);

    auto *right = new QVBoxLayout;
    right->addLayout(buttons);
    right->addWidget(search);
    right->addWidget(display, 1);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    connect(cmdAdd, &QPushButton::clicked, this, &frmPosition::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmPosition::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ChildWindow::Unload);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmPosition::Lv1_DblClick);
    // The list follows the search box at every keystroke.
    connect(txtSearch, &QLineEdit::textChanged, this, [this] {
        guarded(
            this, [this] { Lv1Load(); }, ErrorMessage::information());
    });

    // There is no idle mode here: the window is ready for a new position from the start.
    setControls({cmdAdd, cmdDelete, information, txtPositionName, {txtPositionName, txtPositionID}});
    setMode(EntryMode::Adding);
    // Enter on a focused button presses it.
    cmdAdd->setAutoDefault(true);
    cmdDelete->setAutoDefault(true);
    cmdClose->setAutoDefault(true);
    setPlacement(Placement::TopLeft);
    StripeListView(Lv1, Colours::White, Colours::StripeBack);
    // The first load runs with an empty search box.
    guarded(
        this, [this] { Lv1Load(); }, ErrorMessage::information());
}

// Entries 0 to 3 have their own cases, so any other number, 4 or more, returns the Book Receipt
// row.
std::array<QCheckBox *, 4> frmPosition::rightsRow(int entry) const
{
    switch (entry) {
    case 0:
        return {chkBookAdd, chkBookModify, chkBookDelete, chkBookPrint};
    case 1:
        return {chkCardAdd, chkCardModify, chkCardDelete, chkCardPrint};
    case 2:
        return {chkUserAdd, chkUserModify, chkUserDelete, chkUserPrint};
    case 3:
        return {chkBookIssueAdd, chkBookIssueModify, chkBookIssueDelete, chkBookIssuePrint};
    default:
        return {chkBookReceiptAdd, chkBookReceiptModify, chkBookReceiptDelete, chkBookReceiptPrint};
    }
}

// Delete boxes take flags.remove. Passing {} sets every flag to false, which is how CleanBox
// empties the grid.
void frmPosition::showRights(const std::array<RightsFlags, RightsEntryCount> &rights)
{
    for (int entry = 0; entry < RightsEntryCount; ++entry) {
        const RightsFlags &flags = rights[size_t(entry)];
        const std::array<QCheckBox *, 4> row = rightsRow(entry);
        row[0]->setChecked(flags.add);
        row[1]->setChecked(flags.modify);
        row[2]->setChecked(flags.remove);
        row[3]->setChecked(flags.print);
    }
}

// The reverse of showRights: each row is read back positionally as Add, Modify, Delete, Print into
// one RightsFlags.
std::array<RightsFlags, RightsEntryCount> frmPosition::typedRights() const
{
    std::array<RightsFlags, RightsEntryCount> rights{};
    for (int entry = 0; entry < RightsEntryCount; ++entry) {
        const std::array<QCheckBox *, 4> row = rightsRow(entry);
        rights[size_t(entry)] = {row[0]->isChecked(), row[1]->isChecked(), row[2]->isChecked(), row[3]->isChecked()};
    }
    return rights;
}

void frmPosition::CleanBox()
{
    clearFields();
    // Resetting the id to 0 stops a later delete from acting on the position that was shown
    // before.
    m_positionId = 0;
    // A new position starts with no rights, not with those of the one shown last.
    showRights({});
    setMode(EntryMode::Adding);
    txtPositionName->setFocus();
}

void frmPosition::Lv1Load()
{
    Lv1->clear();
    // The search box text goes to the store as the filter, so the list narrows at each keystroke.
    for (const PositionRow &position : positions().list(txtSearch->text())) {
        auto *item = new QTreeWidgetItem(Lv1, {QString::number(position.id), position.name});
        // The id is kept as item data on column 0 as well as in the hidden column's text.
        item->setData(0, Qt::UserRole, position.id);
    }
}

void frmPosition::cmdAdd_Click()
{
    guarded(
        this,
        [this] {
            // A name made only of spaces counts as empty, so it is refused before the store is
            // reached, and focus goes back to the name box.
            if (txtPositionName->text().trimmed().isEmpty()) {
                tell(this, Refusal<>{QStringLiteral("Enter Position Name")}, txtPositionName, std::nullopt);
                return;
            }
            // The mode alone chooses modify or add. An add always sends id 0, whatever
            // m_positionId holds.
            const bool changing = mode() == EntryMode::Updating;
            PositionEntry entry{changing ? m_positionId : 0, txtPositionName->text(), typedRights()};
            PositionStore store = positions();
            const std::optional<PositionRefusal> refusal = changing ? store.modify(entry, signedInUser())
                                                                    : store.add(entry, signedInUser());
            if (refusal) {
                // Only a refusal about the name gives a box the focus. For any other field no box
                // is focused.
                tell(this, *refusal, refusal->field == PositionField::Name ? txtPositionName : nullptr);
                return;
            }
            tell(this, QStringLiteral("New Position has been Added"));
            // The form is cleared and set back to Adding first, then the list is reloaded so it
            // shows the saved name.
            CleanBox();
            Lv1Load();
        },
        ErrorMessage::information());
}

void frmPosition::cmdDelete_Click()
{
    Deletion<PositionField> deletion;
    // The question names the position being deleted, and "\r\n" puts the question on its own line.
    deletion.question = QStringLiteral("Position Name : ") + txtPositionName->text()
                        + QStringLiteral("\r\nAre you sure you want to Delete this Position?");
    deletion.questionIcon = pl::MessageIcon::Critical;
    // Returns either the store's refusal or the success text, and DeleteAnswer carries whichever
    // one it gets.
    deletion.remove = [this]() -> DeleteAnswer<PositionField> {
        if (const std::optional<PositionRefusal> refusal = positions().remove(m_positionId, signedInUser()))
            return *refusal;
        return QStringLiteral("Position Delete");
    };
    // After a delete the list is reloaded, then the form goes back to a new, empty position.
    deletion.reload = [this] {
        Lv1Load();
        CleanBox();
    };
    deletion.errors = ErrorMessage::information();
    deleteOpenedEntry(deletion);
}

// When the store finds no row, false is returned and every field keeps what it showed.
bool frmPosition::loadRecord(qint64 key)
{
    const std::optional<PositionEntry> position = positions().find(key);
    if (!position)
        return false;
    m_positionId = position->id;
    txtPositionID->setText(QString::number(position->id));
    txtPositionName->setText(position->name);
    showRights(position->rights);
    return true;
}

void frmPosition::openForUpdate(qint64 key)
{
    // The window is shown before loading, so the message about a missing position appears over it.
    Show();
    guarded(
        this,
        [this, key] {
            // A position deleted since the list was loaded gets a message and a list reload that
            // drops its row, and the mode stays unchanged.
            if (!loadRecord(key)) {
                tell(this, QStringLiteral("This position no longer exists"));
                Lv1Load();
                return;
            }
            // Updating makes the next Add press modify the position in m_positionId.
            setMode(EntryMode::Updating);
            txtPositionName->setFocus();
        },
        ErrorMessage::information());
}

void frmPosition::Lv1_DblClick()
{
    guarded(
        this, [this] { openForUpdate(rowKey(Lv1)); }, ErrorMessage::information());
}

bool frmPosition::previewKey(QKeyEvent *event)
{
    // Escape closes the window and is consumed.
    if (event->key() == Qt::Key_Escape) {
        Unload();
        return true;
    }
    // Enter in the name box jumps to the first rights box instead of pressing a default button,
    // and returning true consumes it.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && txtPositionName->hasFocus()) {
        chkBookAdd->setFocus();
        return true;
    }
    return false;
}

} // namespace pagelark

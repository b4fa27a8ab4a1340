/*
 * Keeps the company's sign-in users. The window lists them filtered by the search box, and a
 * double-click opens one for change or for viewing. The position box is filled from
 * UserStore::positionChoices for the signed-in user. An opened user's position missing from that
 * list is added as one extra item, whose index is kept in m_extraPosition and which is removed
 * again by dropExtraPosition. The first Add press in Idle only starts an entry, and the next one
 * saves through saveUser, which adds or modifies according to the mode. The password is sent only
 * when one is typed, or on every add. The Show Password label reveals the password, and
 * re-entering the box masks it again. F3 in the position box opens the positions window, and
 * focusing the box afterwards reloads its list.
 */
#include "administration/windows/frmUsers.h"

#include "administration/rules/PositionStore.h"
#include "administration/rules/UserStore.h"
#include "administration/windows/AdminWindowHelpers.h"
#include "administration/windows/frmPosition.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "platform/widgets/Geometry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pagelark {

namespace {

// The length limit for the name, password and search boxes, for example 15 characters.
constexpr int NameLimit = 15;
// The placeholder for an opened user's empty password box, whose emptiness keeps the stored
// password.
const QString KeptPasswordHint = QStringLiteral("(unchanged)");

// A new store over the company database on each call.
UserStore users()
{
    return UserStore(companyDatabase());
}

} // namespace

// txtUserID takes this window as parent because it stays out of every layout.
frmUsers::frmUsers(QWidget *parent)
    : EntryWindow(QStringLiteral("User"), parent), fraUser(new QGroupBox(QStringLiteral("User's Information"))),
      txtUserName(new QLineEdit), cboPosition(new QComboBox), txtPassword(new QLineEdit),
      lblShow(new QLabel(QStringLiteral("Show Password"))), txtUserID(new QLineEdit(this)), cmdAdd(new QPushButton),
      cmdDelete(new QPushButton(QStringLiteral("De&lete"))), cmdClose(new QPushButton(QStringLiteral("&Close"))),
      fraUserList(new QGroupBox(QStringLiteral("User's List"))), txtSearch(new QLineEdit), Lv1(new QTreeWidget),
      lblCount(new QLabel)
{
    setWindowTitle(QStringLiteral("User's Information"));

    auto *heading = boldLabel(QStringLiteral("User's Information"), 14);
    heading->setAlignment(Qt::AlignCenter);

    txtUserName->setMaxLength(NameLimit);
    txtPassword->setMaxLength(NameLimit);
    txtPassword->setEchoMode(QLineEdit::Password);
    cboPosition->setEditable(false);
    cboPosition->setMinimumWidth(pl::twipsToPixels(3000));
    // Styled like a link. A mouse release on it is caught in eventFilter, because a QLabel has no
    // click signal.
    lblShow->setCursor(Qt::PointingHandCursor);
    lblShow->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    lblShow->installEventFilter(this);
    // The focus-in events of the password and position boxes are watched in eventFilter.
    txtPassword->installEventFilter(this);
    cboPosition->installEventFilter(this);
    txtUserID->hide();

    auto *passwordRow = new QHBoxLayout;
    passwordRow->setContentsMargins(0, 0, 0, 0);
    passwordRow->addWidget(txtPassword, 1);
    passwordRow->addWidget(lblShow);
    auto *form = new QFormLayout(fraUser);
    form->addRow(QStringLiteral("User Name:"), txtUserName);
    form->addRow(QStringLiteral("Position:"), cboPosition);
    form->addRow(QStringLiteral("Password:"), passwordRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {cmdAdd, cmdDelete, cmdClose}) {
        button->setMinimumWidth(pl::twipsToPixels(1300));
        buttons->addWidget(button);
    }

    txtSearch->setMaxLength(NameLimit);
    Lv1->setColumnCount(4);
    Lv1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("S.N"), QStringLiteral("User Name"),
                          QStringLiteral("Position")});
    Lv1->setRootIsDecorated(false);
    Lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv1->setColumnHidden(0, true);
    Lv1->setColumnWidth(1, pl::twipsToPixels(882));
    Lv1->setColumnWidth(2, pl::twipsToPixels(5292));
    Lv1->setColumnWidth(3, pl::twipsToPixels(2646));
    // The minimum width is the sum of the three visible columns plus 400 twips of margin.
    Lv1->setMinimumWidth(pl::twipsToPixels(882 + 5292 + 2646 + 400));
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("User Name : ")));
    searchRow->addWidget(txtSearch, 1);
    auto *listLayout = new QVBoxLayout(fraUserList);
    listLayout->addLayout(searchRow);
    listLayout->addWidget(Lv1, 1);
    listLayout->addWidget(lblCount);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(fraUser);
    layout->addLayout(buttons);
    layout->addWidget(fraUserList, 1);

    connect(cmdAdd, &QPushButton::clicked, this, &frmUsers::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmUsers::cmdDelete_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ChildWindow::Unload);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmUsers::Lv1_DblClick);
    connect(txtSearch, &QLineEdit::textChanged, this, [this] { guarded(this, [this] { Lv1Load(); }); });

    setControls({cmdAdd, cmdDelete, fraUser, txtUserName, {txtUserName, txtPassword}});
    // Enter walks through user name, position, password and then the Add button, and previewKey
    // passes unhandled keys here.
    m_enterOrder.setOrder({txtUserName, cboPosition, txtPassword, cmdAdd});
    // Enter on a focused button presses it.
    cmdAdd->setAutoDefault(true);
    cmdDelete->setAutoDefault(true);
    cmdClose->setAutoDefault(true);
    setPlacement(Placement::TopLeft);
    StripeListView(Lv1, Colours::White, Colours::StripeBack);
    // The positions are loaded before the list, and the rights are applied last, once the controls
    // hold data.
    guarded(this, [this] {
        LoadAllPosition();
        Lv1Load();
        applyRights();
    });
}

// Compares what the box offers, leaving out an extra item, with the current choices. For example,
// a box holding Clerk and Manager, with choices Clerk and Manager and no extra, is left as it is.
// An extra item always forces a rebuild, and so does an empty box.
void frmUsers::LoadAllPosition()
{
    const std::vector<QString> choices = users().positionChoices(signedInUser());
    QStringList offered;
    for (int i = 0; i < cboPosition->count(); ++i) {
        if (i != m_extraPosition)
            offered.append(cboPosition->itemText(i));
    }
    // Rebuilt only when the positions changed: a rebuild under an open or closing drop-down list would
    // lose the entry just picked with the mouse.
    if (m_extraPosition < 0 && offered == QStringList(choices.begin(), choices.end()) && cboPosition->count() > 0)
        return;
    const QString chosen = cboPosition->currentText();
    cboPosition->clear();
    m_extraPosition = -1;
    for (const QString &position : choices)
        cboPosition->addItem(position);
    // A reload keeps the choice when it is still offered; the first load picks the first position.
    const int kept = cboPosition->findText(chosen, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    // If Manager was chosen and is still offered it stays chosen. If it is gone, the first item is
    // chosen. With no choices at all the index is -1.
    cboPosition->setCurrentIndex(kept >= 0 ? kept : cboPosition->count() > 0 ? 0 : -1);
}

void frmUsers::Lv1Load()
{
    Lv1->clear();
    // A running serial number fills the S.N column, and its final value is the count shown. An
    // empty list shows "#Count : 0".
    int number = 0;
    for (const UserRow &user : users().list(txtSearch->text())) {
        auto *item = new QTreeWidgetItem(Lv1, {QString::number(user.id), QString::number(++number), user.name,
                                               user.position});
        item->setData(0, Qt::UserRole, user.id);
    }
    lblCount->setText(QStringLiteral("#Count : %1").arg(number));
}

void frmUsers::applyRights()
{
    GetUserPositionAdd();
    // The Show Password label is visible only to a signed-in "SUPER USER".
    lblShow->setVisible(signedInUser().isSuperUser());
}

void frmUsers::cmdAdd_Click()
{
    // In Idle the first press only opens a new entry and focuses the name box, and a later press
    // saves.
    if (mode() == EntryMode::Idle) {
        setMode(EntryMode::Adding);
        txtUserName->setFocus();
        return;
    }
    guarded(
        this, [this] { saveUser(); }, ErrorMessage::information());
}

void frmUsers::saveUser()
{
    const bool changing = mode() == EntryMode::Updating;
    // The password starts absent. It is filled on every add, even when empty, and on a change only
    // when something was typed.
    UserEntry entry{changing ? m_userId : 0, txtUserName->text(), cboPosition->currentText(), std::nullopt};
    if (!changing || !txtPassword->text().isEmpty())
        entry.password = txtPassword->text();
    UserStore store = users();
    const std::optional<UserRefusal> refusal = changing ? store.modify(entry, signedInUser())
                                                        : store.add(entry, signedInUser());
    if (refusal) {
        // Indexed by the refusal field's numeric value, so its order must follow UserField: name,
        // position, password. The last slot focuses nothing.
        QWidget *fields[] = {txtUserName, cboPosition, txtPassword, nullptr};
        tell(this, *refusal, fields[int(refusal->field)]);
        return;
    }
    m_userId = entry.id;
    txtUserID->setText(QString::number(m_userId));
    tell(this, QStringLiteral("New User has been Added"));
    Lv1Load();
    // The list is reloaded before the fields are emptied, and focus goes to Add, ready for another
    // press.
    emptyFields();
    cmdAdd->setFocus();
}

// Besides clearing, it puts back the name box limit, removes the placeholder, masks the password
// again and removes any extra position.
void frmUsers::emptyFields()
{
    clearFields();
    txtUserName->setMaxLength(NameLimit);
    txtPassword->setPlaceholderText(QString());
    txtPassword->setEchoMode(QLineEdit::Password);
    dropExtraPosition();
}

// Removes the item added for an opened user, so the next user is not offered it.
void frmUsers::dropExtraPosition()
{
    if (m_extraPosition >= 0) {
        cboPosition->removeItem(m_extraPosition);
        m_extraPosition = -1;
    }
}

void frmUsers::cmdDelete_Click()
{
    Deletion<UserField> deletion;
    deletion.question = QStringLiteral("Are You Sure To Delete User");
    // On success the id and its box are cleared before the reload empties the form.
    deletion.remove = [this]() -> DeleteAnswer<UserField> {
        if (const std::optional<UserRefusal> refusal = users().remove(m_userId, signedInUser()))
            return *refusal;
        m_userId = 0;
        txtUserID->clear();
        return QStringLiteral("User Delete");
    };
    deletion.reload = [this] {
        emptyFields();
        Lv1Load();
    };
    deletion.errors = ErrorMessage::information();
    deleteOpenedEntry(deletion);
}

// Any previous extra item is dropped first, so at most one exists. A missing position is appended
// at the end, and its index is kept in m_extraPosition. The match is exact and case-sensitive.
void frmUsers::selectPosition(const QString &position)
{
    dropExtraPosition();
    int at = cboPosition->findText(position, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at < 0) {
        // A position given up since, or one this user may not hand out: shown, not offered to others.
        cboPosition->addItem(position);
        at = m_extraPosition = cboPosition->count() - 1;
    }
    cboPosition->setCurrentIndex(at);
}

// The password box is emptied and masked, because a stored password is never read back into it.
bool frmUsers::loadRecord(qint64 key)
{
    const std::optional<UserRow> user = users().find(key);
    if (!user)
        return false;
    m_userId = user->id;
    txtUserID->setText(QString::number(user->id));
    showWhole(txtUserName, user->name, NameLimit);
    selectPosition(user->position);
    txtPassword->clear();
    txtPassword->setEchoMode(QLineEdit::Password);
    return true;
}

// Shown first, so a message about a missing user appears over the window.
void frmUsers::openForUpdate(qint64 key)
{
    Show();
    guarded(
        this,
        [this, key] {
            if (!loadRecord(key)) {
                tell(this, QStringLiteral("This user no longer exists"));
                Lv1Load();
                return;
            }
            // Someone who may change users gets Updating, the kept-password hint and the Show
            // Password label.
            if (UserStore::mayChange(signedInUser())) {
                txtPassword->setPlaceholderText(KeptPasswordHint);
                setMode(EntryMode::Updating);
                lblShow->show();
            } else {
                // The details may be looked at, not changed, until the window is closed.
                fraUser->setEnabled(true);
                lblShow->hide();
                cmdAdd->hide();
                cmdDelete->hide();
            }
            txtUserName->setFocus();
        },
        ErrorMessage::information());
}

void frmUsers::Lv1_DblClick()
{
    guarded(
        this, [this] { openForUpdate(rowKey(Lv1)); }, ErrorMessage::information());
}

// Reveals the password and moves the focus away. Entering the password box again masks it through
// eventFilter.
void frmUsers::lblShow_Click()
{
    txtPassword->setEchoMode(QLineEdit::Normal);
    txtUserName->setFocus();
}

void frmUsers::openPositions()
{
    // Refused with a message unless the signed-in user may change positions.
    if (!PositionStore::mayChange(signedInUser())) {
        tell(this, QStringLiteral("Only a SUPER USER can change positions and rights"));
        return;
    }
    showWindow<frmPosition>();
}

bool frmUsers::previewKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        Unload();
        return true;
    // F3 is acted on only in the position box, and elsewhere it is passed on unconsumed.
    case Qt::Key_F3:
        if (focusWidget() == cboPosition) {
            openPositions();
            return true;
        }
        return false;
    default:
        return m_enterOrder.handle(event, focusWidget());
    }
}

bool frmUsers::eventFilter(QObject *watched, QEvent *event)
{
    // The label's mouse release is consumed here.
    if (watched == lblShow && event->type() == QEvent::MouseButtonRelease) {
        lblShow_Click();
        return true;
    }
    // Back from the positions window, the box offers what was saved there, unless it shows an opened
    // user's own position.
    if (watched == cboPosition && event->type() == QEvent::FocusIn && m_extraPosition < 0
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        guarded(
            this, [this] { LoadAllPosition(); }, ErrorMessage::information());
    // Whatever was shown is masked again as soon as the box is entered.
    if (watched == txtPassword && event->type() == QEvent::FocusIn)
        txtPassword->setEchoMode(QLineEdit::Password);
    // The focus-in events are not consumed, so the boxes still receive them after the handling
    // above.
    return ChildWindow::eventFilter(watched, event);
}

} // namespace pagelark

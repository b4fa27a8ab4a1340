/*
 * Drives the administration windows through a full program session. Each test opens a template
 * company seeded with a company row, a financial year, two users and two positions, and signs in
 * through the login window. It then opens a window by emitting a ribbon button click and works it
 * as a librarian would, checking widgets, prompt texts and database rows. The scripted prompts
 * record every message shown and hand out answers queued on them, so a test reads lastText() after
 * an action. Closed windows are checked through the window registry once deferred deletes have
 * been flushed.
 */
#include "administration/windows/frmCompanyInformation.h"
#include "administration/windows/frmPosition.h"
#include "administration/windows/frmUsers.h"
#include "app/Windows.h"
#include "core/rules/company/SignIn.h"
#include "core/rules/mail/MailPassword.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/widgets/WindowRegistry.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/ProgramSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace pagelark;

namespace {

// Valid only after init() has opened the template company; the pointer is dereferenced without a
// check.
pl::Database &db()
{
    return *program().CompanyDb;
}

// The static cache spans every test in the process. init() inserts ADMIN and clerk before each
// test, but their hashes are computed only once.
QString hashOf(const QString &password)
{
    static QHash<QString, QString> made;
    auto found = made.find(password);
    if (found == made.end())
        found = made.insert(password, pl::PasswordHash::hash(password));
    return *found;
}

// Stores the hash rather than the password, so signInCheck verifies saved users the same way as
// users added through the window.
void addUser(qint64 id, const QString &name, const QString &position, const QString &password)
{
    db().execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition, Password) VALUES (?, ?, ?, ?)"),
                 {id, name, position, hashOf(password)});
}

// A position is two rows: its name in Position, and one UserProfile row for the 'User' entry. That
// row's Add flag is userAdd, while Modify, Delete and Print are 'Y'. Add and Delete are quoted
// because they are SQL keywords.
void addPosition(qint64 id, const QString &name, const QString &userAdd)
{
    db().execute(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (?, ?)"), {id, name});
    db().execute(
        QStringLiteral("INSERT INTO UserProfile (PositionID, Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                       "VALUES (?, ?, 'User', ?, 'Y', 'Y', 'Y')"),
        {id, name, userAdd});
}

// Texts of one column over the top-level rows in display order, so comparisons check the sort
// order as well as the contents.
QStringList column(const QTreeWidget *list, int index)
{
    QStringList texts;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        texts << list->topLevelItem(row)->text(index);
    return texts;
}

// Item texts in list order, used to check which positions the box offers and in what order.
QStringList entries(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Finds the first row whose text in textColumn matches exactly, makes it current and emits
// itemDoubleClicked directly, so no mouse position is needed. QFAIL marks the test failed and
// returns from this helper.
void doubleClickRow(QTreeWidget *list, const QString &text, int textColumn)
{
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (item->text(textColumn) == text) {
            list->setCurrentItem(item);
            emit list->itemDoubleClicked(item, textColumn);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no row %1").arg(text)));
}

// Focus, then select-all, makes the typed text replace whatever the box held. keyClicks sends real
// key events, so the window's key handlers run.
void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// Uses a fresh SignIn on the company file, apart from any window, to prove what was actually
// saved.
SignInCheck::Outcome signInCheck(const QString &name, const QString &password)
{
    return SignIn(db()).check(name, password).outcome;
}

} // namespace

class AdminWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // Points into m_session and is cleared with it in cleanup().
    pltest::ScriptedPrompts *m_prompts = nullptr;

    // Signs in through the sign-in window, as a librarian does.
    void signIn(const QString &name, const QString &password)
    {
        // Goes through the real login window. A successful sign-in unloads that window once
        // deferred deletes run.
        auto *login = showWindow<frmLogin>();
        QVERIFY(login);
        login->txtUserName->setText(name);
        login->txtPassword->setText(password);
        login->cmdLogin->click();
        pltest::ProgramSession::flushDeletes();
        // If the login window is still loaded, the sign-in failed. Joining the shown prompts into
        // the failure message tells why.
        QVERIFY2(!pl::WindowRegistry::instance().isLoaded<frmLogin>(), qPrintable(m_prompts->shownTexts().join('|')));
        // Later hasFocus() checks depend on the main window being the active one, so the test
        // waits until it is.
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
    }

    template<typename Window>
    Window *openFromMenu(const char *key)
    {
        // Emits the ribbon's ButtonClick signal with a button key, as a click on that ribbon
        // button would. Here "11" opens frmUsers and "10" opens frmCompanyInformation. The window
        // is then taken from the registry, and callers check it against null.
        emit mainWindow()->KiteRibbon1()->ButtonClick(QString::fromLatin1(key), QString());
        return pl::WindowRegistry::instance().loaded<Window>();
    }

    // Gives an empty string when nothing has been shown, so a comparison fails plainly instead of
    // reading past an empty list.
    QString lastText() const { return m_prompts->shown.empty() ? QString() : m_prompts->lastMessage().text; }

private slots:
    void init()
    {
        // A new session for each test means every test starts from the same seeded company.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_prompts = &m_session->prompts();
        m_session->openTemplateCompany();
        program().ProgramVersion = ProgramVersionNumber;
        // OT3 and OT4 hold the mail address and mail password. The company test checks that
        // signing in moves OT4 out of the file.
        db().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone, email, OT3, OT4) VALUES "
                                    "('Riverside School', 'Main Road', 'Northtown', '0123', 'desk@riverside.example', "
                                    "'desk@riverside.example', 'mail-secret')"));
        db().execute(
            QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('01-Apr-24', '31-Mar-25')"));
        // ADMIN is UserID 2 with the super-user position, as the first user. clerk holds CLERK,
        // which has the Add right; Reader is seeded without it.
        addUser(2, QStringLiteral("ADMIN"), SuperUserPosition, QStringLiteral("secret"));
        addUser(3, QStringLiteral("clerk"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        addPosition(1, QStringLiteral("CLERK"), QStringLiteral("Y"));
        addPosition(2, QStringLiteral("Reader"), QStringLiteral("N"));
    }
    void cleanup()
    {
        // Dropping the session closes its windows and company. m_prompts pointed into it, so it is
        // cleared too.
        m_session.reset();
        m_prompts = nullptr;
    }

    void aSuperUserAddsChangesAndDeletesUsers()
    {
        signIn(QStringLiteral("admin"), QStringLiteral("secret"));
        auto *users = openFromMenu<frmUsers>("11");
        QVERIFY(users && users->isVisible());
        // A super user is offered SUPER USER and the show-password label; the clerk test sees
        // neither.
        QCOMPARE(entries(users->cboPosition), (QStringList{"CLERK", "Reader", "SUPER USER"}));
        QVERIFY(users->lblShow->isVisibleTo(users));
        QCOMPARE(column(users->Lv1, 2), (QStringList{"ADMIN", "clerk"}));
        QCOMPARE(users->lblCount->text(), QStringLiteral("#Count : 2"));
        QVERIFY(!users->fraUser->isEnabled());
        QCOMPARE(users->cmdAdd->text(), QStringLiteral("&New"));

        // The button switches between &New and &Save; New enables the details frame for a fresh
        // user.
        users->cmdAdd->click();
        QCOMPARE(users->cmdAdd->text(), QStringLiteral("&Save"));
        QVERIFY(users->fraUser->isEnabled());
        type(users->txtUserName, QStringLiteral("O'Brien"));
        // Return moves focus on to the next field instead of saving.
        QTest::keyClick(users->txtUserName, Qt::Key_Return);
        QVERIFY(users->cboPosition->hasFocus());
        users->cboPosition->setCurrentText(QStringLiteral("Reader"));
        QTest::keyClick(users->cboPosition, Qt::Key_Return);
        QVERIFY(users->txtPassword->hasFocus());
        // An empty password is refused with a message, and focus goes back to the password box.
        users->cmdAdd->click();
        QCOMPARE(lastText(), QStringLiteral("Enter Password"));
        QVERIFY(users->txtPassword->hasFocus());
        QTest::keyClicks(users->txtPassword, QStringLiteral("first"));
        // The label switches the box to plain text; focusing the box again hides it.
        users->lblShow_Click();
        QCOMPARE(users->txtPassword->echoMode(), QLineEdit::Normal);
        users->txtPassword->setFocus();
        QCOMPARE(users->txtPassword->echoMode(), QLineEdit::Password);
        users->cmdAdd->click();
        QCOMPARE(lastText(), QStringLiteral("New User has been Added"));
        QCOMPARE(users->cmdAdd->text(), QStringLiteral("&New"));
        QVERIFY(users->txtUserName->text().isEmpty());
        QCOMPARE(column(users->Lv1, 2), (QStringList{"ADMIN", "clerk", "O'Brien"}));
        // Column 1 numbers the rows 1 to 3 in display order, after sorting by name.
        QCOMPARE(column(users->Lv1, 1), (QStringList{"1", "2", "3"}));
        // Name and password match regardless of case: O'Brien saved with "first" is accepted as
        // o'brien with "FIRST".
        QCOMPARE(signInCheck(QStringLiteral("o'brien"), QStringLiteral("FIRST")), SignInCheck::Outcome::Accepted);

        // Opened from the list: the password is never read back, and an empty box keeps it.
        doubleClickRow(users->Lv1, QStringLiteral("O'Brien"), 2);
        QCOMPARE(users->cmdAdd->text(), QStringLiteral("&Update"));
        QVERIFY(users->cmdDelete->isEnabled());
        QCOMPARE(users->txtUserName->text(), QStringLiteral("O'Brien"));
        QCOMPARE(users->cboPosition->currentText(), QStringLiteral("Reader"));
        QVERIFY(users->txtPassword->text().isEmpty());
        type(users->txtUserName, QStringLiteral("OBrien2"));
        users->cboPosition->setCurrentText(QStringLiteral("CLERK"));
        users->cmdAdd->click();
        // An update shows the same message text as an add.
        QCOMPARE(lastText(), QStringLiteral("New User has been Added"));
        QCOMPARE(signInCheck(QStringLiteral("obrien2"), QStringLiteral("first")), SignInCheck::Outcome::Accepted);
        // After saving, the window leaves edit mode, so Delete stays disabled until a row is
        // opened again.
        QVERIFY(!users->cmdDelete->isEnabled());

        doubleClickRow(users->Lv1, QStringLiteral("OBrien2"), 2);
        type(users->txtPassword, QStringLiteral("second"));
        users->cmdAdd->click();
        QCOMPARE(signInCheck(QStringLiteral("OBRIEN2"), QStringLiteral("second")), SignInCheck::Outcome::Accepted);
        QCOMPARE(signInCheck(QStringLiteral("OBRIEN2"), QStringLiteral("first")), SignInCheck::Outcome::WrongPassword);

        // The signed-in user stays; another goes after the question.
        doubleClickRow(users->Lv1, QStringLiteral("ADMIN"), 2);
        users->cmdDelete->click();
        QCOMPARE(lastText(), QStringLiteral("The user who is signed in cannot be deleted"));
        doubleClickRow(users->Lv1, QStringLiteral("OBrien2"), 2);
        // The queued No answers the delete question, so the row stays and the list still holds
        // three users.
        m_prompts->answers.push_back(pl::MessageAnswer::No);
        users->cmdDelete->click();
        QCOMPARE(column(users->Lv1, 2).size(), 3);
        // With no answer queued, this click deletes. The question comes just before the
        // confirmation, as the check two messages back shows.
        users->cmdDelete->click();
        QCOMPARE(m_prompts->shown.at(m_prompts->shown.size() - 2).text, QStringLiteral("Are You Sure To Delete User"));
        QCOMPARE(lastText(), QStringLiteral("User Delete"));
        QCOMPARE(column(users->Lv1, 2), (QStringList{"ADMIN", "clerk"}));

        // The search narrows the list as it is typed.
        QTest::keyClicks(users->txtSearch, QStringLiteral("CL"));
        // Matching ignores case: "CL" finds clerk but not ADMIN.
        QCOMPARE(column(users->Lv1, 2), (QStringList{"clerk"}));
        QCOMPARE(users->lblCount->text(), QStringLiteral("#Count : 1"));

        // Escape in the search box closes the window. It leaves the registry only after deferred
        // deletes run.
        QTest::keyClick(users->txtSearch, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmUsers>());
    }

    void anotherPositionAddsButChangesNothing()
    {
        signIn(QStringLiteral("clerk"), QStringLiteral("pw"));
        auto *users = openFromMenu<frmUsers>("11");
        QVERIFY(users);
        // Without super-user rights, the reserved position is not offered and the show-password
        // label is hidden. CLERK has the Add right, so New stays visible.
        QCOMPARE(entries(users->cboPosition), (QStringList{"CLERK", "Reader"}));
        QVERIFY(!users->lblShow->isVisibleTo(users));
        QVERIFY(users->cmdAdd->isVisibleTo(users));

        // The first user's reserved position shows, but the details only look.
        doubleClickRow(users->Lv1, QStringLiteral("ADMIN"), 2);
        // The box shows ADMIN's SUPER USER even though its list does not offer it.
        QCOMPARE(users->cboPosition->currentText(), SuperUserPosition);
        QVERIFY(!users->cmdAdd->isVisibleTo(users));
        QVERIFY(!users->cmdDelete->isVisibleTo(users));

        users->cboPosition->setFocus();
        // F3 on the position box leads to the positions window. For anyone but a super user it is
        // refused with a message, and no window loads.
        QTest::keyClick(users->cboPosition, Qt::Key_F3);
        QCOMPARE(lastText(), QStringLiteral("Only a SUPER USER can change positions and rights"));
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmPosition>());
    }

    void aPositionWithoutTheAddRightSeesNoNewButton()
    {
        // clerk now holds Reader's position, written in lower case. Reader was seeded without the
        // Add right, and New is expected to be hidden.
        db().execute(QStringLiteral("UPDATE Users SET UserPosition = 'reader' WHERE UserID = 3"));
        signIn(QStringLiteral("clerk"), QStringLiteral("pw"));
        auto *users = openFromMenu<frmUsers>("11");
        QVERIFY(!users->cmdAdd->isVisibleTo(users));
    }

    void positionsAreKeptFromTheUsersWindow()
    {
        signIn(QStringLiteral("ADMIN"), QStringLiteral("secret"));
        auto *users = openFromMenu<frmUsers>("11");
        users->cmdAdd->click();
        users->cboPosition->setFocus();
        // For a super user, F3 opens frmPosition in Save mode, with Delete disabled until a row is
        // opened.
        QTest::keyClick(users->cboPosition, Qt::Key_F3);
        auto *positions = pl::WindowRegistry::instance().loaded<frmPosition>();
        QVERIFY2(positions, qPrintable(m_prompts->shownTexts().join('|')));
        QVERIFY(positions->isVisible());
        QCOMPARE(column(positions->Lv1, 1), (QStringList{"CLERK", "Reader"}));
        QCOMPARE(positions->cmdAdd->text(), QStringLiteral("&Save"));
        QVERIFY(!positions->cmdDelete->isEnabled());

        positions->cmdAdd->click();
        QCOMPARE(lastText(), QStringLiteral("Enter Position Name"));
        // The message is shown without a title.
        QCOMPARE(m_prompts->lastMessage().title, std::nullopt);
        type(positions->txtPositionName, QStringLiteral("Super User"));
        positions->cmdAdd->click();
        // The reserved name is refused whatever its case: "Super User" is turned away as SUPER
        // USER.
        QCOMPARE(lastText(), QStringLiteral("SUPER USER is kept for the first user and cannot be a position name"));

        // The quotes in the name check that it is saved and listed intact.
        type(positions->txtPositionName, QStringLiteral("Desk 'A'"));
        QTest::keyClick(positions->txtPositionName, Qt::Key_Return);
        QVERIFY(positions->chkBookAdd->hasFocus());
        positions->chkBookAdd->setChecked(true);
        positions->chkCardAdd->setChecked(true);
        positions->chkBookReceiptPrint->setChecked(true);
        positions->cmdAdd->click();
        QCOMPARE(lastText(), QStringLiteral("New Position has been Added"));
        QCOMPARE(column(positions->Lv1, 1), (QStringList{"CLERK", "Desk 'A'", "Reader"}));
        QVERIFY(!positions->chkBookAdd->isChecked()); // the next new position starts cleared
        // Saving a new position writes five UserProfile rows for it, far more than the one row
        // addPosition seeds.
        QCOMPARE(db().scalar(QStringLiteral("SELECT Count(*) FROM UserProfile WHERE Position = ?"),
                             {QStringLiteral("Desk 'A'")})
                     .toInt(),
                 5);

        doubleClickRow(positions->Lv1, QStringLiteral("Desk 'A'"), 1);
        QCOMPARE(positions->cmdAdd->text(), QStringLiteral("&Update"));
        QVERIFY(positions->cmdDelete->isEnabled());
        // Reopening reads the rights back: the ticked boxes come back ticked, and an unticked one
        // stays clear.
        QVERIFY(positions->chkBookAdd->isChecked() && positions->chkCardAdd->isChecked());
        QVERIFY(positions->chkBookReceiptPrint->isChecked() && !positions->chkBookIssuePrint->isChecked());

        // Renaming a held position carries the new name to its users.
        doubleClickRow(positions->Lv1, QStringLiteral("CLERK"), 1);
        type(positions->txtPositionName, QStringLiteral("Counter"));
        positions->cmdAdd->click();
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = 3")).toString(),
                 QStringLiteral("Counter"));
        doubleClickRow(positions->Lv1, QStringLiteral("Counter"), 1);
        positions->cmdDelete->click();
        // Deleting a position that a user holds is refused after the confirmation question. The
        // question's text joins the name and the question with CR LF.
        QCOMPARE(lastText(), QStringLiteral("Users still hold this position: give them another one first"));
        QVERIFY(m_prompts->shownTexts().contains(
            QStringLiteral("Position Name : Counter\r\nAre you sure you want to Delete this Position?")));

        // No user holds Reader, so it is deleted and the list stays sorted.
        doubleClickRow(positions->Lv1, QStringLiteral("Reader"), 1);
        positions->cmdDelete->click();
        QCOMPARE(lastText(), QStringLiteral("Position Delete"));
        QCOMPARE(column(positions->Lv1, 1), (QStringList{"Counter", "Desk 'A'"}));

        // "d" finds Desk 'A' despite its capital D; Counter has no d.
        QTest::keyClicks(positions->txtSearch, QStringLiteral("d"));
        QCOMPARE(column(positions->Lv1, 1), (QStringList{"Desk 'A'"}));
        QTest::keyClick(positions->txtSearch, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmPosition>());

        // Back in the users window, the box offers the positions as they are now.
        users->Show();
        users->cboPosition->setFocus();
        // The box reloads when it gains focus. QTRY_COMPARE retries while events are processed,
        // until the reload shows.
        QTRY_COMPARE(entries(users->cboPosition), (QStringList{"Counter", "Desk 'A'", "SUPER USER"}));
    }

    // A position chosen with the mouse is the one saved, and a reload of the list keeps it.
    void aPositionPickedWithTheMouseIsTaken()
    {
        signIn(QStringLiteral("admin"), QStringLiteral("secret"));
        auto *users = openFromMenu<frmUsers>("11");
        users->cmdAdd->click();
        type(users->txtUserName, QStringLiteral("meena"));
        // A click on the box opens its popup list, which appears only after events run, hence the
        // QTRY waits.
        QTest::mouseClick(users->cboPosition, Qt::LeftButton);
        QAbstractItemView *list = users->cboPosition->view();
        QTRY_VERIFY(list->isVisible());
        // The row is found by its text, so the test does not depend on where Reader sits in the
        // list.
        const QModelIndex reader = list->model()->index(users->cboPosition->findText(QStringLiteral("Reader")), 0);
        QVERIFY(reader.isValid());
        // A release right after the press that opened the list belongs to that press: the librarian's click
        // on the entry comes later.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        // The click lands on the centre of the entry's rectangle, in viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(reader).center());
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(users->cboPosition->currentText(), QStringLiteral("Reader"));

        // Leaving the box and coming back reloads the positions: the choice stays.
        users->txtPassword->setFocus();
        QTest::mouseClick(users->cboPosition, Qt::LeftButton);
        QTRY_VERIFY(list->isVisible());
        // Escape closes the list without choosing, so the earlier choice must survive it.
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(users->cboPosition->currentText(), QStringLiteral("Reader"));
        // Assistant is written straight into the file, so the box can only list it by reloading
        // when focus returns.
        addPosition(3, QStringLiteral("Assistant"), QStringLiteral("Y"));
        users->txtPassword->setFocus();
        users->cboPosition->setFocus();
        QCOMPARE(entries(users->cboPosition), (QStringList{"Assistant", "CLERK", "Reader", "SUPER USER"}));
        QCOMPARE(users->cboPosition->currentText(), QStringLiteral("Reader"));

        type(users->txtPassword, QStringLiteral("pw"));
        users->cmdAdd->click();
        QCOMPARE(lastText(), QStringLiteral("New User has been Added"));
        // The saved row is checked, not just the box, so a choice lost between the box and the
        // save fails here.
        QCOMPARE(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserName = 'meena'")).toString(),
                 QStringLiteral("Reader"));
    }

    void companyDetailsApplyWholeAndRefreshTheSignedInProgram()
    {
        // A long name with an apostrophe checks that the text box, the saved row and the window
        // title all keep it whole.
        const QString longName = QStringLiteral("St. Mary's Higher Secondary School and Junior College of Arts");
        db().execute(QStringLiteral("UPDATE Company SET CompanyName = ?"), {longName});
        signIn(QStringLiteral("admin"), QStringLiteral("secret"));
        auto *info = openFromMenu<frmCompanyInformation>("10");
        QVERIFY(info && info->isVisible());
        QCOMPARE(info->txtCompanyName->text(), longName);
        QCOMPARE(info->txtCity->text(), QStringLiteral("Northtown"));
        QCOMPARE(info->txtEmail->text(), QStringLiteral("desk@riverside.example"));
        // The sign-in moved the mail password out of the file into the secret store.
        QCOMPARE(db().scalar(QStringLiteral("SELECT OT4 FROM Company")).toString(), QString());
        QCOMPARE(MailPassword(program().CompanyFolder).current(),
                 std::optional<QString>(QStringLiteral("mail-secret")));
        QVERIFY(info->txtPassword->text().isEmpty()); // the current mail password is never shown
        QVERIFY(!info->txtPassword->placeholderText().isEmpty());
        // Revealing an empty box shows nothing: the stored mail password is never loaded into it.
        info->cmdSee->click();
        QVERIFY(info->txtPassword->text().isEmpty());
        info->cmdSee->click();

        type(info->txtCity, QStringLiteral("D'Souza Nagar"));
        type(info->txtEmail, QStringLiteral("books@riverside.example"));
        // Apply writes the whole row back: the name as read in, the new city and address. OT4
        // stays empty, and the stored mail password is untouched because the box was left empty.
        info->cmdApply->click();
        QCOMPARE(lastText(), QStringLiteral("Company Update"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), longName);
        QCOMPARE(db().scalar(QStringLiteral("SELECT city FROM Company")).toString(), QStringLiteral("D'Souza Nagar"));
        QCOMPARE(db().scalar(QStringLiteral("SELECT OT4 FROM Company")).toString(), QString());
        QCOMPARE(MailPassword(program().CompanyFolder).current(),
                 std::optional<QString>(QStringLiteral("mail-secret")));
        // The address is where the next sign-in reads it too.
        QCOMPARE(db().scalar(QStringLiteral("SELECT email FROM Company")).toString(),
                 QStringLiteral("books@riverside.example"));
        // Apply also refreshes the running program: its company name and address, and the main
        // window title, which joins the name and the city.
        QCOMPARE(SignIn(db()).company().email, QStringLiteral("books@riverside.example"));
        QCOMPARE(program().CurrentCompanyEmail, QStringLiteral("books@riverside.example"));
        QCOMPARE(program().CurrentCompanyName, longName);
        QVERIFY(mainWindow()->windowTitle().contains(QStringLiteral("[%1,D'Souza Nagar ]").arg(longName)));

        // A typed password replaces the stored one, and the eye shows only what was typed.
        type(info->txtPassword, QStringLiteral("n3w"));
        QCOMPARE(info->txtPassword->echoMode(), QLineEdit::Password);
        info->cmdSee->click();
        QCOMPARE(info->txtPassword->echoMode(), QLineEdit::Normal);
        info->cmdSee->click();
        QCOMPARE(info->txtPassword->echoMode(), QLineEdit::Password);
        QTest::keyClick(info->txtPassword, Qt::Key_Return);
        QVERIFY(info->cmdApply->hasFocus());
        QCOMPARE(lastText(), QStringLiteral("Company Update")); // Enter only moved on
        info->cmdApply->click();
        // A typed password goes to the secret store, not OT4. forgetThisRun() is called before the
        // read, so current() shows "n3w" from what Apply stored.
        QCOMPARE(db().scalar(QStringLiteral("SELECT OT4 FROM Company")).toString(), QString());
        MailPassword::forgetThisRun();
        QCOMPARE(MailPassword(program().CompanyFolder).current(), std::optional<QString>(QStringLiteral("n3w")));

        // The link opens through the prompts object, which records the address in opened.
        info->lblLink_Click();
        QCOMPARE(m_prompts->opened, QStringList{frmCompanyInformation::mailSettingsUrl()});
        QVERIFY(frmCompanyInformation::mailSettingsUrl().startsWith(QStringLiteral("https://")));

        // Without a Company row nothing is saved, and the window says so.
        db().execute(QStringLiteral("DELETE FROM Company"));
        type(info->txtEmail, QStringLiteral("other@riverside.example"));
        info->cmdApply->click();
        // Only that the success message was not the last one is checked. The program keeps the
        // previous address.
        QVERIFY(lastText() != QStringLiteral("Company Update"));
        QCOMPARE(program().CurrentCompanyEmail, QStringLiteral("books@riverside.example"));

        // Escape from a text box closes this window too.
        QTest::keyClick(info->txtEmail, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmCompanyInformation>());
    }
};

// QTEST_MAIN creates a QApplication when widgets are linked, which these windows need.
QTEST_MAIN(AdminWindowsTest)
#include "tst_adminwindows.moc"

/*
 * Tests the sign-in window against a template company that init fills with one Company row, one
 * financial year and two users whose passwords are stored as hashes. The tests cover which names
 * and passwords are accepted and in what letter case, and the messages shown on a refusal or a
 * failure. They also cover how the Login log rows are written and numbered, the main window
 * caption built after sign-in, the keyboard and mouse behaviour of the boxes, the link hotspots,
 * and fetching an update file from a local HTTP server. A successful sign-in fills the program
 * state, shows the ribbon and closes the window. Every refusal or failure must leave the log,
 * state, caption and ribbon untouched, which verifyNotSignedIn checks. The session's prompts
 * collect the messages shown and the addresses handed out.
 */
#include "app/Windows.h"
#include "core/rules/company/SignIn.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/MenuModel.h"
#include "core/windows/shell/Startup.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/Settings.h"
#include "platform/data/Today.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/WindowRegistry.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgramSession.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace pagelark;

namespace {

// A window closed by a sign-in or by Escape is destroyed only once pending deletions run. This
// runs them, so a QPointer to it reads null afterwards.
void flushDeletes()
{
    pltest::ProgramSession::flushDeletes();
}

// The open company database, which is valid only after init has opened the template company.
pl::Database &company()
{
    return *program().CompanyDb;
}

// A null password is stored as NULL, and any other is stored as its PasswordHash hash. The tests
// type plain text, so the window has to compare against the hash.
void addUser(qint64 id, const QVariant &name, const QString &position, const QVariant &password)
{
    company().insert(QStringLiteral("Users"),
                     {{QStringLiteral("UserID"), id},
                      {QStringLiteral("UserName"), name},
                      {QStringLiteral("UserPosition"), position},
                      {QStringLiteral("Password"),
                       password.isNull() ? QVariant() : QVariant(pl::PasswordHash::hash(password.toString()))}});
}

// Counts the log rows; any refused or failed sign-in must keep this at 0.
qint64 loginRows()
{
    return company().scalar(QStringLiteral("SELECT Count(*) FROM Login")).toLongLong();
}

} // namespace

class LoginTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // This pointer and the next are borrowed from the session in init and go stale once cleanup
    // resets it.
    pltest::TestProgramFolder *m_home = nullptr;
    pltest::ScriptedPrompts *m_prompts = nullptr;

    // Shows the window, then takes the loaded instance from the registry.
    frmLogin *openLogin()
    {
        showWindow<frmLogin>();
        return pl::WindowRegistry::instance().window<frmLogin>();
    }

    // setText bypasses key handling and overwrites the hint texts; the click then runs the sign-in
    // at once.
    void signIn(frmLogin *login, const QString &name, const QString &password)
    {
        login->txtUserName->setText(name);
        login->txtPassword->setText(password);
        login->cmdLogin->click();
    }

    // Checks what every refusal must leave: no log row, no user, position or company in the state,
    // a caption of only the executable name, a hidden ribbon, and the sign-in window still loaded.
    void verifyNotSignedIn()
    {
        QCOMPARE(loginRows(), 0);
        QVERIFY(program().CurrentUserName.isEmpty());
        QVERIFY(program().LoginPosition.isEmpty());
        QVERIFY(program().CurrentCompanyName.isEmpty());
        QCOMPARE(mainWindow()->windowTitle(), programExecutableName());
        QVERIFY(!mainWindow()->KiteRibbon1()->isVisible());
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmLogin>());
    }

private slots:
    void init()
    {
        // Next to the program's windows, the company list and each window named by a library menu
        // button are registered through registerStandIn.
        m_session = std::make_unique<pltest::ProgramSession>([] {
            registerProgramWindows();
            pltest::ProgramSession::registerStandIn(frmCompanyList::WindowName);
            for (const MenuButton &button : MenuModel::library().buttons)
                pltest::ProgramSession::registerStandIn(button.windowName);
        });
        m_home = &m_session->home();
        m_prompts = &m_session->prompts();
        m_session->openTemplateCompany();
        program().ProgramVersion = ProgramVersionNumber;
        // The name is cleared so that only a successful sign-in fills it, because
        // verifyNotSignedIn expects it empty.
        program().CurrentCompanyName.clear();
        company().insert(QStringLiteral("Company"),
                         {{QStringLiteral("CompanyName"), QStringLiteral("Riverside School")},
                          {QStringLiteral("city"), QStringLiteral("Northtown")},
                          {QStringLiteral("email"), QStringLiteral("desk@riverside.example")}});
        // The dates are stored as text with a month name; the caption shows them as numeric
        // day-month-year with a four-digit year.
        company().insert(QStringLiteral("FinancialYear"), {{QStringLiteral("StartDate"), QStringLiteral("01-Apr-24")},
                                                           {QStringLiteral("EndDate"), QStringLiteral("31-Mar-25")}});
        // User 2 is the one the success cases sign in as; user 3 has an apostrophe in the name for
        // the quoting test.
        addUser(2, QStringLiteral("ADMIN"), QStringLiteral("SUPER USER"), QStringLiteral("secret"));
        addUser(3, QStringLiteral("O'Brien"), QStringLiteral("LIBRARIAN"), QStringLiteral("pw"));
    }

    void cleanup() { m_session.reset(); }

    // library is the bracketed part built from name and city. A comma joins the two only when both
    // are present, a city of blanks counts as none, and a space always comes before the closing
    // bracket.
    void captionShowsCompanyYearUserAndFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("library");
        QTest::newRow("name and city") << "Riverside School"
                                       << "Northtown"
                                       << "[Riverside School,Northtown ]";
        QTest::newRow("no city") << "Hillside Library" << QString() << "[Hillside Library ]";
        QTest::newRow("city of blanks") << "Hillside Library"
                                        << "   "
                                        << "[Hillside Library ]";
        QTest::newRow("no name") << QString() << "Northtown"
                                 << "[Northtown ]";
    }
    void captionShowsCompanyYearUserAndFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, city);
        QFETCH(QString, library);
        // The fields are, in order: program name, version, company name, city, year text, user,
        // position and folder. The output puts '#' before the version, two spaces after 'User ='
        // and '@' before the folder.
        const QString caption = signedInCaption({QStringLiteral("Pagelark"), QStringLiteral("070526"), name, city,
                                                 QStringLiteral("01-04-2024 To 31-03-2025"), QStringLiteral("ADMIN"),
                                                 QStringLiteral("SUPER USER"), QStringLiteral("/srv/Data/Data 1")});
        QCOMPARE(caption,
                 QStringLiteral("Pagelark #070526") + library
                     + QStringLiteral(" [FY=01-04-2024 To 31-03-2025] User =  ADMIN [SUPER USER] @/srv/Data/Data 1"));
    }

    void aLibraryWithoutACityShowsItsNameAloneInTheCaption()
    {
        // A NULL city in the table gives the same caption as an empty city in the rows above.
        company().execute(QStringLiteral("UPDATE Company SET city = NULL"));
        signIn(openLogin(), QStringLiteral("ADMIN"), QStringLiteral("secret"));
        QVERIFY(m_prompts->shown.empty());
        QCOMPARE(mainWindow()->windowTitle(),
                 programExecutableName()
                     + QStringLiteral(
                         " #070526[Riverside School ] [FY=01-04-2024 To 31-03-2025] User =  ADMIN [SUPER USER] @")
                     + program().CompanyFolder);
    }

    void loadingWritesTheSettingAndAnEmptyLastSignIn()
    {
        frmLogin *login = openLogin();
        // Loading alone writes '0' under this settings key.
        QCOMPARE(pl::Settings::value(QStringLiteral("qav/qav/qav")).toString(), QStringLiteral("0"));
        // With no Login rows, the last sign-in label stays empty.
        QCOMPARE(login->lblLastLogin->text(), QString());
        QCOMPARE(login->positionTwips(), QPoint(0, 0));
        // Both boxes start with hint texts, and the password box keeps plain echo until typing
        // starts (see the Enter test).
        QCOMPARE(login->txtUserName->text(), QStringLiteral("Enter User Name"));
        QCOMPARE(login->txtPassword->echoMode(), QLineEdit::Normal);
        QVERIFY(m_prompts->shown.empty());
    }

    void signsInWithAnyLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::newRow("as stored") << "ADMIN"
                                   << "secret";
        QTest::newRow("lower-case name, upper-case password") << "admin"
                                                              << "SECRET";
        QTest::newRow("mixed") << "aDmIn"
                               << "SeCrEt";
    }
    void signsInWithAnyLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QPointer<frmLogin> login = openLogin();
        // Going back one second keeps a log time stored to whole seconds inside the accepted
        // range.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        signIn(login, name, password);

        QVERIFY(m_prompts->shown.empty());
        pl::Recordset row = company().query(QStringLiteral("SELECT * FROM Login"));
        QVERIFY(row.next());
        // The first log row gets LoginNo 1 and the matched user's ID, which is 2 for ADMIN.
        QCOMPARE(row.number(QStringLiteral("LoginNo")), 1.0);
        QCOMPARE(row.number(QStringLiteral("UserID")), 2.0);
        const auto when = pl::parseDateTime(row.text(QStringLiteral("LoginTime")));
        QVERIFY(when && *when >= before && *when <= QDateTime::currentDateTime());
        QVERIFY(!row.next());

        // The stored spelling of the name is kept, not the case that was typed.
        QCOMPARE(program().CurrentUserName, QStringLiteral("ADMIN"));
        QCOMPARE(program().CurrentUserPosition, QStringLiteral("SUPER USER"));
        QCOMPARE(program().LoginPosition, QStringLiteral("SUPER USER"));
        QCOMPARE(program().CurrentCompanyName, QStringLiteral("Riverside School"));
        QCOMPARE(program().CurrentCompanyCity, QStringLiteral("Northtown"));
        QCOMPARE(program().CurrentCompanyEmail, QStringLiteral("desk@riverside.example"));
        QCOMPARE(mainWindow()->windowTitle(),
                 programExecutableName()
                     + QStringLiteral(" #070526[Riverside School,Northtown ] [FY=01-04-2024 To 31-03-2025]"
                                      " User =  ADMIN [SUPER USER] @")
                     + program().CompanyFolder);
        QVERIFY(mainWindow()->KiteRibbon1()->isVisible());
        QCOMPARE(mainWindow()->KiteRibbon1()->model().buttons().size(), 12);
        // The sign-in closed the window: once deletions run, the QPointer is null and the registry
        // no longer holds it.
        flushDeletes();
        QVERIFY(!login);
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmLogin>());
    }

    // Each row replaces the single FinancialYear row with a year after the fixed today, and the
    // caption shows that row formatted.
    void captionShowsTheYearsNearestToday_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("year");
        QTest::newRow("2029-30") << "01-Apr-29"
                                 << "31-Mar-30"
                                 << "01-04-2029 To 31-03-2030";
        QTest::newRow("2030-31") << "01-Apr-30"
                                 << "31-Mar-31"
                                 << "01-04-2030 To 31-03-2031";
    }
    void captionShowsTheYearsNearestToday()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, year);
        // FixedToday pins the program's today for the lifetime of this object, so the result does
        // not depend on the real clock.
        const pl::FixedToday today(QDate(2026, 12, 14));
        company().execute(QStringLiteral("UPDATE FinancialYear SET StartDate = ?, EndDate = ?"), {start, end});
        signIn(openLogin(), QStringLiteral("ADMIN"), QStringLiteral("secret"));
        QVERIFY(m_prompts->shown.empty());
        QCOMPARE(mainWindow()->windowTitle(),
                 programExecutableName() + QStringLiteral(" #070526[Riverside School,Northtown ] [FY=") + year
                     + QStringLiteral("] User =  ADMIN [SUPER USER] @") + program().CompanyFolder);
    }

    void aNameWithAQuoteSignsIn()
    {
        // A lower-case name containing an apostrophe and an upper-case password still match, and
        // the log row names user 3.
        signIn(openLogin(), QStringLiteral("o'brien"), QStringLiteral("PW"));
        QVERIFY(m_prompts->shown.empty());
        QCOMPARE(program().CurrentUserName, QStringLiteral("O'Brien"));
        QCOMPARE(company().scalar(QStringLiteral("SELECT UserID FROM Login")).toInt(), 3);
    }

    void namesMatchInAnyCaseBeyondAscii()
    {
        // Case folding also covers letters outside ASCII: a lower-case umlaut matches the stored
        // upper-case one.
        addUser(9, QStringLiteral("Ärzte Kammer"), QStringLiteral("CLERK"), QStringLiteral("pw"));
        signIn(openLogin(), QStringLiteral("ärzte kammer"), QStringLiteral("PW"));
        QVERIFY(m_prompts->shown.empty());
        QCOMPARE(program().CurrentUserName, QStringLiteral("Ärzte Kammer"));
    }

    // messages lists every message in order; the incomplete rows add 'Complete Information' after
    // 'Invalid Password'. focusToPassword is set in the rows whose name matches no user and clear
    // where ADMIN matched, and when set, focus must end in the password box.
    void refusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("focusToPassword");
        const QStringList invalid{QStringLiteral("Invalid Password")};
        const QStringList incomplete{QStringLiteral("Invalid Password"), QStringLiteral("Complete Information")};
        QTest::newRow("initial texts untouched") << "Enter User Name"
                                                 << "Enter Password" << invalid << true;
        QTest::newRow("unknown name, empty password") << "nobody"
                                                      << "" << incomplete << true;
        QTest::newRow("empty name") << ""
                                    << "secret" << incomplete << true;
        QTest::newRow("wrong password") << "ADMIN"
                                        << "secrex" << invalid << false;
        QTest::newRow("empty password") << "ADMIN"
                                        << "" << invalid << false;
        // The name is not trimmed, so 'ADMIN ' with a trailing blank matches no user.
        QTest::newRow("trailing blank in the name") << "ADMIN "
                                                    << "secret" << invalid << true;
        QTest::newRow("leading blank in the password") << "ADMIN"
                                                       << " secret" << invalid << false;
        // Quote characters in the name do not change the lookup; the text simply matches no user.
        QTest::newRow("a name that tries SQL") << "x' OR '1'='1"
                                               << "secret" << invalid << true;
    }
    void refusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QStringList, messages);
        QFETCH(bool, focusToPassword);
        frmLogin *login = openLogin();
        // Activating the main window and focusing the name box first makes the later focus check
        // meaningful.
        QApplication::setActiveWindow(mainWindow());
        login->txtUserName->setFocus();
        signIn(login, name, password);

        QCOMPARE(m_prompts->shownTexts(), messages);
        // The first message carries the title 'Login Info' and the information icon; a second
        // message is titled 'ok'.
        QCOMPARE(m_prompts->shown[0].title, std::optional<QString>(QStringLiteral("Login Info")));
        QCOMPARE(m_prompts->shown[0].icon, pl::MessageIcon::Information);
        if (messages.size() > 1)
            QCOMPARE(m_prompts->shown[1].title, std::optional<QString>(QStringLiteral("ok")));
        if (focusToPassword)
            QCOMPARE(login->focusWidget(), login->txtPassword);
        // After a refusal, the typed texts stay in the boxes.
        QCOMPARE(login->txtUserName->text(), name);
        QCOMPARE(login->txtPassword->text(), password);
        verifyNotSignedIn();
    }

    void aMissingPasswordNeverMatches()
    {
        // A NULL stored password is refused even when the typed password is also empty.
        company().execute(QStringLiteral("UPDATE Users SET Password = NULL WHERE UserID = 2"));
        signIn(openLogin(), QStringLiteral("ADMIN"), QString());
        QCOMPARE(m_prompts->shownTexts(), QStringList{QStringLiteral("Invalid Password")});
        verifyNotSignedIn();
    }

    // Two users differ only in letter case. Only the first is compared, so the second one's
    // password is refused, while the first one's signs in as user 4.
    void onlyTheFirstOfNamesAlikeIsCompared()
    {
        addUser(4, QStringLiteral("ann"), QStringLiteral("CLERK"), QStringLiteral("one"));
        addUser(5, QStringLiteral("ANN"), QStringLiteral("CLERK"), QStringLiteral("two"));
        frmLogin *login = openLogin();
        signIn(login, QStringLiteral("Ann"), QStringLiteral("two"));
        QCOMPARE(m_prompts->shownTexts(), QStringList{QStringLiteral("Invalid Password")});
        QCOMPARE(loginRows(), 0);
        signIn(login, QStringLiteral("Ann"), QStringLiteral("one"));
        QCOMPARE(company().scalar(QStringLiteral("SELECT UserID FROM Login")).toInt(), 4);
    }

    // A log row numbered 7 makes the next sign-in number 8, one above the largest, not one above
    // the row count.
    void loginNumbersFollowTheLargest()
    {
        company().insert(QStringLiteral("Login"),
                         {{QStringLiteral("LoginNo"), 7},
                          {QStringLiteral("UserID"), 3},
                          {QStringLiteral("LoginTime"), QStringLiteral("2024-05-03 14:05:09")}});
        frmLogin *login = openLogin();
        // The label shows that row's time as the short date plus a 12-hour time, then a newline
        // and a space, then the name and position found by its UserID.
        QCOMPARE(login->lblLastLogin->text(),
                 QStringLiteral("Last Login Dt : 03-May-24 2:05:09 PM\n User : O'Brien Position : LIBRARIAN"));
        signIn(login, QStringLiteral("admin"), QStringLiteral("secret"));
        QCOMPARE(company().scalar(QStringLiteral("SELECT Max(LoginNo) FROM Login")).toInt(), 8);
        QCOMPARE(loginRows(), 2);
    }

    // A log row whose UserID has no Users row leaves the label empty instead of failing the load.
    void aLogRowOfAGoneUserLeavesTheLastSignInEmpty()
    {
        company().insert(QStringLiteral("Login"),
                         {{QStringLiteral("LoginNo"), 1},
                          {QStringLiteral("UserID"), 99},
                          {QStringLiteral("LoginTime"), QStringLiteral("2024-05-03 14:05:09")}});
        QCOMPARE(openLogin()->lblLastLogin->text(), QString());
    }

    // With no FinancialYear row the sign-in still succeeds, and nothing appears between 'FY=' and
    // ']'.
    void withoutAFinancialYearTheCaptionShowsAnEmptyYear()
    {
        company().execute(QStringLiteral("DELETE FROM FinancialYear"));
        signIn(openLogin(), QStringLiteral("ADMIN"), QStringLiteral("secret"));
        QVERIFY(mainWindow()->windowTitle().contains(QStringLiteral(" [FY=] User =  ADMIN [SUPER USER] @")));
    }

    // Each breakage is applied after the window opens, so the sign-in itself fails. The message is
    // 'Error', the error number, a carriage return and the error text; for example, a missing
    // Company row gives 3021.
    void aFailedSignInLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message");
        QTest::newRow("no Company row") << "DELETE FROM Company"
                                        << "Error 3021\rNo current record.";
        QTest::newRow("no Options table") << "DROP TABLE Options"
                                          << "Error 1\rno such table: Options";
        QTest::newRow("no Login table") << "DROP TABLE Login"
                                        << "Error 1\rno such table: Login";
    }
    void aFailedSignInLeavesNothingBehind()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        frmLogin *login = openLogin();
        // Messages from the load are cleared so that only the sign-in's message is compared.
        m_prompts->shown.clear();
        company().execute(breakage);
        signIn(login, QStringLiteral("ADMIN"), QStringLiteral("secret"));
        QCOMPARE(m_prompts->shownTexts(), QStringList{message});
        // These failure messages have no title at all, unlike the 'Login Info' refusals.
        QCOMPARE(m_prompts->lastMessage().title, std::nullopt);
        QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Information);
        // When the Login table itself was dropped, there is nothing to count.
        if (company().tableExists(QStringLiteral("Login")))
            QCOMPARE(loginRows(), 0);
        QVERIFY(program().CurrentUserName.isEmpty());
        QVERIFY(program().CurrentCompanyName.isEmpty());
        QCOMPARE(mainWindow()->windowTitle(), programExecutableName());
        QVERIFY(!mainWindow()->KiteRibbon1()->isVisible());
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmLogin>());
    }

    // A missing Login table at load time gives one message with a space after the carriage return
    // and an empty title rather than none, and the window stays shown.
    void aBrokenLogStopsTheLoadWithAMessage()
    {
        company().execute(QStringLiteral("DROP TABLE Login"));
        frmLogin *login = openLogin();
        QCOMPARE(m_prompts->shownTexts(), QStringList{QStringLiteral("Error 1\r no such table: Login")});
        QCOMPARE(m_prompts->lastMessage().title, std::optional<QString>(QString()));
        QVERIFY(login->isVisible());
    }

    // Escape after a refused attempt closes the window and brings up the company list, with no log
    // row written.
    void escapeGoesBackToTheCompanyList()
    {
        QPointer<frmLogin> login = openLogin();
        signIn(login, QStringLiteral("ADMIN"), QStringLiteral("wrong"));
        QTest::keyClick(login->txtPassword, Qt::Key_Escape);
        flushDeletes();
        QVERIFY(!login);
        QWidget *list = pl::WindowRegistry::instance().loaded(frmCompanyList::WindowName);
        QVERIFY(list && list->isVisible());
        QCOMPARE(loginRows(), 0);
    }

    // Enter moves focus from the name box to the password box and then to the button without
    // signing in; only Enter on the button writes the log row.
    void enterWalksToTheButtonWhichSignsIn()
    {
        QPointer<frmLogin> login = openLogin();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        login->txtUserName->setFocus();
        // Focusing selects the whole hint, so the typed name replaces it.
        QCOMPARE(login->txtUserName->selectedText(), QStringLiteral("Enter User Name"));
        QTest::keyClicks(login->txtUserName, QStringLiteral("ADMIN"));
        QCOMPARE(login->txtUserName->text(), QStringLiteral("ADMIN"));
        QTest::keyClick(login->txtUserName, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login->txtPassword);
        QCOMPARE(login->txtPassword->selectedText(), QStringLiteral("Enter Password"));
        QTest::keyClicks(login->txtPassword, QStringLiteral("secret"));
        // Typing switches the password box to masked echo.
        QCOMPARE(login->txtPassword->echoMode(), QLineEdit::Password);
        QTest::keyClick(login->txtPassword, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), login->cmdLogin);
        QCOMPARE(loginRows(), 0);
        QTest::keyClick(login->cmdLogin, Qt::Key_Return);
        QCOMPARE(loginRows(), 1);
        QCOMPARE(program().CurrentUserName, QStringLiteral("ADMIN"));
    }

    // shown is the text put in the box first; focusedBefore says whether the box already had focus
    // before the click.
    void aClickIntoABoxSelectsItsWholeText_data()
    {
        QTest::addColumn<bool>("password");
        QTest::addColumn<bool>("focusedBefore");
        QTest::addColumn<QString>("shown");
        QTest::newRow("user name, focus elsewhere") << false << false << QStringLiteral("Enter User Name");
        QTest::newRow("user name, focused hint") << false << true << QStringLiteral("Enter User Name");
        QTest::newRow("user name typed before") << false << false << QStringLiteral("ADMN");
        QTest::newRow("password, focus elsewhere") << true << false << QStringLiteral("Enter Password");
        QTest::newRow("password, focused hint") << true << true << QStringLiteral("Enter Password");
    }
    void aClickIntoABoxSelectsItsWholeText()
    {
        QFETCH(bool, password);
        QFETCH(bool, focusedBefore);
        QFETCH(QString, shown);
        QPointer<frmLogin> login = openLogin();
        QApplication::setActiveWindow(mainWindow());
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QLineEdit *box = password ? login->txtPassword : login->txtUserName;
        QLineEdit *other = password ? login->txtUserName : login->txtPassword;
        box->setText(shown);
        (focusedBefore ? box : other)->setFocus();
        // The click lands a third of the way in, yet the following typing must replace the whole
        // text, so the click selects all of it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 3, box->height() / 2));
        QCOMPARE(QApplication::focusWidget(), box);
        QTest::keyClicks(box, QStringLiteral("librarian"));
        QCOMPARE(box->text(), QStringLiteral("librarian"));
    }

    // index picks one of three hotspots, read in order from OM6, OM7 and OM8 of Develop. Only the
    // http and https rows are expected to open.
    void linkHotspotsOpenOnlyWebAddresses_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariant>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("web address") << 0 << QVariant(QStringLiteral("https://pagelark.example/community")) << true;
        QTest::newRow("plain http, third spot") << 2 << QVariant(QStringLiteral("http://pagelark.example/")) << true;
        QTest::newRow("empty") << 1 << QVariant(QString()) << false;
        QTest::newRow("null") << 0 << QVariant() << false;
        QTest::newRow("a program") << 0 << QVariant(QStringLiteral("/bin/sh")) << false;
        QTest::newRow("a local file address") << 1 << QVariant(QStringLiteral("file:///etc/passwd")) << false;
    }
    void linkHotspotsOpenOnlyWebAddresses()
    {
        QFETCH(int, index);
        QFETCH(QVariant, link);
        QFETCH(bool, opened);
        // The column is chosen by the same index as the hotspot that is clicked.
        const QString column = QStringList{"OM6", "OM7", "OM8"}[index];
        program().PackageDb->execute(QStringLiteral("UPDATE Develop SET %1 = ?").arg(column), {link});
        frmLogin *login = openLogin();
        QTest::mouseClick(login->lblFacebook[index], Qt::LeftButton);
        // An opened link is handed on exactly as stored.
        QCOMPARE(m_prompts->opened, opened ? QStringList{link.toString()} : QStringList());
        QVERIFY(m_prompts->shown.empty());
    }

    void theUpdaterIsFetchedButNeverStarted()
    {
        pltest::LocalHttpServer server;
        server.setRoute(QStringLiteral("/updates/Nexvane.exe"),
                        {200, QByteArray("MZ-updater"), "application/octet-stream", false});
        // The update address is read from this setting, and the window requests the file under its
        // updates path.
        pl::Settings::setValue(QStringLiteral("web/updateUrl"), server.url(QStringLiteral("/")));
        // The spy is attached as soon as the window opens, so the updaterFetched signal is not
        // missed; the wait allows up to 30 seconds.
        QSignalSpy fetched(openLogin(), &frmLogin::updaterFetched);
        QVERIFY(fetched.wait(30000));
        QFile updater(m_home->file(QStringLiteral("Nexvane.exe")));
        QVERIFY(updater.open(QIODevice::ReadOnly));
        QCOMPARE(updater.readAll(), QByteArray("MZ-updater"));
        // The saved file holds the served bytes, is not executable for its owner, and came from
        // exactly one GET.
        QVERIFY(!(updater.permissions() & QFileDevice::ExeUser));
        QCOMPARE(server.requests(), QStringList{QStringLiteral("GET /updates/Nexvane.exe")});
    }

    void anUpdaterLargerThanTheCapIsNotKept()
    {
        pltest::LocalHttpServer server;
        // With endless set, the server keeps sending. The window must drop the download, leaving
        // neither the file nor any hidden or partial file with that prefix.
        pltest::HttpRoute endless{200, QByteArray("MZ"), "application/octet-stream"};
        endless.endless = true;
        server.setRoute(QStringLiteral("/updates/Nexvane.exe"), endless);
        pl::Settings::setValue(QStringLiteral("web/updateUrl"), server.url(QStringLiteral("/")));
        QSignalSpy fetched(openLogin(), &frmLogin::updaterFetched);
        QVERIFY(fetched.wait(60000));
        QVERIFY(!QFile::exists(m_home->file(QStringLiteral("Nexvane.exe"))));
        const QStringList leftovers = QDir(m_home->file(QString()))
                                          .entryList({QStringLiteral("Nexvane*")}, QDir::Files | QDir::Hidden);
        QCOMPARE(leftovers, QStringList());
    }

    void aStalledUpdateServiceNeverHoldsTheWindow()
    {
        pltest::LocalHttpServer server;
        // The last field makes this route hold the request open without answering, as
        // openStalledRequests then counts.
        server.setRoute(QStringLiteral("/updates/Nexvane.exe"), {200, {}, "application/octet-stream", true});
        pl::Settings::setValue(QStringLiteral("web/updateUrl"), server.url(QStringLiteral("/")));
        QPointer<frmLogin> login = openLogin();
        // The window is open and answering while the service still holds the request.
        QTRY_COMPARE(server.openStalledRequests(), 1);
        QVERIFY(login->isVisible());
        signIn(login, QStringLiteral("ADMIN"), QStringLiteral("secret"));
        // Signing in while the request is still held works and does not end that request.
        QCOMPARE(server.openStalledRequests(), 1);
        QCOMPARE(loginRows(), 1);
    }

    void withoutAnUpdateServiceNothingIsFetched()
    {
        // With no update address set, opening fetches nothing and shows no message.
        openLogin();
        QVERIFY(!QFile::exists(m_home->file(QStringLiteral("Nexvane.exe"))));
        QVERIFY(m_prompts->shown.empty());
    }
};

// QTEST_MAIN gives these widget tests a QApplication, and the moc include builds the Q_OBJECT
// class in this file.
QTEST_MAIN(LoginTest)
#include "tst_login.moc"

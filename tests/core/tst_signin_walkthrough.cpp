// The way from the start to a signed-in main window, through the real windows: splash with a
// release notice, company list, sign-in, then every window of the menu and the book list, card and
// ledger previews, each checked to lie whole in the workspace. Under Xvfb (scripts/gui-walkthrough) it
// keeps screenshots.

#include "administration/windows/frmPosition.h"
#include "app/Windows.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/PageLinkBar.h"
#include "core/windows/controls/RecordList.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/MenuModel.h"
#include "core/windows/shell/Startup.h"
#include "core/windows/shell/frmSplash.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmLedger.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/ListClicks.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProgramFolder.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QtTest>

using namespace pagelark;

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Under a real display the whole screen is kept; headless, the window draws itself.
void screenshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("PAGELARK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QTest::qWait(300);
    const bool realDisplay = QGuiApplication::platformName() != QLatin1String("offscreen");
    const QPixmap shot = realDisplay ? QGuiApplication::primaryScreen()->grabWindow(0) : window->grab();
    QVERIFY(shot.save(QDir(folder).filePath(name)));
}

// Builds a company folder from the program's backup database: the copy becomes Quillon12.mdb, then
// one company, one financial year, an ADMIN user and one earlier login are inserted.
void createCompany(const QString &folder)
{
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("Quillon12.mdb"));
    // QFile::copy will not overwrite an existing file, so this folder must not already hold
    // Quillon12.mdb.
    QVERIFY(QFile::copy(pl::programPath(QStringLiteral("\\DB\\Quillon12_Backup.mdb")), file));
    pl::DatabasePtr db = pl::Database::open(file, pl::Settings::dataPassword());
    db->insert(QStringLiteral("Company"), {{QStringLiteral("CompanyName"), QStringLiteral("Riverside School")},
                                           {QStringLiteral("city"), QStringLiteral("Northtown")}});
    db->insert(QStringLiteral("FinancialYear"), {{QStringLiteral("StartDate"), QStringLiteral("01-Apr-24")},
                                                 {QStringLiteral("EndDate"), QStringLiteral("31-Mar-25")}});
    // Only the hash of lowercase "secret" is stored; the walkthrough later types "SECRET" and
    // expects to sign in without any prompt.
    db->insert(QStringLiteral("Users"),
               {{QStringLiteral("UserID"), 2},
                {QStringLiteral("UserName"), QStringLiteral("ADMIN")},
                {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
                {QStringLiteral("Password"), pl::PasswordHash::hash(QStringLiteral("secret"))}});
    // An earlier sign-in, so the sign-in window shows its two lines.
    db->insert(QStringLiteral("Login"), {{QStringLiteral("LoginNo"), 1},
                                         {QStringLiteral("UserID"), 2},
                                         {QStringLiteral("LoginTime"), QStringLiteral("2026-12-12 10:15:00")}});
}

// The loop adds 21 books (IDs 2 to 22); with BookID 1, which the test inserts before calling this,
// that makes 22.
void addCirculation(pl::Database &db)
{
    // 22 books: the book list shows page links 1 and 2.
    for (int id = 2; id <= 22; ++id)
        db.execute(
            QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author) VALUES (?, ?, ?, 'Premchand')"),
            {id, QString::number(id), QStringLiteral("Godan, part %1").arg(id)});
    // Group 1 holds the fine per day, the book limit and the day limit that both cards below point
    // to through GroupID 1.
    db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) VALUES "
                              "(1, 'Class X', 2, 3, 14)"));
    // Two cards, both in group 1, so the card preview later has exactly two rows to tick.
    db.execute(QStringLiteral(
        "INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, Contact1, OT11, OT13, OT14, OD1) VALUES "
        "(1, 1, 1, 'Class X', 'R-101', 'Asha Rao', '9876543210', 'Mohan Rao', 'Northtown', 'Riverside', "
        "'2025-03-31'), "
        "(2, 2, 1, 'Class X', 'R-102', 'Binu Thomas', '9876501234', 'Thomas Mathew', 'Northtown', 'Riverside', "
        "'2025-03-31')"));
    // Voucher 2 is the Receipt that closes voucher 1's issue (IssueID 1): 6 days delayed at the
    // group's 2 per day gives the fine of 12. Both vouchers are on card 1, which is the card whose
    // ledger is opened later.
    db.execute(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, Date, SrNo, CardID, CardNo, AccessionNo, GroupID, "
        "GroupName, Name, RollNo, BookID, title, Author, IssueID, DaysDelayed, TotalFine, FineReceiptNo) VALUES "
        "(1, 'Issue', '2024-11-20', 1, 1, 1, '1', 1, 'Class X', 'Asha Rao', 'R-101', 1, 'Gitanjali', "
        "'Rabindranath Tagore', NULL, NULL, NULL, NULL), "
        "(2, 'Receipt', '2024-12-10', 1, 1, 1, '1', 1, 'Class X', 'Asha Rao', 'R-101', 1, 'Gitanjali', "
        "'Rabindranath Tagore', 1, 6, 12, 7)"));
}

// The window's frame lies inside the main window's workspace.
void verifyWhole(QWidget *window)
{
    QVERIFY(window);
    // Lets pending show and geometry events apply before the frame's position is read.
    QApplication::processEvents();
    // The form is checked through its parent widget, the frame around it, so the frame's border
    // and title must fit as well as the form.
    QWidget *frame = window->parentWidget();
    QWidget *viewport = mainWindow()->workspace()->viewport();
    // The visible workspace is the viewport's rectangle, measured from its own origin.
    const QRect area(QPoint(0, 0), viewport->size());
    // mapTo gives the frame's top-left corner in viewport coordinates. For example, a 600x400
    // frame at 10,10 fits an 800x600 viewport, but at 300,10 its right edge reaches 900 and
    // contains() fails.
    const QRect place(frame->mapTo(viewport, QPoint(0, 0)), frame->size());
    // On failure the message names the form's class, its rectangle and the workspace size.
    QVERIFY2(area.contains(place), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                                  .arg(QString::fromLatin1(window->metaObject()->className()))
                                                  .arg(place.x())
                                                  .arg(place.y())
                                                  .arg(place.width())
                                                  .arg(place.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
}

} // namespace

// One slot drives the whole run, because each window depends on the state the steps before it left
// behind.
class SignInWalkthrough : public QObject
{
    Q_OBJECT

private slots:
    // Sets up a clean program state, a company on disk and a local release-notice service, then
    // goes from Main() through splash, company list and sign-in into the ribbon's windows and
    // previews.
    void fromTheSplashToTheSignedInMainWindow()
    {
        pltest::TestProgramFolder home;
        // Prompts are captured instead of shown, and the test checks several times that none
        // appeared.
        auto *prompts = pltest::ScriptedPrompts::install();
        // Program state, the window registry and pending deletions are cleared before
        // registration, so nothing left over from an earlier run leaks into this one.
        resetProgramState();
        pl::WindowRegistry::instance().reset();
        flushDeletes();
        registerProgramWindows();
        // Skips rather than fails in a build where the company list window is not registered.
        if (!pl::WindowRegistry::instance().isRegistered(frmCompanyList::WindowName))
            QSKIP("The company list is not part of this build yet");
        createCompany(home.file(QStringLiteral("Data/Data 1")));

        // The local server answers the notice request with a version1 of "23", a value that shows
        // the notice panel without ending the program.
        pltest::LocalHttpServer vendor;
        vendor.setRoute(QStringLiteral("/test/json.php"),
                        {200,
                         R"([{"title":"Pagelark 070601","whatsnew":"Faster book lists and a new member ledger.",)"
                         R"("version":"070601","version1":"23","notification":""}])",
                         "application/json", false});
        // The notice URL points at the local server, so the splash asks it and no outside service.
        pl::Settings::setValue(QStringLiteral("web/releaseNoticeUrl"), vendor.url(QString()));

        QVERIFY(Main());
        auto *splash = pl::WindowRegistry::instance().window<frmSplash>();
        QVERIFY(splash && splash->isVisible());
        // The notice comes in off the window's thread.
        QTRY_VERIFY(splash->noticeShown());
        screenshot(splash, QStringLiteral("1-splash-with-notice.png"));
        // Continue leaves the splash for the company list, which the next lines wait for.
        QTest::mouseClick(splash->cmdContinue, Qt::LeftButton);

        QWidget *listWindow = nullptr;
        // The double parentheses mark the assignment as intended; QTRY_VERIFY keeps reassigning
        // until the window is loaded or the wait times out.
        QTRY_VERIFY((listWindow = pl::WindowRegistry::instance().loaded(frmCompanyList::WindowName)));
        auto *list = listWindow->findChild<QTreeWidget *>();
        QVERIFY(list);
        // Only one company folder exists under Data, so the list settles at one row.
        QTRY_COMPARE(list->topLevelItemCount(), 1);
        // Before anyone signs in, the ribbon stays hidden.
        QVERIFY(!mainWindow()->KiteRibbon1()->isVisible());
        screenshot(mainWindow(), QStringLiteral("2-company-list.png"));
        // The main window must be active for the clicks to reach the list, so the test waits until
        // it reports itself active.
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
        // A single click selects the row, then the double click opens that company.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);

        frmLogin *login = nullptr;
        QTRY_VERIFY((login = pl::WindowRegistry::instance().loaded<frmLogin>()));
        QTRY_VERIFY(login->isVisible());
        // Opening the company only brings up the sign-in: no prompt has appeared and no company is
        // current yet.
        QCOMPARE(prompts->shownTexts(), QStringList());
        QCOMPARE(program().CurrentCompanyName, QString());
        login->txtUserName->setFocus();
        // Return after the user name moves the focus on; the password is typed in a different case
        // from the stored one.
        QTest::keyClicks(login->txtUserName, QStringLiteral("admin"));
        QTest::keyClick(login->txtUserName, Qt::Key_Return);
        QTest::keyClicks(login->txtPassword, QStringLiteral("SECRET"));
        screenshot(mainWindow(), QStringLiteral("3-sign-in.png"));
        QTest::keyClick(login->txtPassword, Qt::Key_Return);
        // Return on the password and then on the Login button; after this the session is expected
        // to be signed in.
        QTest::keyClick(login->cmdLogin, Qt::Key_Return);

        QVERIFY(prompts->shown.empty());
        // After sign-in the ribbon shows with 12 buttons. The title carries the program version,
        // company and city, the financial year as day-month-year, and the user with their
        // position.
        QVERIFY(mainWindow()->KiteRibbon1()->isVisible());
        QCOMPARE(mainWindow()->KiteRibbon1()->model().buttons().size(), 12);
        QVERIFY(mainWindow()->windowTitle().contains(QStringLiteral(
            " #070526[Riverside School,Northtown ] [FY=01-04-2024 To 31-03-2025] User =  ADMIN [SUPER USER] @")));
        // The sign-in window goes away asynchronously, so this polls.
        QTRY_VERIFY(!pl::WindowRegistry::instance().isLoaded<frmLogin>());
        screenshot(mainWindow(), QStringLiteral("4-signed-in.png"));

        // The menu opens its windows.
        emit mainWindow()->KiteRibbon1()->ButtonClick(QStringLiteral("0"), QStringLiteral("New Book Entry"));
        // Emitting ButtonClick with a key and caption opens the same window as a click on the
        // ribbon.
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmBook>());
        screenshot(mainWindow(), QStringLiteral("5-book-entry.png"));
        // Book 1 is inserted only after the entry window has opened, so the book list opened next
        // reads exactly this one row.
        program().CompanyDb->execute(
            QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author, Publisher, Cost) VALUES "
                           "(1, '1', 'Gitanjali', 'Rabindranath Tagore', 'Macmillan', 120)"));
        emit mainWindow()->KiteRibbon1()->ButtonClick(QStringLiteral("3"), QStringLiteral("List of Books"));
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmBookList>());
        screenshot(mainWindow(), QStringLiteral("6-book-list.png"));

        // The list's print opens the preview.
        auto *books = showWindow<frmBookList>();
        QCOMPARE(books->Lv1->topLevelItemCount(), 1);
        // Checking the one row gives print a book to print, and no prompt appears.
        books->Lv1->topLevelItem(0)->setCheckState(0, Qt::Checked);
        books->cmdPrint->click();
        QCOMPARE(prompts->shownTexts(), QStringList());
        QTRY_VERIFY(pl::WindowRegistry::instance().isLoaded<frmPrint1>());
        screenshot(mainWindow(), QStringLiteral("7-preview.png"));
        // The three windows are unloaded and deletions flushed, so the menu loop starts with none
        // of them open.
        pl::WindowRegistry::instance().unload(frmPrint1::WindowName);
        pl::WindowRegistry::instance().unload(frmBookList::WindowName);
        pl::WindowRegistry::instance().unload(frmBook::WindowName);
        flushDeletes();

        // A day's data: a group, two members, and an issue that came back.
        addCirculation(*program().CompanyDb);

        // Every window of the menu in turn, each shown whole on its own.
        int shot = 8;
        // Each button of the library menu is opened, checked visible with no prompt, checked to
        // fit, shot, then unloaded and flushed, so every window is judged on its own.
        for (const MenuButton &button : MenuModel::library().buttons) {
            emit mainWindow()->KiteRibbon1()->ButtonClick(button.key, button.caption);
            QWidget *window = pl::WindowRegistry::instance().loaded(button.windowName);
            QVERIFY2(window && window->isVisible(), qPrintable(button.windowName));
            QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shownTexts().join(u'|')));
            verifyWhole(window);
            // The book list now holds 22 books, which split into page links 1 and 2.
            if (auto *books = qobject_cast<frmBookList *>(window))
                QCOMPARE(books->fraWindow->linkCaptions(), (QStringList{"1", "2"}));
            // The shot number carries on from 8, after the seven fixed screenshots.
            screenshot(mainWindow(), QStringLiteral("%1-%2.png").arg(shot++).arg(button.windowName));
            pl::WindowRegistry::instance().unload(button.windowName);
            flushDeletes();
        }
        // The position window is opened directly and checked the same way as the menu's windows.
        auto *positions = showWindow<frmPosition>();
        verifyWhole(positions);
        screenshot(mainWindow(), QStringLiteral("%1-frmPosition.png").arg(shot++));
        pl::WindowRegistry::instance().unload(frmPosition::WindowName);
        flushDeletes();

        // Two cards side by side in the card preview.
        auto *cards = showWindow<frmLibraryCard>();
        // The two rows are the two cards added by addCirculation.
        QCOMPARE(cards->Lv1->rowCount(), 2);
        // clickTickBox ticks each row through its tick box, as a user would.
        for (int i = 0; i < 2; ++i)
            pltest::clickTickBox(cards->Lv1, i);
        QCOMPARE(cards->Lv1->tickedRows(), (std::vector<int>{0, 1}));
        screenshot(mainWindow(), QStringLiteral("%1-card-list-ticked.png").arg(shot++));
        // Print with both rows ticked opens the card preview, which also has to fit the workspace.
        cards->cmdPrint->click();
        QTRY_VERIFY(pl::WindowRegistry::instance().isLoaded<frmPrint1>());
        QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shownTexts().join(u'|')));
        verifyWhole(pl::WindowRegistry::instance().loaded<frmPrint1>());
        screenshot(mainWindow(), QStringLiteral("%1-card-preview.png").arg(shot++));
        pl::WindowRegistry::instance().unload(frmPrint1::WindowName);
        pl::WindowRegistry::instance().unload(frmLibraryCard::WindowName);
        flushDeletes();

        // The member's ledger and its preview.
        auto *ledger = showWindow<frmLedger>();
        // The range covers the financial year in which both vouchers fall.
        ledger->dtpFromDate->setDate(QDate(2024, 4, 1));
        ledger->dtpToDate->setDate(QDate(2025, 3, 31));
        // Loads the ledger for card number 1, which holds the issue and its receipt.
        ledger->showLedgerOf(QStringLiteral("1"));
        QCOMPARE(ledger->Lv1->rowCount(), 1);
        screenshot(mainWindow(), QStringLiteral("%1-ledger.png").arg(shot++));
        // Clicking cmdDelete in this ledger is expected to open the print preview.
        ledger->cmdDelete->click();
        QTRY_VERIFY(pl::WindowRegistry::instance().isLoaded<frmPrint1>());
        QVERIFY2(prompts->shown.empty(), qPrintable(prompts->shownTexts().join(u'|')));
        verifyWhole(pl::WindowRegistry::instance().loaded<frmPrint1>());
        screenshot(mainWindow(), QStringLiteral("%1-ledger-preview.png").arg(shot++));

        // The final reset and flush destroy every window while the slot's temporary program folder
        // still exists.
        pl::WindowRegistry::instance().reset();
        flushDeletes();
    }
};

// The moc include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(SignInWalkthrough)
#include "tst_signin_walkthrough.moc"

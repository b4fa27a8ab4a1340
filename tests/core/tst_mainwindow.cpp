#include "administration/windows/frmAutoBackup.h"
#include "app/Windows.h"
#include "catalogue/windows/frmBook.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/MenuModel.h"
#include "core/windows/shell/Startup.h"
#include "platform/widgets/WindowRegistry.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/ProgramSession.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QtTest>

using namespace pagelark;

namespace {

// Tests call this after a close or unload and before checking that a QPointer went null or that a
// window left the registry, so the checks see finished deletions.
void flushDeletes()
{
    pltest::ProgramSession::flushDeletes();
}

} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>([] {
            registerProgramWindows();
            // Stand-ins for the windows the menu opens; what they do is tested with each of them.
            pltest::ProgramSession::registerStandIn(frmCompanyList::WindowName);
            for (const MenuButton &button : MenuModel::library().buttons)
                pltest::ProgramSession::registerStandIn(button.windowName);
        });
        // The open company gives program().CompanyDb the Options table that BuildRibbonMenu reads;
        // the case that drops that table shows the menu cannot be built without it.
        m_session->openTemplateCompany();
    }

    // Ending the session after each case keeps one case's windows out of the next case's
    // load-order checks.
    void cleanup() { m_session.reset(); }

    void theMainWindowLoadsWithTheBlueThemeAndNoMenu()
    {
        showWindow<frmCompanyList>();
        MDIForm1 *main = mainWindow();
        QCOMPARE(main->KiteRibbon1()->theme(), 1);
        QCOMPARE(main->windowTitle(), programExecutableName());
        // ImageList12 must hold 12 entries, the same count as the ribbon buttons that the next
        // case expects.
        QCOMPARE(main->ImageList12().size(), 12);
        // The ribbon stays hidden until BuildRibbonMenu runs; the next case checks that it is
        // visible afterwards.
        QVERIFY(!main->KiteRibbon1()->isVisible());
        // The main window comes before the child that loaded it.
        QCOMPARE(pl::WindowRegistry::instance().loadOrder(), QStringList({"MDIForm1", "frmCompanyList"}));
    }

    void buildRibbonMenuPutsTheMenuModelIntoTheRibbon()
    {
        showWindow<frmCompanyList>();
        // Turning a RuntimeError into QFAIL makes the failure report carry the program's own
        // message text instead of an uncaught exception.
        try {
            BuildRibbonMenu();
        } catch (const pl::RuntimeError &e) {
            QFAIL(qPrintable(e.messageText()));
        }
        const auto &model = mainWindow()->KiteRibbon1()->model();
        QCOMPARE(model.tabs().size(), 1);
        QCOMPARE(model.tabs()[0].caption, QStringLiteral("Library"));
        QCOMPARE(model.cats().size(), 3);
        QCOMPARE(model.cats()[1].caption, QStringLiteral("Transaction"));
        // Of the three categories, only the first has no dialog button.
        QVERIFY(!model.cats()[0].dlgButton && model.cats()[1].dlgButton && model.cats()[2].dlgButton);
        QCOMPARE(model.buttons().size(), 12);
        QStringList captions;
        for (const auto &button : model.buttons())
            captions << button.caption;
        QCOMPARE(captions, QStringList({"New Book Entry", "Library Card", "Group", "List of Books", "Book Issue",
                                        "Issue Register", "Book Received", "Received Register", "Ledger",
                                        "Pending Book", "Library Info.", "Users"}));
        QCOMPARE(model.buttons()[10].subCat, QStringLiteral("3"));
        QVERIFY(!model.buttons()[0].picture.isNull());
        QVERIFY(mainWindow()->KiteRibbon1()->isVisible());
    }

    void buildRibbonMenuFailsWithoutOptions()
    {
        // With Options gone, the read inside BuildRibbonMenu fails, and the DbError must reach the
        // caller without being caught.
        program().CompanyDb->execute(QStringLiteral("DROP TABLE Options"));
        QVERIFY_THROWS_EXCEPTION(pl::DbError, BuildRibbonMenu());
    }

    // There is one row per library button, named by its caption, so a failing row names the
    // button.
    void eachButtonOpensItsWindowOnce_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("window");
        for (const MenuButton &button : MenuModel::library().buttons)
            QTest::newRow(qPrintable(button.caption)) << button.key << button.windowName;
    }
    void eachButtonOpensItsWindowOnce()
    {
        QFETCH(QString, key);
        QFETCH(QString, window);
        showWindow<frmCompanyList>();
        BuildRibbonMenu();
        auto *ribbon = mainWindow()->KiteRibbon1();
        // Every row passes the same caption text, so only the key can select the window to open.
        emit ribbon->ButtonClick(key, QStringLiteral("caption"));
        QWidget *opened = pl::WindowRegistry::instance().loaded(window);
        QVERIFY(opened);
        QVERIFY(opened->isVisible());
        // The text typed here marks this instance: after a second click, the same pointer and the
        // unchanged text show that the window was reused, not loaded again.
        auto *entry = opened->findChild<QLineEdit *>();
        entry->setText(QStringLiteral("kept"));
        emit ribbon->ButtonClick(key, QStringLiteral("caption"));
        QCOMPARE(pl::WindowRegistry::instance().loaded(window), opened);
        QCOMPARE(entry->text(), QStringLiteral("kept"));
        QCOMPARE(mainWindow()->workspace()->subWindowList().size(), 2); // the company list and this one
    }

    void unknownKeysOpenNothing()
    {
        showWindow<frmCompanyList>();
        BuildRibbonMenu();
        const QStringList before = pl::WindowRegistry::instance().loadOrder();
        // Tried keys: one past the last button, a negative number, a letter, an empty string and a
        // fraction. None may load a window, so the load order must stay as recorded.
        for (const char *key : {"12", "-1", "x", "", "2.5"})
            emit mainWindow()->KiteRibbon1()->ButtonClick(QString::fromLatin1(key), QString());
        QCOMPARE(pl::WindowRegistry::instance().loadOrder(), before);
    }

    // The rule reads only the load order. It allows unloading when the last loaded window is the
    // company list or the backup window, and refuses when that window is any other window or when
    // the main window stands alone.
    void closeRuleFollowsTheLastLoadedWindow_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<bool>("allows");
        QTest::newRow("company list only") << QStringList{"MDIForm1", "frmCompanyList"} << true;
        QTest::newRow("a ribbon window last") << QStringList{"MDIForm1", "frmBook"} << false;
        QTest::newRow("main window alone") << QStringList{"MDIForm1"} << false;
        QTest::newRow("backup window last") << QStringList{"MDIForm1", "frmBook", "frmAutoBackup"} << true;
        QTest::newRow("a window after the backup window")
            << QStringList{"MDIForm1", "frmAutoBackup", "frmLedger"} << false;
    }
    void closeRuleFollowsTheLastLoadedWindow()
    {
        QFETCH(QStringList, order);
        QFETCH(bool, allows);
        QCOMPARE(closeRuleAllowsUnload(order), allows);
    }

    void closingBeforeSignInEndsTheProgram()
    {
        // Before sign-in the company list is the last window loaded, so the close succeeds, the
        // main window is deleted and the registry empties.
        showWindow<frmCompanyList>();
        QPointer<MDIForm1> main = mainWindow();
        QVERIFY(main->close());
        flushDeletes();
        QVERIFY(!main);
        QVERIFY(pl::WindowRegistry::instance().loadOrder().isEmpty());
    }

    void closingAfterSignInShowsTheBackupWindow()
    {
        showWindow<frmCompanyList>();
        // Unloading the list and building the menu gives the state after sign-in. With frmBook
        // loaded last, the rule refuses, close returns false and the backup window appears
        // instead.
        pl::WindowRegistry::instance().unload<frmCompanyList>();
        BuildRibbonMenu();
        showWindow<frmBook>();
        QPointer<MDIForm1> main = mainWindow();
        QVERIFY(!main->close());
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmAutoBackup>());
        QVERIFY(pl::WindowRegistry::instance().loaded(frmAutoBackup::WindowName)->isVisible());

        // Every child closed again: the main window is the last one, and still the backup window shows.
        pl::WindowRegistry::instance().unload<frmAutoBackup>();
        pl::WindowRegistry::instance().unload<frmBook>();
        flushDeletes();
        // Now the main window stands alone, which the rule also refuses, so the backup window is
        // loaded again and the main window survives.
        QVERIFY(!main->close());
        QVERIFY(pl::WindowRegistry::instance().isLoaded<frmAutoBackup>());
        QVERIFY(main);
    }

    void theSessionEndingIsNeverHeldUp()
    {
        showWindow<frmBook>();
        QPointer<MDIForm1> main = mainWindow();
        // After sessionEnding the close succeeds even though frmBook is loaded last, which the
        // rule alone would refuse, and no backup window is loaded.
        main->sessionEnding();
        QVERIFY(main->close());
        flushDeletes();
        QVERIFY(!main);
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmAutoBackup>());
    }
};

QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"

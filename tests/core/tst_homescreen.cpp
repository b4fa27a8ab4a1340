/*
 * Tests the home screen window, with a fresh program session for each test. The tests cover the
 * bottom status line, which is built from an injected printer-name lookup and the stored last
 * backup time, and the featured help-video panel read from the package database. They also cover
 * the support panel that slides with the pointer, the window's size rule against the main window,
 * and the support buttons that hand only web addresses to the desktop. The printer lookup is
 * static, so init and cleanup both clear it and a lookup set by one test never reaches the next.
 * Most tests write their rows before opening the window, but the failing-link test drops its table
 * afterwards, so it is the click that reads it.
 */
#include "app/Windows.h"
#include "core/rules/company/CompanyOpener.h"
#include "core/rules/home/HelpVideos.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/home/frmHomeScreen.h"
#include "core/windows/home/frmYoutubeVideo.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ProgramSession.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

using namespace pagelark;

namespace {

// Geometry expectations are written in twips, as the window's design sizes are, and turned into
// pixels through the same platform helper; px(20), for example, is the expected x of the status
// label.
int px(int twips)
{
    return pl::twipsToPixels(twips);
}

} // namespace

class HomeScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    // These return the program state's databases by dereferencing its pointers, so call them only
    // after init has built the session.
    pl::Database &package() { return *program().PackageDb; }
    pl::Database &registry() { return *program().RegistryDb; }

    // Returns the shown window; the rows a test checks must already be written, except where a
    // test reads them on a click.
    frmHomeScreen *openHomeScreen() { return showWindow<frmHomeScreen>(); }

    // The company opening creates the help-video tables in Package.mdb.
    void openCompany()
    {
        // The order matters: the schema upgrade works on the company that was just opened. Without
        // this step MainVideos does not exist, which is the 'no tables yet' case.
        m_session->openTemplateCompany();
        UpgradeDatabaseSchema();
    }

private slots:
    void init()
    {
        // Each test gets its own session with the program's windows registered, and cleanup drops
        // it again.
        m_session = std::make_unique<pltest::ProgramSession>(&registerProgramWindows);
        // A two-digit day, three-letter month and two-digit year, the form every expected status
        // line is written in.
        pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
        // An empty lookup clears any earlier one; the status test installs its own lookup for each
        // row.
        frmHomeScreen::setPrinterNameLookup({});
    }

    void cleanup()
    {
        // The lookup is cleared before the session goes, so a lambda that captured one row's
        // printer cannot outlive the test.
        frmHomeScreen::setPrinterNameLookup({});
        m_session.reset();
    }

    // printer is what the lookup reports, where empty means none. backups are the OD1 values of
    // the Path rows, and an empty string is written as NULL. line is the whole expected status
    // text. lastDate is the expected picker date, and it is invalid when no backup time should be
    // found.
    void statusLineNamesPrinterAndLastBackup_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QStringList>("backups");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QDate>("lastDate");

        QTest::newRow("printer, one backup")
            << QStringLiteral("Office Laser") << QStringList{"2026-12-01 14:30:05"}
            << QStringLiteral("Default Printer : Office Laser , Last Backup : 01-Dec-26 2:30:05 PM")
            << QDate(2026, 12, 1);
        // Without a printer the line keeps its empty start and only the backup part follows.
        QTest::newRow("no printer, midnight") << QString() << QStringList{"2026-11-30 00:00:00"}
                                              << QStringLiteral(" , Last Backup : 30-Nov-26") << QDate(2026, 11, 30);
        // Two Path rows: the value of the row inserted last is shown even though it is the older
        // time, so the result is not simply the newest backup. The midnight row above also shows
        // that a time of exactly midnight prints the date alone.
        QTest::newRow("several rows: the last wins")
            << QStringLiteral("PDF") << QStringList{"2026-01-02 09:00:00", "2025-07-15 18:05:00"}
            << QStringLiteral("Default Printer : PDF , Last Backup : 15-Jul-25 6:05:00 PM") << QDate(2025, 7, 15);
        // A NULL OD1 leaves the backup part empty and gives no last backup time, just as having no
        // Path row at all does.
        QTest::newRow("never backed up") << QStringLiteral("PDF") << QStringList{QString()}
                                         << QStringLiteral("Default Printer : PDF , Last Backup : ") << QDate();
        QTest::newRow("no Path row") << QString() << QStringList{} << QStringLiteral(" , Last Backup : ") << QDate();
    }

    void statusLineNamesPrinterAndLastBackup()
    {
        QFETCH(QString, printer);
        QFETCH(QStringList, backups);
        QFETCH(QString, line);
        QFETCH(QDate, lastDate);
        // An empty printer becomes nullopt, which the window renders as an empty start of the
        // line.
        frmHomeScreen::setPrinterNameLookup([printer]() -> std::optional<QString> {
            return printer.isEmpty() ? std::nullopt : std::optional(printer);
        });
        // Path is emptied first so only this row's backups exist; the 'no Path row' case depends
        // on it.
        registry().execute(QStringLiteral("DELETE FROM [Path]"));
        for (const QString &backup : backups)
            registry().execute(QStringLiteral("INSERT INTO [Path] (Defaultpath, OD1) VALUES ('Data', ?)"),
                               {backup.isEmpty() ? QVariant() : QVariant(backup)});

        frmHomeScreen *home = openHomeScreen();
        QCOMPARE(home->lblPrinter->text(), line);
        QCOMPARE(home->lblPrinter->x(), px(20));
        // lastBackupTime has a value exactly when the row expects a date, and only then is the
        // picker compared.
        QCOMPARE(home->lastBackupTime().has_value(), lastDate.isValid());
        if (lastDate.isValid())
            QCOMPARE(home->dtpLastDate->date(), lastDate);
        // The today picker follows the real clock, not any stored value.
        QCOMPARE(home->dtpTodayDate->date(), QDate::currentDate());
        QCOMPARE(home->windowTitle(), programExecutableName());
        // The status line lies along the bottom of the window, in sight.
        QVERIFY(home->PicBar->isVisible());
        QVERIFY(home->PicBar->geometry().bottom() < home->height());
        // The label is at least as wide as its text needs, so the line is not cut short.
        QVERIFY(home->lblPrinter->width() >= home->lblPrinter->sizeHint().width());
    }

    // tables says whether a company is opened so that MainVideos exists; the titles are inserted
    // in order with NULL descriptions.
    void featuredVideoPanel_data()
    {
        QTest::addColumn<bool>("tables");
        QTest::addColumn<QStringList>("titles");

        QTest::newRow("no tables yet") << false << QStringList{};
        QTest::newRow("no video") << true << QStringList{};
        QTest::newRow("first row shown") << true << QStringList{"Issuing a book", "Taking a book back"};
    }

    void featuredVideoPanel()
    {
        QFETCH(bool, tables);
        QFETCH(QStringList, titles);
        // In 'no tables yet' titles is empty, so no insert runs, and the window has to load
        // without the table.
        if (tables)
            openCompany();
        for (const QString &title : titles)
            package().execute(QStringLiteral("INSERT INTO MainVideos (Title, Description) VALUES (?, ?)"),
                              {title, QVariant()});

        frmHomeScreen *home = openHomeScreen();
        // The panel is visible only when there is at least one video row.
        QCOMPARE(home->fraVideo->isVisible(), !titles.isEmpty());
        if (titles.isEmpty())
            return;
        // The first inserted row is the one featured, and its NULL description shows as empty
        // text.
        QCOMPARE(home->lblVideoTitle->text(), titles.first());
        QCOMPARE(home->lblVideoDescriptions->text(), QString());
        QCOMPARE(home->Label58->text(), QStringLiteral("WATCH YOUTUBE VIDEO"));
        // Clicking lblClose3 hides the panel.
        QTest::mouseClick(home->lblClose3, Qt::LeftButton);
        QVERIFY(!home->fraVideo->isVisible());
    }

    void supportPanelSlidesWithTheMouse()
    {
        frmHomeScreen *home = openHomeScreen();
        // Waiting until the main window is exposed lets the pointer moves below reach laid-out
        // widgets.
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        // Loaded closed: only the handle shows, the buttons are only clipped.
        QVERIFY(!home->panelOpen());
        // When closed, the frame is 215 twips wide and the handle label sits at -30 twips; when
        // open, these become 1815 and 1570.
        QCOMPARE(home->fraNavigation->width(), px(215));
        QCOMPARE(home->lblPanelText->x(), px(-30));
        QVERIFY(home->cmdSupport[0]->isVisible());

        // The point (5, 200) lies on the closed frame. QTRY_VERIFY polls because the opening may
        // come after the move event.
        QTest::mouseMove(home->fraNavigation, QPoint(5, 200));
        QTRY_VERIFY(home->panelOpen());
        QCOMPARE(home->fraNavigation->width(), px(1815));
        QCOMPARE(home->lblPanelText->x(), px(1570));
        // Over a button the panel stays open.
        QTest::mouseMove(home->cmdSupport[2], QPoint(10, 10));
        // A short wait gives a close that the move might trigger time to happen before the check.
        QTest::qWait(20);
        QVERIFY(home->panelOpen());

        // A point mid-window, 1000 twips down, lies away from the panel and closes it. After that
        // every support button is hidden, unlike the first load.
        QTest::mouseMove(home, QPoint(home->width() / 2, px(1000)));
        QTRY_VERIFY(!home->panelOpen());
        QCOMPARE(home->lblPanelText->x(), px(-30));
        for (QPushButton *button : home->cmdSupport)
            QVERIFY(!button->isVisible());

        // Back over the handle the panel opens with its buttons again.
        QTest::mouseMove(home->lblPanelText, QPoint(home->lblPanelText->width() - 2, 300));
        QTRY_VERIFY(home->panelOpen());
        for (QPushButton *button : home->cmdSupport)
            QVERIFY(button->isVisible());

        // Entering the panel opens it too, whatever way the pointer came in.
        QTest::mouseMove(home, QPoint(home->width() / 2, px(1000)));
        QTRY_VERIFY(!home->panelOpen());
        // An Enter event sent straight to the frame is handled synchronously, so the plain QVERIFY
        // needs no polling.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(home->fraNavigation, &enter);
        QVERIFY(home->panelOpen());
    }

    void windowFollowsTheMainWindowSize()
    {
        frmHomeScreen *home = openHomeScreen();
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        const MDIForm1 *main = mainWindow();
        // The rule is the main window's size less 300 twips in width and 2400 twips in height,
        // converted and then clipped to the workspace viewport. A main window of 12000 by 9000
        // twips gives 11700 by 6600 twips before the clip.
        const QSize rule = pl::twipsToPixels(QSize(main->WidthTwips() - 300, main->HeightTwips() - 2400));
        const QSize frame = home->parentWidget()->size();
        QCOMPARE(frame, rule.boundedTo(main->workspace()->viewport()->size()));
        // The frame sits at the top-left corner of the workspace.
        QCOMPARE(home->parentWidget()->pos(), QPoint(0, 0));
        // A resize by hand snaps back to the rule.
        home->parentWidget()->resize(frame / 2);
        QCOMPARE(home->parentWidget()->size(), frame);
    }

    // button indexes cmdSupport: 0 opens the stored website (OM2), 2 opens the chat address (OM3),
    // and 1, 3 and 4 open nothing. opened is what the session's prompts record as handed to the
    // desktop.
    void linkButtons_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("website");
        QTest::addColumn<QString>("chat");
        QTest::addColumn<QStringList>("opened");

        const QString site = QStringLiteral("https://pagelark.example/");
        const QString chat = QStringLiteral("http://chat.pagelark.example/live");
        QTest::newRow("Website") << 0 << site << chat << QStringList{site};
        QTest::newRow("Live Chat") << 2 << site << chat << QStringList{chat};
        // An empty website opens nothing, rather than an empty address.
        QTest::newRow("empty link") << 0 << QString() << chat << QStringList{};
        QTest::newRow("Contact Us") << 1 << site << chat << QStringList{};
        QTest::newRow("Feedback") << 3 << site << chat << QStringList{};
        QTest::newRow("Social Media") << 4 << site << chat << QStringList{};
        // A stored text that is no web address is never handed to the desktop.
        QTest::newRow("a program") << 0 << QStringLiteral("/usr/bin/xterm") << chat << QStringList{};
        // A file: address is refused in the same way as a program path.
        QTest::newRow("a file address") << 2 << site << QStringLiteral("file:///etc/passwd") << QStringList{};
    }

    void linkButtons()
    {
        QFETCH(int, button);
        QFETCH(QString, website);
        QFETCH(QString, chat);
        QFETCH(QStringList, opened);
        package().execute(QStringLiteral("UPDATE Develop SET OM2 = ?, OM3 = ?"), {website, chat});

        frmHomeScreen *home = openHomeScreen();
        home->cmdSupport[std::size_t(button)]->click();
        // No message may appear for any row, including the refused ones.
        QCOMPARE(m_session->prompts().opened, opened);
        QVERIFY(m_session->prompts().shown.empty());
    }

    void aFailingLinkButtonShowsTheError()
    {
        frmHomeScreen *home = openHomeScreen();
        package().execute(QStringLiteral("DROP TABLE Develop"));
        // Develop was dropped after the window opened, so the click's own read fails.
        home->cmdSupport[0]->click();
        // The failure is exactly one message. Its text starts with 'Error ' and has a carriage
        // return and a space before the error text, it uses the information icon and an empty
        // shown title, and nothing is opened.
        QCOMPARE(m_session->prompts().shown.size(), std::size_t(1));
        const pl::Message &message = m_session->prompts().lastMessage();
        QVERIFY(message.text.startsWith(QStringLiteral("Error ")));
        QVERIFY(message.text.contains(QStringLiteral("\r ")));
        QCOMPARE(message.icon, pl::MessageIcon::Information);
        QCOMPARE(message.shownTitle(), QString());
        QVERIFY(m_session->prompts().opened.isEmpty());
    }

    // Set PAGELARK_LOOK to a number of seconds to keep both windows open on a real screen with
    // sample rows, for a look by hand (xdotool, screenshots).
    void lookByHand()
    {
        const int seconds = qEnvironmentVariableIntValue("PAGELARK_LOOK");
        if (seconds <= 0)
            QSKIP("PAGELARK_LOOK is not set");
        openCompany();
        frmHomeScreen::setPrinterNameLookup([] { return std::optional<QString>(QStringLiteral("Library Laser")); });
        // The UPDATE changes only Path rows that already exist in the session's registry.
        registry().execute(QStringLiteral("UPDATE [Path] SET OD1 = '2026-12-12 17:45:10'"));
        package().execute(QStringLiteral("INSERT INTO MainVideos (Title, Description) VALUES (?, ?)"),
                          {QStringLiteral("Issuing a book in three steps"),
                           QStringLiteral("Type the member's card number, then the book's accession number, and "
                                          "save. The voucher can be printed at once or later from the register.")});
        // Twelve numbered videos, with each number in both of the first two fields, replace the
        // stored list so that frmYoutubeVideo has rows to show.
        std::vector<HelpVideo> videos;
        for (int i = 1; i <= 12; ++i)
            videos.push_back({i, double(i), QStringLiteral("Help video number %1: a title of usual length").arg(i),
                              QStringLiteral("https://videos.example/%1").arg(i), QString(), QVariant()});
        VideoStore(package()).replace(videos);
        showWindow<frmYoutubeVideo>();
        openHomeScreen();
        // qWait keeps the event loop running, so both windows stay live and can be driven by hand.
        QTest::qWait(seconds * 1000);
    }
};

// QTEST_MAIN supplies a main with a QApplication for these widget tests, and the moc include
// builds the Q_OBJECT class defined in this file.
QTEST_MAIN(HomeScreenTest)
#include "tst_homescreen.moc"

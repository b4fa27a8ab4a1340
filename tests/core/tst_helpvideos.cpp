/*
 * Tests the help video list window: it shows the stored videos in serial order, Refresh asks a
 * local HTTP server for the list and swaps the stored list only for a whole, valid reply, View
 * passes only web links on, and Escape or Close unloads it. Each test gets a fresh session with an
 * upgraded schema and its own server. `serve` points the list setting at that server,
 * `storeVideos` writes rows straight into the package database, and `refresh` clicks and then
 * blocks until `refreshEnded` fires.
 */
#include "app/Windows.h"
#include "core/rules/company/CompanyOpener.h"
#include "core/rules/home/HelpVideos.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/home/frmYoutubeVideo.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgramSession.h"

#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

using namespace pagelark;

namespace {

// The route the server answers on. The recorded request in refreshStoresTheServiceList starts with
// this path, followed by the query the window adds.
const QString ServicePath = QStringLiteral("/test/json.php");

// Sent out of serial order, with one key spelled in lower case, one object without id and dates in
// several forms.
const QByteArray ServiceList =
    "[{\"id\":\"31\",\"serialno\":3,\"title\":\"Printing labels\",\"videolink\":\"https://videos.example/labels\","
    "\"Description\":\"Barcode labels\",\"releasedate\":\"05-03-2026\"},"
    "{\"id\":12,\"serialno\":\"1\",\"title\":\"Issuing a book\",\"videolink\":\"https://videos.example/issue\","
    "\"description\":\"lower-case key\",\"releasedate\":\"2026-01-20 10:15:00\"},"
    "{\"serialno\":2,\"title\":null,\"videolink\":\"http://videos.example/return\",\"releasedate\":\"soon\"}]";

// Reads the text of one column, top to bottom. It assumes every cell in the column holds an item;
// an empty cell would be a null pointer.
QStringList columnTexts(const QTableWidget *grid, int column)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, column)->text();
    return texts;
}

} // namespace

class HelpVideosTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // Made anew in each init, so `requests()` lists only what the current test caused.
    std::unique_ptr<pltest::LocalHttpServer> m_server;

    pl::Database &package() { return *program().PackageDb; }

    // The route is set before the setting, so the window can never reach the server before the
    // route exists.
    void serve(const pltest::HttpRoute &route)
    {
        m_server->setRoute(ServicePath, route);
        pl::Settings::setValue(QStringLiteral("web/videoListUrl"), m_server->url(QString()));
    }

    // Each pair becomes a row with id serial + 100, the serial as a double, and a link made of a
    // fixed prefix plus the title. For example, {3, "Members"} gives id 103 and serial 3.0.
    // `replace` drops whatever was stored before.
    void storeVideos(const QList<QPair<int, QString>> &videos)
    {
        std::vector<HelpVideo> list;
        for (const auto &[serial, title] : videos)
            list.push_back({serial + 100, double(serial), title, QStringLiteral("https://videos.example/") + title,
                            QString(), QVariant()});
        VideoStore(package()).replace(list);
    }

    frmYoutubeVideo *openList() { return showWindow<frmYoutubeVideo>(); }

    // Clicks Refresh and waits for the answer (or the time limit).
    void refresh(frmYoutubeVideo *window)
    {
        // The spy is made before the click, so an answer that arrives at once is not missed. The
        // limit is the window's own request timeout plus a 5 s margin, so a stalled service still
        // ends the wait.
        QSignalSpy ended(window, &frmYoutubeVideo::refreshEnded);
        QTest::mouseClick(window->cmdRefresh, Qt::LeftButton);
        QVERIFY(ended.wait(int(frmYoutubeVideo::RequestTimeoutMs) + 5000));
    }

private slots:
    void init()
    {
        // The schema is upgraded after the template company opens, so the list table exists before
        // any test stores videos in it.
        m_session = std::make_unique<pltest::ProgramSession>(&registerProgramWindows);
        m_session->openTemplateCompany();
        UpgradeDatabaseSchema();
        m_server = std::make_unique<pltest::LocalHttpServer>();
    }

    // The session goes first, so no window is left open that could still talk to the server being
    // destroyed.
    void cleanup()
    {
        m_session.reset();
        m_server.reset();
    }

    void loadShowsTheStoredListInSerialOrder()
    {
        // Stored out of order (20, 3, 7) so that the check below proves the window sorts by serial
        // number.
        storeVideos({{20, "Backups"}, {3, "Members"}, {7, "Books"}});
        frmYoutubeVideo *window = openList();
        QCOMPARE(window->windowTitle(), QStringLiteral("YOUTUBE VIDEO LINK"));
        QCOMPARE(window->lblHeader->text(), QStringLiteral("YOUTUBE VIDEO LINKS"));
        QCOMPARE(columnTexts(window->Grid, frmYoutubeVideo::SerialColumn), (QStringList{"3", "7", "20"}));
        QCOMPARE(columnTexts(window->Grid, frmYoutubeVideo::TitleColumn), (QStringList{"Members", "Books", "Backups"}));
        QVERIFY(window->Grid->isColumnHidden(frmYoutubeVideo::LinkColumn));
        QCOMPARE(window->Grid->model()->headerData(frmYoutubeVideo::ViewColumn, Qt::Horizontal).toString(),
                 QStringLiteral("View"));
        // Shown as "0" here because this test never sets a value in the package database.
        QCOMPARE(window->partnerNumber(), QStringLiteral("0"));
        // The list is read along the serial-number index, without sorting.
        const QString plan = package().queryPlan(VideoStore::listStatement()).join(u'\n');
        // The plan must use the serial-number index and have no temporary B-tree, meaning SQLite
        // reads rows already in order instead of sorting them.
        QVERIFY2(plan.contains(QStringLiteral("VideosLink_SerialNo")) && !plan.contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(plan));
    }

    void refreshStoresTheServiceList()
    {
        package().execute(QStringLiteral("UPDATE Develop SET ON10 = 42"));
        storeVideos({{1, "Old video"}});
        serve({200, ServiceList, "application/json", false});
        frmYoutubeVideo *window = openList();
        refresh(window);

        QCOMPARE(m_server->requests(),
                 QStringList{"GET /test/json.php?type=videolinks&software=ninefold&partnerid=42"});
        // Serials sent as strings or numbers all sort together. The object with a null title shows
        // an empty title, and "Old video" is gone.
        QCOMPARE(columnTexts(window->Grid, frmYoutubeVideo::SerialColumn), (QStringList{"1", "2", "3"}));
        QCOMPARE(columnTexts(window->Grid, frmYoutubeVideo::TitleColumn),
                 (QStringList{"Issuing a book", "", "Printing labels"}));
        QCOMPARE(columnTexts(window->Grid, frmYoutubeVideo::LinkColumn),
                 (QStringList{"https://videos.example/issue", "http://videos.example/return",
                              "https://videos.example/labels"}));

        pl::Recordset rs = package().query(
            QStringLiteral("SELECT id, Description, ReleaseDate FROM VideosLink ORDER BY SerialNo"));
        QStringList stored;
        while (rs.next())
            stored << rs.text(QStringLiteral("id")) + u'|' + rs.text(QStringLiteral("Description")) + u'|'
                          + rs.text(QStringLiteral("ReleaseDate"));
        // Only the capitalised Description key is kept, so the lower-case key stores nothing. The
        // object without an id stores 0. A date with a time keeps only its date part, a
        // day-month-year date is stored as year-month-day, and "soon" is stored as sent.
        QCOMPARE(stored, (QStringList{"12||2026-01-20", "0||soon", "31|Barcode labels|2026-03-05"}));
    }

    void aRefreshReplacesTheListOnlyWithAWholeList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<QStringList>("titles");

        // Only a reply of null or [] may empty the list. Every other bad, partial or failed reply
        // must leave these two titles, both in the grid and in the store.
        const QStringList kept{"Members", "Books"};
        QTest::newRow("null empties the list") << QByteArray("null") << 200 << false << QStringList{};
        QTest::newRow("an empty array") << QByteArray("[]") << 200 << false << QStringList{};
        QTest::newRow("a single object") << QByteArray("{\"id\":1,\"serialno\":1,\"title\":\"Alone\"}") << 200 << false
                                         << kept;
        QTest::newRow("broken reply") << QByteArray("[{\"id\":1,\"serialno\":1,\"title\":\"Cut") << 200 << false
                                      << kept;
        QTest::newRow("an empty reply") << QByteArray() << 200 << false << kept;
        QTest::newRow("elements that are no objects") << QByteArray("[1, 2]") << 200 << false << kept;
        QTest::newRow("an object inside a field")
            << QByteArray("[{\"id\":1,\"serialno\":1,\"title\":{\"en\":\"Nested\"}}]") << 200 << false << kept;
        // Two objects under one id cannot both be stored: nothing of the reply is.
        QTest::newRow("repeated ids") << QByteArray("[{\"id\":5,\"title\":\"A\"},{\"id\":5,\"title\":\"B\"}]") << 200
                                      << false << kept;
        // 1e20 is larger than any 64-bit integer, so the id cannot be kept and the whole reply is
        // dropped.
        QTest::newRow("an id beyond 64 bits")
            << QByteArray("[{\"id\":1e20,\"title\":\"Huge\"}]") << 200 << false << kept;
        QTest::newRow("a service error") << QByteArray("null") << 500 << false << kept;
        // With stall set, the server never answers, so the window's own timeout ends the refresh.
        QTest::newRow("a stalled service") << QByteArray() << 200 << true << kept;
    }

    void aRefreshReplacesTheListOnlyWithAWholeList()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, stall);
        QFETCH(QStringList, titles);
        storeVideos({{3, "Members"}, {7, "Books"}});
        serve({status, body, "application/json", stall});
        frmYoutubeVideo *window = openList();

        QSignalSpy ended(window, &frmYoutubeVideo::refreshEnded);
        QTest::mouseClick(window->cmdRefresh, Qt::LeftButton);
        // The click returns at once: the window stays usable while the service is asked.
        QVERIFY(window->refreshing());
        QVERIFY(!window->cmdRefresh->isEnabled());
        QCOMPARE(window->Grid->rowCount(), 2);
        QVERIFY(ended.wait(int(frmYoutubeVideo::RequestTimeoutMs) + 5000));
        // Refresh is enabled again on every outcome, including errors and timeouts.
        QVERIFY(window->cmdRefresh->isEnabled());

        QCOMPARE(columnTexts(window->Grid, frmYoutubeVideo::TitleColumn), titles);
        QStringList stored;
        for (const HelpVideoRow &row : VideoStore(package()).list())
            stored << row.title;
        // The stored list must match the grid, so the window never shows a list it did not store.
        QCOMPARE(stored, titles);
    }

    void withoutAServiceNothingIsAsked()
    {
        storeVideos({{3, "Members"}});
        m_server->setRoute(ServicePath, {200, "null"});
        // An empty list URL means there is no service: the click starts no refresh, and the 50 ms
        // wait gives any stray request time to show up on the server.
        pl::Settings::setValue(QStringLiteral("web/videoListUrl"), QString());
        frmYoutubeVideo *window = openList();
        QTest::mouseClick(window->cmdRefresh, Qt::LeftButton);
        QVERIFY(!window->refreshing());
        QTest::qWait(50);
        QVERIFY(m_server->requests().isEmpty());
        QCOMPARE(window->Grid->rowCount(), 1);
    }

    void viewOpensTheRowsLink()
    {
        storeVideos({{1, "Members"}, {2, "Books"}});
        package().execute(QStringLiteral("INSERT INTO VideosLink (SerialNo, Title, VideoLink) VALUES (3, 'Tool', ?)"),
                          {QStringLiteral("/usr/bin/xterm")});
        frmYoutubeVideo *window = openList();
        // Waiting until the main window is exposed makes `visualRect` return real cell positions
        // to click.
        QVERIFY(QTest::qWaitForWindowExposed(mainWindow()));
        QTableWidget *grid = window->Grid;
        const auto clickCell = [grid](int row, int column) {
            const QRect cell = grid->visualRect(grid->model()->index(row, column));
            QVERIFY(cell.isValid());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };

        // A click on the title column opens nothing; only the View column acts.
        clickCell(1, frmYoutubeVideo::TitleColumn);
        QVERIFY(m_session->prompts().opened.isEmpty());
        clickCell(1, frmYoutubeVideo::ViewColumn);
        QCOMPARE(m_session->prompts().opened, QStringList{"https://videos.example/Books"});
        // A link that is no web address is never handed to the desktop.
        clickCell(2, frmYoutubeVideo::ViewColumn);
        // The count stays 1: the View click on the local-path row opened nothing.
        QCOMPARE(m_session->prompts().opened.size(), 1);
    }

    void closeAndEscapeUnload()
    {
        QPointer<frmYoutubeVideo> window = openList();
        QTest::keyClick(window->Grid, Qt::Key_Escape);
        // Deferred deletes are run here, so the QPointer becomes null only if the window really
        // unloaded.
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!window);
        // The registry must forget the window too, or the next `openList` could hand back a stale
        // entry.
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmYoutubeVideo>());

        window = openList();
        window->cmdClose->click();
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!window);
    }

    void withoutTheListTableTheWindowOpensEmpty()
    {
        package().execute(QStringLiteral("DROP TABLE VideosLink"));
        frmYoutubeVideo *window = openList();
        QVERIFY(window);
        QCOMPARE(window->Grid->rowCount(), 0);
        QCOMPARE(m_session->prompts().shown.size(), std::size_t(1));
        QVERIFY(m_session->prompts().lastMessage().text.startsWith(QStringLiteral("Error ")));
    }
};

// Builds the test runner's main function, which creates the application object and runs every slot
// of HelpVideosTest.
QTEST_MAIN(HelpVideosTest)
#include "tst_helpvideos.moc"

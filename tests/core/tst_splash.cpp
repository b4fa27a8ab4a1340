#include "app/Windows.h"
#include "core/rules/session/ProgramEnd.h"
#include "core/rules/session/ProgramState.h"
#include "core/rules/session/ReleaseNotice.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/Startup.h"
#include "core/windows/shell/frmSplash.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ProgramSession.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace pagelark;

namespace {

// Every notice is served at this path; the splash adds its own query items to the request.
const QString NoticePath = QStringLiteral("/test/json.php");

void flushDeletes()
{
    pltest::ProgramSession::flushDeletes();
}

// Builds a one-element JSON array with a fixed title, whatsnew and version. A non-empty
// version1Field is inserted as raw text after version, and extra goes in before the closing brace,
// so it must begin with a comma. For example, notice(R"("version1":"23")") gives
// ...,"version":"070601","version1":"23","notification":"Please update"}].
QByteArray notice(const QByteArray &version1Field, const QByteArray &extra = QByteArray())
{
    QByteArray body = R"([{"title":"Spring release","whatsnew":"Faster lists","version":"070601")";
    if (!version1Field.isEmpty())
        body += ',' + version1Field;
    body += R"(,"notification":"Please update")" + extra + "}]";
    return body;
}

} // namespace

class SplashTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // m_home and m_prompts point into m_session and are valid only until cleanup resets it.
    pltest::TestProgramFolder *m_home = nullptr;
    std::unique_ptr<pltest::LocalHttpServer> m_server;
    pltest::ScriptedPrompts *m_prompts = nullptr;
    // Counts calls of the end handler that init installs, so a test can see that the program ended
    // without the process ending.
    int m_ends = 0;

    frmSplash *loadSplash() { return pl::WindowRegistry::instance().window<frmSplash>(); }

    // The splash once the service has answered (or given up).
    frmSplash *answeredSplash()
    {
        frmSplash *splash = loadSplash();
        // Waits up to 30 s for noticeSettled only while a request is open. A timeout only warns,
        // so the checks that follow fail with their own messages.
        if (splash->noticePending()) {
            QSignalSpy settled(splash, &frmSplash::noticeSettled);
            if (!settled.wait(30000))
                qWarning("the release notice never settled");
        }
        return splash;
    }

    void serveNotice(const QByteArray &body, int status = 200)
    {
        // The reply has to be served before the splash is loaded, since the request is made when
        // the splash loads.
        m_server->setRoute(NoticePath, {status, body, "application/json", false});
        pl::Settings::setValue(QStringLiteral("web/releaseNoticeUrl"), m_server->url(QString()));
    }

    bool companyListShown() const
    {
        QWidget *list = pl::WindowRegistry::instance().loaded(frmCompanyList::WindowName);
        // The company list counts as shown only when it is both loaded and visible.
        return list && list->isVisible();
    }

    void verifyLeftForTheCompanyList(QPointer<frmSplash> splash)
    {
        // After deferred deletes are flushed, the QPointer must be null: the splash has been
        // destroyed, and not just hidden.
        flushDeletes();
        QVERIFY(!splash);
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmSplash>());
        QVERIFY(companyListShown());
        QVERIFY(mainWindow()->isVisible());
    }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>([] {
            registerProgramWindows();
            pltest::ProgramSession::registerStandIn(frmCompanyList::WindowName);
        });
        m_home = &m_session->home();
        m_prompts = &m_session->prompts();
        m_server = std::make_unique<pltest::LocalHttpServer>();
        m_ends = 0;
        // The handler captures this; cleanup clears it before the session and server are torn
        // down.
        setEndProgramHandler([this] { ++m_ends; });
    }

    void cleanup()
    {
        setEndProgramHandler({});
        m_session.reset();
        m_server.reset();
    }

    void offLineShowsThePictureAndLeavesOnTheTimer()
    {
        QPointer<frmSplash> splash = loadSplash();
        QCOMPARE(program().ProgramVersion, QStringLiteral("070526"));
        QVERIFY(!splash->picture().isNull());
        QVERIFY(!splash->noticeShown());
        // With no notice URL set and no reply to wait for, the 3500 ms timer runs; the test below
        // allows it 6000 ms to move on.
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->Timer1->interval(), 3500);
        // Set although the panel that holds it is hidden.
        QCOMPARE(splash->lblCurrentVersion->text(), QStringLiteral("Current Version : #070526"));
        // The server saw no request, because no notice URL was set.
        QVERIFY(m_server->requests().isEmpty());

        splash->show();
        QTRY_VERIFY_WITH_TIMEOUT(companyListShown(), 6000);
        verifyLeftForTheCompanyList(splash);
    }

    void escapeLeavesTheSplash()
    {
        QPointer<frmSplash> splash = loadSplash();
        splash->show();
        // Escape leaves at once when no notice panel is shown.
        QTest::keyClick(splash, Qt::Key_Escape);
        verifyLeftForTheCompanyList(splash);
    }

    void theReleaseNoticeIsAskedForWithItsQuery()
    {
        // A "null" body announces nothing; only the request line is checked here.
        serveNotice("null");
        answeredSplash();
        QCOMPARE(m_server->requests(),
                 QStringList{QStringLiteral("GET /test/json.php?type=releasedetails&software=bindery")});
    }

    // Columns: the body and HTTP status served, whether the panel is expected, whether the program
    // ends, and the expected title and what's-new texts. design is the title shown when no notice
    // replaces it.
    void repliesDecideThePanel_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("panel");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("whatsNew");

        const QString design = QStringLiteral("Real Time Benifits");
        QTest::newRow("null") << QByteArray("null") << 200 << false << false << design << QString();
        // Only the exact body "null" means no notice. "Null", " null" and a cut-off reply show the
        // panel but keep the default labels.
        QTest::newRow("Null is read as a notice") << QByteArray("Null") << 200 << true << false << design << QString();
        QTest::newRow("null with a leading blank")
            << QByteArray(" null") << 200 << true << false << design << QString();
        QTest::newRow("broken reply") << QByteArray("{\"title\": \"Spr") << 200 << true << false << design << QString();
        // A 500 status shows no panel even though its body is a valid notice.
        QTest::newRow("service error") << notice(R"("version1":"22")") << 500 << false << false << design << QString();
        // version1 23, as text, as a number or as 23.0, goes on. 22 and 24 end the program, while
        // an absent, empty or null version1 goes on.
        QTest::newRow("version1 text 23") << notice(R"("version1":"23")") << 200 << true << false << "Spring release"
                                          << "Faster lists";
        QTest::newRow("version1 number 23") << notice(R"("version1":23)") << 200 << true << false << "Spring release"
                                            << "Faster lists";
        QTest::newRow("version1 number 23.0")
            << notice(R"("version1":23.0)") << 200 << true << false << "Spring release"
            << "Faster lists";
        QTest::newRow("version1 22") << notice(R"("version1":"22")") << 200 << true << true << "Spring release"
                                     << "Faster lists";
        QTest::newRow("version1 24") << notice(R"("version1":24)") << 200 << true << true << "Spring release"
                                     << "Faster lists";
        QTest::newRow("version1 absent goes on") << notice(QByteArray()) << 200 << true << false << "Spring release"
                                                 << "Faster lists";
        QTest::newRow("version1 empty goes on")
            << notice(R"("version1":"")") << 200 << true << false << "Spring release"
            << "Faster lists";
        QTest::newRow("version1 null goes on")
            << notice(R"("version1":null)") << 200 << true << false << "Spring release"
            << "Faster lists";
        // Square brackets are dropped from whatsnew: "Lists [new] and [[more]]" shows as "Lists
        // new and more".
        QTest::newRow("brackets in whatsnew")
            << QByteArray(R"([{"title":"T","whatsnew":"Lists [new] and [[more]]","version":"070601","version1":"23"}])")
            << 200 << true << false << "T"
            << "Lists new and more";
    }
    void repliesDecideThePanel()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(bool, panel);
        QFETCH(bool, ends);
        QFETCH(QString, title);
        QFETCH(QString, whatsNew);
        serveNotice(body, status);

        QPointer<frmSplash> splash = answeredSplash();
        QCOMPARE(splash->noticeShown(), panel);
        // The timer runs exactly when no panel is shown, so a shown notice waits for the user.
        QCOMPARE(splash->Timer1->isActive(), !panel);
        QCOMPARE(splash->lblTitle->text(), title);
        QCOMPARE(splash->lblWhatsNew->text(), whatsNew);
        QCOMPARE(m_ends, ends ? 1 : 0);
        if (ends) {
            // An ending shows one critical prompt with the notification text and an empty title,
            // which is not the same as having no title.
            QCOMPARE(m_prompts->shown.size(), size_t(1));
            QCOMPARE(m_prompts->lastMessage().text, QStringLiteral("Please update"));
            QCOMPARE(m_prompts->lastMessage().title, std::optional<QString>(QString()));
            QCOMPARE(m_prompts->lastMessage().icon, pl::MessageIcon::Critical);
            // An ended program never goes on to the company list.
            splash->Timer1_Timer();
            splash->cmdContinue->click();
            QVERIFY(!companyListShown());
        } else {
            QVERIFY(m_prompts->shown.empty());
        }
        // The release version label is checked only when a real notice replaced the default title.
        if (panel && title != QLatin1String("Real Time Benifits"))
            QCOMPARE(splash->lblNewVersion->text(), QStringLiteral("Release Version : #070601"));
        QCOMPARE(splash->lblCurrentVersion->text(), QStringLiteral("Current Version : #070526"));
    }

    void anEndingNoticeWithoutNotificationShowsAnEmptyText()
    {
        // A notice with only version1 "1" ends the program, and the prompt text is empty because
        // notification is missing.
        serveNotice(R"([{"version1":"1"}])");
        answeredSplash();
        QCOMPARE(m_ends, 1);
        QCOMPARE(m_prompts->lastMessage().text, QString());
    }

    void aStalledServiceNeverHoldsTheSplash()
    {
        // The route's last flag set to true holds the request open, so openStalledRequests counts
        // it.
        m_server->setRoute(NoticePath, {200, QByteArray(), "text/plain", true});
        pl::Settings::setValue(QStringLiteral("web/releaseNoticeUrl"), m_server->url(QString()));
        QPointer<frmSplash> splash = loadSplash();
        splash->show();
        // The request is still open when the window already takes the user's Esc.
        QTRY_COMPARE(m_server->openStalledRequests(), 1);
        QVERIFY(splash->noticePending());
        QTest::keyClick(splash, Qt::Key_Escape);
        // Right after Escape the request is still open: leaving does not wait for the reply.
        QCOMPARE(m_server->openStalledRequests(), 1);
        verifyLeftForTheCompanyList(splash);
        // Gone with the splash: the request is given up.
        QTRY_COMPARE(m_server->openStalledRequests(), 0);
    }

    void anEndlessAnswerIsNoNotice()
    {
        // An endless reply never completes its JSON. The splash gives up without a panel, keeps
        // its timer, and makes exactly one request with no retry.
        pltest::HttpRoute endless{200, "[{\"title\":\"Spring release\"", "application/json"};
        endless.endless = true;
        m_server->setRoute(NoticePath, endless);
        pl::Settings::setValue(QStringLiteral("web/releaseNoticeUrl"), m_server->url(QString()));
        frmSplash *splash = answeredSplash();
        QVERIFY(!splash->noticeShown());
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(m_server->requests().size(), 1);
    }

    void aTickWhileTheNoticeIsOnItsWayWaitsForIt_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ends");
        QTest::newRow("nothing to announce: the splash goes on") << QByteArray("null") << false;
        QTest::newRow("a notice that ends this version") << notice(R"("version1":"22")") << true;
    }
    void aTickWhileTheNoticeIsOnItsWayWaitsForIt()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ends);
        serveNotice(body);
        QPointer<frmSplash> splash = loadSplash();
        splash->show();
        // The tick comes while the reply is still pending, so the splash stays and does not open
        // the list. It decides once noticeSettled fires: "null" goes on to the list, and a
        // version1 22 notice ends the program without ever showing the list.
        QVERIFY(splash->noticePending());
        splash->Timer1_Timer();
        QVERIFY(splash);
        QVERIFY(!companyListShown());
        QSignalSpy settled(splash.data(), &frmSplash::noticeSettled);
        QVERIFY(settled.wait(30000));
        QCOMPARE(m_ends, ends ? 1 : 0);
        if (ends)
            QVERIFY(!companyListShown());
        else
            verifyLeftForTheCompanyList(splash);
    }

    void withThePanelTheUserGoesOnByHand_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Continue") << "continue";
        QTest::newRow("X") << "x";
        QTest::newRow("Esc without focus") << "esc";
    }
    void withThePanelTheUserGoesOnByHand()
    {
        QFETCH(QString, how);
        serveNotice(notice(R"("version1":"23")"));
        QPointer<frmSplash> splash = answeredSplash();
        splash->show();
        // A tick while the notice shows does nothing.
        splash->Timer1_Timer();
        QVERIFY(splash);
        QVERIFY(!companyListShown());
        // Three ways out: the Continue button, the lblClose label acting as the X, or Escape with
        // the focus on the window itself.
        if (how == QLatin1String("continue")) {
            QTest::mouseClick(splash->cmdContinue, Qt::LeftButton);
        } else if (how == QLatin1String("x")) {
            QTest::mouseClick(splash->lblClose, Qt::LeftButton);
        } else {
            splash->setFocus();
            QTest::keyClick(splash, Qt::Key_Escape);
        }
        verifyLeftForTheCompanyList(splash);
    }

    void escapeOnTheContinueButtonStaysWithTheButton()
    {
        serveNotice(notice(R"("version1":"23")"));
        QPointer<frmSplash> splash = answeredSplash();
        splash->show();
        // Escape with the focus on Continue stays with the button, so the splash does not leave.
        QTest::keyClick(splash->cmdContinue, Qt::Key_Escape);
        QVERIFY(splash);
        QVERIFY(!companyListShown());
    }

    // Only a plain file name inside Updates is shown. A missing file, a ../ path, an absolute path
    // and a backslash path give no picture.
    void thePanelPictureComesOnlyFromTheUpdatesFolder_data()
    {
        QTest::addColumn<QString>("jpgFileName");
        QTest::addColumn<bool>("shown");
        QTest::newRow("a picture in Updates") << "notice.png" << true;
        QTest::newRow("missing picture") << "absent.png" << false;
        QTest::newRow("a path out of Updates") << "../outside.png" << false;
        QTest::newRow("an absolute path") << "OUTSIDE" << false;
        QTest::newRow("a Windows path") << "..\\outside.png" << false;
    }
    void thePanelPictureComesOnlyFromTheUpdatesFolder()
    {
        QFETCH(QString, jpgFileName);
        QFETCH(bool, shown);
        // The same 40x30 red picture is saved inside Updates and next to it, so the outside rows
        // name a file that really exists.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(m_home->file(QStringLiteral("Updates/notice.png"))));
        QVERIFY(picture.save(m_home->file(QStringLiteral("outside.png"))));
        if (jpgFileName == QLatin1String("OUTSIDE"))
            jpgFileName = m_home->file(QStringLiteral("outside.png"));
        // Wrapping the name in a one-element JSON array and trimming the brackets escapes it as a
        // JSON string; for example ..\outside.png becomes "..\\outside.png".
        const QByteArray field =
            ",\"jpgfilename\":"
            + QJsonDocument(QJsonArray{jpgFileName}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        serveNotice(notice(R"("version1":"23")", field));
        frmSplash *splash = answeredSplash();
        QVERIFY(splash->noticeShown());
        QCOMPARE(!splash->Image1->pixmap().isNull(), shown);
    }

    void withoutDevelopNothingIsAsked()
    {
        // Without the Develop table, nothing is requested: the splash has no picture and leaves on
        // its timer, even though a notice that would end the program is being served.
        program().PackageDb->execute(QStringLiteral("DROP TABLE Develop"));
        serveNotice(notice(R"("version1":"22")"));
        frmSplash *splash = loadSplash();
        QVERIFY(!splash->noticePending());
        QVERIFY(m_server->requests().isEmpty());
        QVERIFY(splash->picture().isNull());
        QVERIFY(splash->Timer1->isActive());
        QCOMPARE(splash->lblCurrentVersion->text(), QStringLiteral("Current Version : #070526"));
        QCOMPARE(program().ProgramVersion, QStringLiteral("070526"));
    }
};

QTEST_MAIN(SplashTest)
#include "tst_splash.moc"

#include "platform/data/Database.h"
#include "core/session/ProgramState.h"
#include "tests/support/ScriptedPrompts.h"
#include "platform/data/Settings.h"
#include "core/shell/Startup.h"
#include "tests/support/TestProgramFolder.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/WindowRegistry.h"
#include "app/Windows.h"
#include "core/shell/frmSplash.h"

#include <QtTest>

#include <link.h>

using namespace pagelark;

class StartupTest : public QObject
{
    Q_OBJECT

private:
    static void makeOptionalFile(const pltest::TestProgramFolder &home, const QString &relative,
                                 const QString &password)
    {
        QDir().mkpath(QFileInfo(home.file(relative)).absolutePath());
        pl::Database::create(home.file(relative), password)
            ->executeScript(QStringLiteral("CREATE TABLE wa (T1 TEXT);"));
    }

    // The file names of the shared libraries loaded into this process.
    static QStringList loadedLibraries()
    {
        QStringList names;
        dl_iterate_phdr(
            [](dl_phdr_info *info, size_t, void *data) {
                static_cast<QStringList *>(data)->append(QString::fromLocal8Bit(info->dlpi_name));
                return 0;
            },
            &names);
        return names;
    }

private slots:
    void init()
    {
        resetProgramState();
        pl::WindowRegistry::instance().reset();
        registerProgramWindows();
    }

    void startsWithOptionalFilesAbsent()
    {
        pltest::TestProgramFolder home;
        home.remove(QStringLiteral("wa/WaDB.mdb"));
        auto *prompts = pltest::ScriptedPrompts::install();
        pl::setShortDateFormat(QStringLiteral("M/d/yyyy"));
        QVERIFY(Main());
        QVERIFY(prompts->shown.empty());
        QVERIFY(program().RegistryDb);
        QVERIFY(program().PackageDb);
        QVERIFY(program().LabelDb);
        QVERIFY(!program().SmsDb);
        QVERIFY(!program().MessageDb);
        QVERIFY(!program().CompanyDb);
        // The program's own short-date format is in force after any start.
        QCOMPARE(pl::shortDate(QDate(2024, 1, 5)), QStringLiteral("05-Jan-24"));
        // The splash is the one window shown, as a top-level window.
        auto *splash = pl::WindowRegistry::instance().loaded<frmSplash>();
        QVERIFY(splash && splash->isVisible() && splash->isWindow());
        QCOMPARE(pl::WindowRegistry::instance().loadOrder(), QStringList({"frmSplash"}));
        QCOMPARE(program().ProgramVersion, QStringLiteral("070526"));
        QVERIFY(!static_cast<frmSplash *>(splash)->picture().isNull());
    }

    void opensOptionalFilesWhenPresent()
    {
        pltest::TestProgramFolder home;
        pltest::ScriptedPrompts::install();
        makeOptionalFile(home, QStringLiteral("SMS.mdb"), QStringLiteral("quorvantel"));
        // The message file ships with the program folder.
        QVERIFY(Main());
        QVERIFY(program().SmsDb);
        QVERIFY(program().MessageDb);
        QVERIFY(program().MessageDb->tableExists(QStringLiteral("wa")));
    }

    void aFailedStartShowsTheEngineErrorAndOpensNoWindow_data()
    {
        QTest::addColumn<QString>("missing");    // a file to remove
        QTest::addColumn<QString>("foreignSms"); // a present SMS.mdb with another password
        QTest::addColumn<QString>("expectedInText");
        QTest::addColumn<QString>("emptied"); // a file cut to 0 bytes
        QTest::addColumn<bool>("emptyPassword");
        QTest::newRow("registry file missing") << "Companies12.mdb"
                                               << ""
                                               << "Companies12.mdb"
                                               << "" << false;
        QTest::newRow("package missing") << "Package.mdb"
                                         << ""
                                         << "Package.mdb"
                                         << "" << false;
        QTest::newRow("label file missing") << "BarDb/dbCake.mdb"
                                            << ""
                                            << "dbCake.mdb"
                                            << "" << false;
        QTest::newRow("SMS file with another password") << ""
                                                        << "other"
                                                        << "not a database"
                                                        << "" << false;
        QTest::newRow("registry file of 0 bytes") << ""
                                                  << ""
                                                  << "Companies12.mdb' is empty"
                                                  << "Companies12.mdb" << false;
        QTest::newRow("empty data password setting") << ""
                                                     << ""
                                                     << "data password setting"
                                                     << "" << true;
    }
    void aFailedStartShowsTheEngineErrorAndOpensNoWindow()
    {
        QFETCH(QString, missing);
        QFETCH(QString, foreignSms);
        QFETCH(QString, expectedInText);
        QFETCH(QString, emptied);
        QFETCH(bool, emptyPassword);
        pltest::TestProgramFolder home;
        auto *prompts = pltest::ScriptedPrompts::install();
        if (!missing.isEmpty())
            home.remove(missing);
        if (!emptied.isEmpty())
            QVERIFY(QFile::resize(home.file(emptied), 0));
        if (emptyPassword)
            pl::Settings::setValue(QStringLiteral("data/password"), QString());
        if (!foreignSms.isEmpty())
            makeOptionalFile(home, QStringLiteral("SMS.mdb"), foreignSms);

        QVERIFY(!Main());
        QCOMPARE(int(prompts->shown.size()), 1);
        const pl::Message &shown = prompts->lastMessage();
        QVERIFY2(shown.text.startsWith(QLatin1String("Run-time error '")), qPrintable(shown.text));
        QVERIFY2(shown.text.contains(expectedInText), qPrintable(shown.text));
        QCOMPARE(shown.icon, pl::MessageIcon::Critical);
        QVERIFY(pl::WindowRegistry::instance().loadOrder().isEmpty());
        // Files opened before the failure are released with it.
        QVERIFY(!program().RegistryDb && !program().PackageDb && !program().LabelDb && !program().SmsDb);
    }

    void aWrongDataPasswordStopsAtTheFirstFile()
    {
        pltest::TestProgramFolder home;
        auto *prompts = pltest::ScriptedPrompts::install();
        pl::Settings::setValue(QStringLiteral("data/password"), QStringLiteral("not-the-password"));
        QVERIFY(!Main());
        QVERIFY(prompts->lastMessage().text.contains(QLatin1String("'26'")));
        pl::Settings::setValue(QStringLiteral("data/password"), QStringLiteral("quorvantel"));
    }

    // main() starts opening the splash's file before the application object exists; Main() takes it over as it
    // is: the file opened then, or the failure met then (here a password the settings held at that moment).
    void theSplashFileOpenedAheadIsTakenOver()
    {
        pltest::TestProgramFolder home;
        auto *prompts = pltest::ScriptedPrompts::install();
        startOpeningSplashDataFile();
        QVERIFY(Main());
        QVERIFY(prompts->shown.empty());
        QCOMPARE(program().PackageDb->path(), QFileInfo(home.file(QStringLiteral("Package.mdb"))).absoluteFilePath());
        QVERIFY(program().RegistryDb && program().LabelDb);
        QVERIFY(!static_cast<frmSplash *>(pl::WindowRegistry::instance().loaded<frmSplash>())->picture().isNull());

        init();
        pl::Settings::setValue(QStringLiteral("data/password"), QStringLiteral("not-the-password"));
        startOpeningSplashDataFile();
        pl::Settings::setValue(QStringLiteral("data/password"), QStringLiteral("quorvantel"));
        QVERIFY(!Main());
        QVERIFY2(prompts->lastMessage().text.contains(QLatin1String("'26'")), qPrintable(prompts->lastMessage().text));
        QVERIFY(pl::WindowRegistry::instance().loadOrder().isEmpty());
        QVERIFY(!program().RegistryDb && !program().PackageDb);
        // Taken over once: the next start opens the file itself.
        QVERIFY(Main());
    }

    // The thread that opens the splash's file ahead reads and decodes its picture too: the splash shows what it
    // reads itself without that thread, a picture or its plain look.
    void theSplashPictureReadAheadIsTheStoredOne_data()
    {
        QTest::addColumn<QString>("change"); // run on Package.mdb first
        QTest::addColumn<bool>("plain");
        QTest::newRow("the shipped picture") << "" << false;
        QTest::newRow("no picture stored") << "UPDATE Develop SET SplashPicture = NULL" << true;
        QTest::newRow("no product row") << "DELETE FROM Develop" << true;
        QTest::newRow("no Develop table") << "DROP TABLE Develop" << true;
    }

    void theSplashPictureReadAheadIsTheStoredOne()
    {
        QFETCH(QString, change);
        QFETCH(bool, plain);
        pltest::TestProgramFolder home;
        pltest::ScriptedPrompts::install();
        if (!change.isEmpty())
            pl::Database::open(home.file(QStringLiteral("Package.mdb")), pl::Settings::dataPassword())->execute(change);
        const auto shownPicture = [] {
            return static_cast<frmSplash *>(pl::WindowRegistry::instance().loaded<frmSplash>())->picture().toImage();
        };
        startOpeningSplashDataFile();
        QVERIFY(Main());
        const QImage ahead = shownPicture();
        init();
        QVERIFY(Main());
        QCOMPARE(ahead.isNull(), plain);
        QCOMPARE(ahead, shownPicture());
    }

    // Mail and HTTP, the backup's archives and password hashes wait for their first use: the start up to the
    // splash loads none of their libraries (and what they pull in).
    void theStartLoadsNoLibraryKeptForLater()
    {
        pltest::TestProgramFolder home;
        pltest::ScriptedPrompts::install();
        QVERIFY(Main());
        const QString loaded = loadedLibraries().join(QLatin1Char(' '));
        QVERIFY2(loaded.contains(QLatin1String("libQt6Widgets.so")), qPrintable(loaded));
        for (const char *later : {"libcurl.so", "libarchive.so", "libsodium.so"})
            QVERIFY2(!loaded.contains(QLatin1String(later)), later);
    }

    void theShippedFilesHoldWhatTheProgramReads()
    {
        pltest::TestProgramFolder home;
        pltest::ScriptedPrompts::install();
        QVERIFY(Main());
        QCOMPARE(program().RegistryDb->scalar(QStringLiteral("SELECT Defaultpath FROM Path")).toString(),
                 QStringLiteral("Data"));
        for (const char *table : {"Company", "Path", "Printing"})
            QVERIFY(program().RegistryDb->tableExists(QString::fromLatin1(table)));
        QVERIFY(program().LabelDb->tableExists(QStringLiteral("Cake")));
        auto company = pl::Database::open(home.file(QStringLiteral("DB/Quillon12_Backup.mdb")),
                                          QStringLiteral("quorvantel"));
        for (const char *table : {"Book", "Card", "Group1", "Voucher", "Users", "Position", "UserProfile", "Login",
                                  "Company", "FinancialYear", "Account", "Options", "DbInfo"})
            QVERIFY2(company->tableExists(QString::fromLatin1(table)), table);
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

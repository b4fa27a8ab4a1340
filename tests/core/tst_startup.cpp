#include "app/Windows.h"
#include "core/rules/session/DevelopRow.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/shell/KeptSplashPicture.h"
#include "core/windows/shell/Startup.h"
#include "core/windows/shell/frmSplash.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/PictureBytes.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/LoadedLibraries.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/ScratchDisk.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProgramFolder.h"

#include <QtTest>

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

    static frmSplash *shownSplash()
    {
        return static_cast<frmSplash *>(pl::WindowRegistry::instance().loaded<frmSplash>());
    }

    static QImage samplePicture(QColor colour, bool translucent = false)
    {
        QImage image(37, 23, translucent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(colour);
        image.setPixelColor(5, 7, Qt::black);
        return image;
    }

    static QByteArray pngOf(const QImage &image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // A start as main() makes it: the splash's file opened ahead, then Main().
    static bool startAsTheProgram()
    {
        startOpeningSplashDataFile();
        return Main();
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

    // The engine alone says "disk I/O error" or "unable to open database file": the start names the folder,
    // what is wrong with it and what to do.
    void aFolderThatCannotBeWrittenIsNamed_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full disk") << true
                                   << "Disk full: no room left in %1\n\nThe data file Package.mdb cannot be "
                                      "opened there. Free some space on that disk";
        QTest::newRow("read-only folder")
            << false << "The folder %1 cannot be written to (it is read-only)\n\nThe data file Package.mdb";
    }
    void aFolderThatCannotBeWrittenIsNamed()
    {
        QFETCH(bool, full);
        QFETCH(QString, expected);
        pltest::TestProgramFolder home;
        pltest::ScratchDisk disk(QStringLiteral("16m"));
        PLTEST_NEED_SCRATCH_DISK(disk);
        for (const QString &file :
             {QStringLiteral("Companies12.mdb"), QStringLiteral("Package.mdb"), QStringLiteral("BarDb/dbCake.mdb")}) {
            QDir().mkpath(QFileInfo(disk.filePath(file)).absolutePath());
            QVERIFY(QFile::copy(home.file(file), disk.filePath(file)));
        }
        if (full)
            disk.fill();
        else
            QVERIFY(disk.makeReadOnly());
        qputenv("PAGELARK_HOME", disk.path().toUtf8());
        const auto backHome = qScopeGuard([&home] { qputenv("PAGELARK_HOME", home.path().toUtf8()); });
        auto *prompts = pltest::ScriptedPrompts::install();
        QVERIFY(!Main());
        QCOMPARE(int(prompts->shown.size()), 1);
        const QString text = prompts->lastMessage().text;
        QVERIFY2(text.startsWith(QLatin1String("Run-time error '")), qPrintable(text));
        QVERIFY2(text.contains(expected.arg(disk.path())), qPrintable(text));
        QVERIFY(!program().RegistryDb && !program().PackageDb);
    }

    // A log an earlier run on read-only files left read-only beside a data file that is writable again: the engine
    // says only "unable to open database file" (or opens the file and refuses every save), so the start names
    // the file and what to do with it.
    void aReadOnlyLogLeftBesideADataFileIsNamed_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("advice");
        QTest::newRow("index of the log") << "Package.mdb-shm"
                                          << "Make it writable, or delete it while no program has Package.mdb open";
        QTest::newRow("log") << "Package.mdb-wal"
                             << "may hold saves that are not in the data file yet: do not delete it. Make it "
                                "writable";
    }
    void aReadOnlyLogLeftBesideADataFileIsNamed()
    {
        QFETCH(QString, log);
        QFETCH(QString, advice);
        pltest::TestProgramFolder home;
        {
            QFile left(home.file(log));
            QVERIFY(left.open(QIODevice::WriteOnly));
            // The index is as long as the engine makes it; the log is empty once written back.
            if (log.endsWith(QLatin1String("-shm")))
                left.write(QByteArray(32768, '\0'));
        }
        pltest::ReadOnlyFile readOnly(home.file(log));
        PLTEST_NEED_READ_ONLY_FILE(readOnly);
        auto *prompts = pltest::ScriptedPrompts::install();
        QVERIFY(!Main());
        QCOMPARE(int(prompts->shown.size()), 1);
        const QString text = prompts->lastMessage().text;
        QVERIFY2(text.startsWith(QLatin1String("Run-time error '14'")), qPrintable(text));
        QVERIFY2(
            text.contains(QStringLiteral("The file %1 cannot be written to (it is read-only)\n\n").arg(home.file(log))),
            qPrintable(text));
        QVERIFY2(text.contains(advice + QLatin1String(", then start the program again.")), qPrintable(text));
        QVERIFY(!program().RegistryDb && !program().PackageDb);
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

    // The picture kept between starts is read back as it was written, and anything but a whole file of the
    // program's own is no picture at all.
    void aKeptPictureIsReadOnlyWhenWhole_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("whole") << "";
        QTest::newRow("cut short") << "truncate";
        QTest::newRow("longer than its size") << "append";
        QTest::newRow("another file") << "magic";
        QTest::newRow("absurd size") << "size";
        QTest::newRow("unknown pixel format") << "format";
        QTest::newRow("empty") << "empty";
        QTest::newRow("absent") << "remove";
    }

    void aKeptPictureIsReadOnlyWhenWhole()
    {
        QFETCH(QString, damage);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("kept"));
        const KeptSplashPicture keeper(path);
        const QImage picture = samplePicture(Qt::darkCyan, true);
        const QByteArray source = pngOf(picture);
        keeper.keep(picture, source);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        constexpr int sizeAt = 8 + 20; // after the magic and the source's digest
        if (damage == "truncate")
            bytes.chop(1);
        else if (damage == "append")
            bytes.append('\0');
        else if (damage == "magic")
            bytes[0] = 'X';
        else if (damage == "size")
            qToUnaligned<qint32>(1 << 20, bytes.data() + sizeAt);
        else if (damage == "format")
            qToUnaligned<qint32>(QImage::Format_Mono, bytes.data() + sizeAt + 8);
        else if (damage == "empty")
            bytes.clear();
        file.resize(0);
        file.write(bytes);
        file.close();
        if (damage == "remove")
            keeper.forget();

        const std::optional<KeptPicture> kept = keeper.read();
        QCOMPARE(kept.has_value(), damage.isEmpty());
        if (kept) {
            QCOMPARE(kept->image.convertToFormat(QImage::Format_ARGB32), picture);
            QVERIFY(KeptSplashPicture::isFrom(*kept, source));
            QVERIFY(!KeptSplashPicture::isFrom(*kept, pngOf(samplePicture(Qt::darkRed))));
        }
    }

    // After one start the picture is kept, and the next start paints the splash with it before Package.mdb,
    // whose key costs the most of the start, is open.
    void withAKeptPictureTheSplashShowsBeforeItsFileOpens()
    {
        pltest::TestProgramFolder home;
        auto *prompts = pltest::ScriptedPrompts::install();
        QVERIFY(startAsTheProgram());
        const QImage stored = shownSplash()->picture().toImage();
        QVERIFY(!stored.isNull());
        QVERIFY(KeptSplashPicture::inProgramFolder().read());

        init();
        struct FirstPaint : QObject
        {
            std::optional<bool> fileOpen;
            std::optional<QImage> picture;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Paint && !fileOpen && qobject_cast<frmSplash *>(watched)) {
                    fileOpen = program().PackageDb != nullptr;
                    picture = static_cast<frmSplash *>(watched)->picture().toImage();
                }
                return false;
            }
        } firstPaint;
        qApp->installEventFilter(&firstPaint);
        const bool started = startAsTheProgram();
        qApp->removeEventFilter(&firstPaint);
        QVERIFY(started);
        QVERIFY(prompts->shown.empty());
        QCOMPARE(firstPaint.fileOpen, std::optional<bool>(false));
        QCOMPARE(firstPaint.picture, std::optional<QImage>(stored));
        QVERIFY(program().PackageDb && program().RegistryDb && program().LabelDb);
        QCOMPARE(shownSplash()->picture().toImage(), stored);
        // Once the file is open the splash is whole: its release-notice panel is made.
        QVERIFY(shownSplash()->lblCurrentVersion);
    }

    // Package.mdb's picture decides: the splash ends with it, and the next start is shown what it holds now.
    void theStoredPictureDecidesOverTheKeptOne_data()
    {
        QTest::addColumn<QString>("change"); // run on Package.mdb between the two starts
        QTest::addColumn<bool>("plain");
        QTest::newRow("another picture") << "UPDATE Develop SET SplashPicture = ?" << false;
        QTest::newRow("no picture stored") << "UPDATE Develop SET SplashPicture = NULL" << true;
        QTest::newRow("no picture but bytes") << "UPDATE Develop SET SplashPicture = X'00010203'" << true;
        QTest::newRow("no Develop table") << "DROP TABLE Develop" << true;
    }

    void theStoredPictureDecidesOverTheKeptOne()
    {
        QFETCH(QString, change);
        QFETCH(bool, plain);
        pltest::TestProgramFolder home;
        pltest::ScriptedPrompts::install();
        QVERIFY(startAsTheProgram());
        const QImage before = shownSplash()->picture().toImage();
        const QImage replacement = samplePicture(Qt::darkYellow);
        const QVariantList params = change.contains(QLatin1Char('?')) ? QVariantList{pngOf(replacement)}
                                                                      : QVariantList{};
        pl::Database::open(home.file(QStringLiteral("Package.mdb")), pl::Settings::dataPassword())
            ->execute(change, params);

        init();
        QVERIFY(startAsTheProgram());
        const QImage shown = shownSplash()->picture().toImage();
        QCOMPARE(shown.isNull(), plain);
        if (!plain)
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32), replacement);
        const std::optional<KeptPicture> kept = KeptSplashPicture::inProgramFolder().read();
        QCOMPARE(kept.has_value(), !plain);
        if (kept)
            QCOMPARE(kept->image.convertToFormat(QImage::Format_RGB32), replacement);

        // And the start after that shows it from the first paint.
        init();
        QVERIFY(startAsTheProgram());
        QCOMPARE(shownSplash()->picture().toImage().isNull(), plain);
        QVERIFY(shownSplash()->picture().toImage() != before);
    }

    // A kept picture does not hide a Package.mdb that cannot be opened: the splash goes and the failure shows.
    void aFileThatFailsBehindAKeptPictureStopsTheStart()
    {
        pltest::TestProgramFolder home;
        auto *prompts = pltest::ScriptedPrompts::install();
        QVERIFY(startAsTheProgram());
        init();
        pl::Settings::setValue(QStringLiteral("data/password"), QStringLiteral("not-the-password"));
        const bool started = startAsTheProgram();
        pl::Settings::setValue(QStringLiteral("data/password"), QStringLiteral("quorvantel"));
        QVERIFY(!started);
        QVERIFY2(prompts->lastMessage().text.contains(QLatin1String("'26'")), qPrintable(prompts->lastMessage().text));
        QTRY_VERIFY(!pl::WindowRegistry::instance().loaded<frmSplash>());
        QVERIFY(!program().PackageDb && !program().RegistryDb);
    }

    // Mail and HTTP, the backup's archives, password hashes, the spreadsheet writer, the printer and the zip
    // reader wait for their first use: the start up to the splash loads none of their libraries (and what they
    // pull in).
    void theStartLoadsNoLibraryKeptForLater()
    {
        pltest::TestProgramFolder home;
        pltest::ScriptedPrompts::install();
        QVERIFY(Main());
        const QString loaded = pltest::loadedLibraries().join(QLatin1Char(' '));
        QVERIFY2(loaded.contains(QLatin1String("libQt6Widgets.so")), qPrintable(loaded));
        for (const char *later : {"libcurl.so", "libarchive.so", "libsodium.so", "libxlsxwriter.so",
                                  "libQt6PrintSupport.so", "libquazip1-qt6.so", "libQt6Core5Compat.so", "libbz2.so"})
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
        // The splash picture is kept beside Package.mdb as a start keeps it, so the first start shows it first.
        const std::optional<DevelopRow> develop = DevelopRow::read(*program().PackageDb);
        QVERIFY(develop && !develop->splashPicture.isEmpty());
        const std::optional<KeptPicture> kept = KeptSplashPicture::inProgramFolder().read();
        QVERIFY(kept && KeptSplashPicture::isFrom(*kept, develop->splashPicture));
        QCOMPARE(kept->image.convertToFormat(QImage::Format_RGB32),
                 pl::imageFromBytes(develop->splashPicture).convertToFormat(QImage::Format_RGB32));
        auto company = pl::Database::open(home.file(QStringLiteral("DB/Quillon12_Backup.mdb")),
                                          QStringLiteral("quorvantel"));
        for (const char *table : {"Book", "Card", "Group1", "Voucher", "Users", "Position", "UserProfile", "Login",
                                  "Company", "FinancialYear", "Account", "Options", "DbInfo"})
            QVERIFY2(company->tableExists(QString::fromLatin1(table)), table);
    }
};

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"

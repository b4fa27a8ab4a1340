/*
 * Exercises company backups with Qt Test, from CompanyBackup's file names, archive making, copying
 * and single-entry reading up to the frmAutoBackup window and the main window's close rule that
 * drive them. Each case gets a fresh ProgramSession in init and loses it in cleanup, so folders,
 * scripted prompts and open databases never carry over between cases. Most cases open a template
 * company holding one Book row and back it up at a fixed moment, so the archive name is known in
 * advance. They then check the files on disk, the archive's single entry and the OD1 column of the
 * registry's Path table, which a successful backup sets to that moment.
 */
#include "administration/rules/CompanyBackup.h"
#include "administration/windows/frmAutoBackup.h"
#include "app/Windows.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/Startup.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/Settings.h"
#include "platform/widgets/WindowRegistry.h"
#include "ribbon/KiteRibbon.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/ScratchDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagelark;

// Each private slot is a Qt Test case; init and cleanup run around every one of them.
class BackupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;
    // m_home and m_prompts point into m_session, so they are valid only between init and cleanup.
    pltest::TestProgramFolder *m_home = nullptr;
    pltest::ScriptedPrompts *m_prompts = nullptr;

    // A company folder with its data file, opened as the program opens it.
    void openCompany(const QString &name)
    {
        // The inserted Book row gives later cases a known value to look for in a restored copy.
        m_session->openTemplateCompany(name);
        program().CompanyDb->execute(
            QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title) VALUES (1, 'A-1', 'Gitanjali')"));
    }

    // Called after a window closes, before checking that it is no longer loaded.
    static void flushDeletes() { pltest::ProgramSession::flushDeletes(); }

private slots:
    void init()
    {
        // registerProgramWindows is what lets the window cases get frmAutoBackup and the main
        // window from WindowRegistry.
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        m_home = &m_session->home();
        m_prompts = &m_session->prompts();
    }

    // Resetting the session ends it, so the next case starts from a new folder and new prompts.
    void cleanup() { m_session.reset(); }

    // The base name is the company name with blanks and slashes made underscores, then the day of
    // the month padded to two digits, then hour and minute as four digits; all rows use 5 March,
    // so "A B/C" at 14:07 gives A_B_C_05_1407.
    void namesAreSafeAndZeroPadded_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("base");
        QTest::newRow("blanks and slash") << "A B/C" << QTime(14, 7) << "A_B_C_05_1407";
        QTest::newRow("blank and slash in a longer name")
            << "City Central/Library" << QTime(14, 30) << "City_Central_Library_05_1430";
        // Without zero padding, 1:10 and 11:00 would both give 110; padded they are 0110 and 1100.
        QTest::newRow("1:10 and 11:00 differ (a)") << "Lib" << QTime(1, 10) << "Lib_05_0110";
        QTest::newRow("1:10 and 11:00 differ (b)") << "Lib" << QTime(11, 0) << "Lib_05_1100";
        // An empty company name leaves the base starting with the underscore before the day.
        QTest::newRow("empty name") << "" << QTime(9, 5) << "_05_0905";
        // The leading dot and both slashes become underscores, so the name cannot reach outside
        // its folder.
        QTest::newRow("a path in the name stays a name") << "../../etc" << QTime(0, 7) << "_._.._etc_05_0007";
        // Letters outside the Latin script are kept as typed.
        QTest::newRow("other script kept") << "पुस्तकालय" << QTime(10, 1) << "पुस्तकालय_05_1001";
    }
    void namesAreSafeAndZeroPadded()
    {
        QFETCH(QString, company);
        QFETCH(QTime, time);
        QFETCH(QString, base);
        // The root is never created; only the paths built under it are checked.
        const CompanyBackup backup(QStringLiteral("/root-folder"));
        const BackupNames names = backup.names(company, QDateTime(QDate(2024, 3, 5), time));
        QCOMPARE(names.base, base);
        // The temporary copy goes into Temp with .mdb and the archive into AutoBKP with .zip, both
        // under the root given to the constructor.
        QCOMPARE(names.temporaryCopy, QStringLiteral("/root-folder/Temp/") + base + QStringLiteral(".mdb"));
        QCOMPARE(names.archive, QStringLiteral("/root-folder/AutoBKP/") + base + QStringLiteral(".zip"));
    }

    void theArchiveHoldsAReadableCopyOfTheCompany()
    {
        openCompany(QStringLiteral("City Central/Library"));
        // The seconds are not part of the name: 14:30:12 on 3 March gives _03_1430.
        const QDateTime moment(QDate(2024, 3, 3), QTime(14, 30, 12));
        const CompanyBackup backup(m_home->path());
        QString archive;
        // Catching RuntimeError turns a failed backup into a failed check that shows its message.
        try {
            archive = backup.makeArchive(CompanyFile(*program().CompanyDb), RegistryFile(*program().RegistryDb),
                                         program().CurrentCompanyName, moment);
        } catch (const pl::RuntimeError &error) {
            QFAIL(qPrintable(error.messageText()));
        }
        QCOMPARE(archive, m_home->file(QStringLiteral("AutoBKP/City_Central_Library_03_1430.zip")));
        // The temporary copy is gone; the archive lists the one data file.
        QVERIFY(QDir(m_home->file(QStringLiteral("Temp"))).isEmpty());
        QString entry;
        // readSingleEntry returns the bytes of the archive's entry and puts the entry's name into
        // entry.
        const QByteArray data = CompanyBackup::readSingleEntry(archive, &entry);
        QCOMPARE(entry, QStringLiteral("City_Central_Library_03_1430.mdb"));
        QTemporaryDir out;
        QFile extracted(out.filePath(entry));
        QVERIFY(extracted.open(QIODevice::WriteOnly));
        extracted.write(data);
        extracted.close();
        // The extracted bytes are opened as a database and queried, proving the archive holds
        // working data, not only a file.
        auto copy = pl::Database::open(extracted.fileName(), QStringLiteral("quorvantel"));
        QCOMPARE(copy->scalar(QStringLiteral("SELECT title FROM Book WHERE AccessionNo = 'A-1'")).toString(),
                 QStringLiteral("Gitanjali"));
        // The registry's OD1 gets the full moment, seconds included.
        QCOMPARE(program().RegistryDb->scalar(QStringLiteral("SELECT OD1 FROM Path")).toString(),
                 QStringLiteral("2024-03-03 14:30:12"));

        // A second backup in the same minute replaces the archive.
        program().CompanyDb->execute(QStringLiteral("UPDATE Book SET title = 'Gora'"));
        // 20 seconds later is 14:30:32, still the same minute, so the name is the same and the
        // archive is replaced rather than added.
        backup.makeArchive(CompanyFile(*program().CompanyDb), RegistryFile(*program().RegistryDb),
                           program().CurrentCompanyName, moment.addSecs(20));
        QCOMPARE(QDir(m_home->file(QStringLiteral("AutoBKP"))).entryList(QDir::Files).size(), 1);
    }

    void aRestoredBackupHoldsTheLastSavedVoucher()
    {
        openCompany(QStringLiteral("Lib"));
        // Both the voucher save and the backup work on this same connection.
        pl::Database &company = *program().CompanyDb;
        // The write-back held meanwhile, so that the backup surely finds the voucher in the log alone.
        const struct HeldWriteBack
        {
            // An hour's idle delay keeps the write-ahead log from being written back into the file
            // during the case; the destructor restores IdleMs even when a check returns early.
            HeldWriteBack() { pl::idleWriteBack::setIdleDelay(3600 * 1000); }
            ~HeldWriteBack() { pl::idleWriteBack::setIdleDelay(pl::idleWriteBack::IdleMs); }
        } held;
        {
            // The voucher is committed in a transaction, so it is saved but, with the write-back
            // held, still only in the log.
            pl::Transaction save(company);
            company.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, Date, SrNo, CardID, "
                                           "AccessionNo, BookID, title) VALUES (7, 'Issue', '2024-03-03', 7, 1, "
                                           "'A-1', 1, 'Gitanjali')"));
            save.commit();
        }
        // The saved voucher is still only in the open file's write-ahead log.
        QVERIFY(QFileInfo(company.path() + QStringLiteral("-wal")).size() > 0);
        // The backup must still contain the voucher although it is only in the log.
        const CompanyBackup backup(m_home->path());
        const QString archive = backup.makeArchive(CompanyFile(company), RegistryFile(*program().RegistryDb),
                                                   program().CurrentCompanyName,
                                                   QDateTime(QDate(2024, 3, 3), QTime(18, 5)));
        QTemporaryDir target;
        // copyArchive puts a copy of the archive into the target folder and returns its path; the
        // restore reads from that copy.
        const QString copied = CompanyBackup::copyArchive(archive, target.path());
        QString entry;
        const QByteArray data = CompanyBackup::readSingleEntry(copied, &entry);
        QFile restored(target.filePath(entry));
        QVERIFY(restored.open(QIODevice::WriteOnly));
        restored.write(data);
        restored.close();
        // The restored file is whole by itself, with no log beside it.
        QVERIFY(!QFile::exists(restored.fileName() + QStringLiteral("-wal")));
        // Opening the restored file without a -wal beside it shows the voucher was folded into the
        // copied file itself.
        auto copy = pl::Database::open(restored.fileName(), pl::Settings::dataPassword());
        QCOMPARE(copy->scalar(QStringLiteral("SELECT title FROM Voucher WHERE VoucherID = 7")).toString(),
                 QStringLiteral("Gitanjali"));
    }

    // One hundred copies of U+092A take 300 bytes in UTF-8, more than the 255 bytes a file name
    // can have, so the archive name must be shortened.
    void aLongNameBacksUpPrivately()
    {
        // The longest name the creation window takes, in a script of three bytes a letter.
        const QString name = QString(100, QChar(0x092A));
        openCompany(name);
        const CompanyBackup backup(m_home->path());
        const QDateTime moment(QDate(2024, 3, 3), QTime(9, 15));
        const QString archive = backup.makeArchive(CompanyFile(*program().CompanyDb),
                                                   RegistryFile(*program().RegistryDb), program().CurrentCompanyName,
                                                   moment);
        // The archive's file name must come to at most 250 bytes.
        QVERIFY(QFileInfo(archive).fileName().toUtf8().size() <= 255 - 5);
        // The first 60 letters, 180 bytes, of the name are still at the start.
        QVERIFY(QFileInfo(archive).fileName().startsWith(QString(60, QChar(0x092A))));
        // Masking with 0x7077 keeps the owner, group and other bits of QFile permissions; only
        // owner read and write may remain, so group and others get no access.
        const auto privateMode = QFile::ReadOwner | QFile::WriteOwner;
        QCOMPARE(QFileInfo(archive).permissions() & 0x7077, privateMode);
        QTemporaryDir target;
        const QString copy = CompanyBackup::copyArchive(archive, target.path());
        // The copy made by copyArchive is just as private.
        QCOMPARE(QFileInfo(copy).permissions() & 0x7077, privateMode);
        // Both files hold the same entry bytes.
        QCOMPARE(CompanyBackup::readSingleEntry(copy), CompanyBackup::readSingleEntry(archive));
    }

    // The case stands in for a backup killed part way, with leftovers from a day earlier.
    void leftoversOfAnInterruptedBackupAreRemoved()
    {
        openCompany(QStringLiteral("Lib"));
        const CompanyBackup backup(m_home->path());
        const QDateTime moment(QDate(2024, 3, 3), QTime(9, 15));
        // earlier names a backup of the same company one day before moment.
        const BackupNames earlier = backup.names(QStringLiteral("Lib"), moment.addDays(-1));
        QVERIFY(QDir().mkpath(m_home->file(QStringLiteral("Temp")))
                && QDir().mkpath(m_home->file(QStringLiteral("AutoBKP"))));
        // What a kill leaves: a copy, its journal and a partial archive; and an archive of the same name.
        const BackupNames now = backup.names(QStringLiteral("Lib"), moment);
        // Four leftovers: the earlier temporary copy, its -journal, a partial .part archive, and a
        // file already at the exact archive path of the new backup.
        for (const QString &path : {earlier.temporaryCopy, earlier.temporaryCopy + QStringLiteral("-journal"),
                                    earlier.archive + QStringLiteral(".part"), now.archive}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("left over");
        }
        // notes.txt is not a backup file and must survive the clean-up.
        const QString keep = m_home->file(QStringLiteral("AutoBKP/notes.txt"));
        QFile notes(keep);
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        backup.makeArchive(CompanyFile(*program().CompanyDb), RegistryFile(*program().RegistryDb),
                           QStringLiteral("Lib"), moment);
        // Temp ends empty, so both the copy and its journal are removed.
        QVERIFY(QDir(m_home->file(QStringLiteral("Temp"))).isEmpty());
        QCOMPARE(QDir(m_home->file(QStringLiteral("AutoBKP"))).entryList(QDir::Files),
                 QStringList({QFileInfo(now.archive).fileName(), QStringLiteral("notes.txt")}));
        // A non-empty entry shows that the file at the new archive's path is now a real archive,
        // not the leftover text.
        QVERIFY(!CompanyBackup::readSingleEntry(now.archive).isEmpty());
    }

    void aFailedArchiveRecordsNothing()
    {
        openCompany(QStringLiteral("Lib"));
        // AutoBKP cannot be made: a file stands in its way.
        QFile blocker(m_home->file(QStringLiteral("AutoBKP")));
        // A plain file named AutoBKP stops the backup from making its folder.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const CompanyBackup backup(m_home->path());
        // The failure must come out of makeArchive as a RuntimeError.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError,
                                 backup.makeArchive(CompanyFile(*program().CompanyDb),
                                                    RegistryFile(*program().RegistryDb), QStringLiteral("Lib"),
                                                    QDateTime::currentDateTime()));
        // OD1 stays NULL: the backup moment is recorded only after the archive is made.
        QVERIFY(program().RegistryDb->scalar(QStringLiteral("SELECT OD1 FROM Path")).isNull());
    }

    // A full disk is said as what it is, with the folder, not as a backup that would be running.
    void aScratchDiskSaysSo()
    {
        pltest::ScratchDisk root;
        // The case needs a scratch disk; this macro decides whether it can run.
        PLTEST_NEED_SCRATCH_DISK(root);
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("AutoBKP")));
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("Temp")));
        // The scratch disk is filled before the backup, so writing the archive into AutoBKP runs
        // out of room.
        root.fill();

        openCompany(QStringLiteral("Lib"));
        // The backup/root setting makes the window back up under the full disk instead of the
        // program folder.
        pl::Settings::setValue(QStringLiteral("backup/root"), root.path());
        auto *window = pl::WindowRegistry::instance().window<frmAutoBackup>();
        window->cmdBackup->click();
        // Exactly one prompt is shown, error 61 naming the AutoBKP folder on the full disk.
        QCOMPARE(m_prompts->shownTexts(), QStringList({QStringLiteral("Error 61\r Disk full: no room left in ")
                                                       + root.filePath(QStringLiteral("AutoBKP"))}));
        // As with any failed backup, no backup moment is recorded.
        QVERIFY(program().RegistryDb->scalar(QStringLiteral("SELECT OD1 FROM Path")).isNull());
    }

    void theWindowBacksUpAndCopiesTheArchive()
    {
        // The window is fetched from WindowRegistry after a company is open.
        openCompany(QStringLiteral("My Library"));
        auto *window = pl::WindowRegistry::instance().window<frmAutoBackup>();
        QVERIFY(window);
        // The box holds the whole default path.
        QCOMPARE(window->txtPath->text(), m_home->file(QStringLiteral("Backup/")));
        // A chosen folder with a long path gets its copy as well.
        QTemporaryDir temporary;
        const QString target = temporary.filePath(
            QStringLiteral("a folder whose path is longer than fifty characters"));
        // The target path is checked to be longer than 50 characters, so a long target folder is
        // really tried.
        QVERIFY(target.length() > 50);
        QVERIFY(QDir().mkpath(target));
        // The folder prompt opened by cmdPath takes the answers queued in folders.
        m_prompts->folders.push_back(target);
        window->cmdPath->click();
        QCOMPARE(window->txtPath->text(), target);
        window->cmdBackup->click();
        // A successful backup shows exactly this one message.
        QCOMPARE(m_prompts->shownTexts(), QStringList({"Backup Saved Sucessfully. . ."}));
        QCOMPARE(m_prompts->lastMessage().shownTitle(), QStringLiteral("Backup Saved"));
        // Only one archive of this company lands in the chosen folder.
        const QStringList copies = QDir(target).entryList({QStringLiteral("My_Library_*.zip")}, QDir::Files);
        QCOMPARE(copies.size(), 1);
    }

    void aMissingTargetFolderFailsAfterTheBackupIsRecorded()
    {
        openCompany(QStringLiteral("Lib"));
        auto *window = pl::WindowRegistry::instance().window<frmAutoBackup>();
        // Typing a path straight into the box bypasses the folder prompt.
        window->txtPath->setText(QStringLiteral("/no/such/folder"));
        window->cmdBackup->click();
        // Two prompts follow: the backup succeeds and is reported first, then copying to the
        // missing folder fails.
        QCOMPARE(m_prompts->shownTexts().size(), 2);
        QCOMPARE(m_prompts->shown[0].text, QStringLiteral("Backup Saved Sucessfully. . ."));
        // The copy failure is error 76, shown with an empty title and the information icon.
        QVERIFY(m_prompts->shown[1].text.startsWith(QLatin1String("Error 76\r ")));
        QCOMPARE(m_prompts->shown[1].shownTitle(), QString());
        QCOMPARE(m_prompts->shown[1].icon, pl::MessageIcon::Information);
        // OD1 is set, because the archive itself was made before the copy failed.
        QVERIFY(!program().RegistryDb->scalar(QStringLiteral("SELECT OD1 FROM Path")).isNull());
    }

    // Closing the main window first shows the backup window; what happens next depends on whether
    // another window was loaded after it.
    void closeEndsTheProgramOnlyWhenNothingWasOpenedAfter()
    {
        openCompany(QStringLiteral("Lib"));
        QPointer<MDIForm1> main = mainWindow();
        // The close is refused and the backup window is shown in its place.
        QVERIFY(!main->close()); // shows the backup window
        auto *window = pl::WindowRegistry::instance().loaded<frmAutoBackup>();
        QVERIFY(window && window->isVisible());

        // The frame's close button closes the backup window alone.
        QVERIFY(window->autoFillBackground());
        // Closing the frame around the backup window unloads only that window; the QPointer shows
        // the main window still exists.
        window->parentWidget()->close();
        flushDeletes();
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmAutoBackup>());
        QVERIFY(main);

        // A second close attempt shows the backup window again.
        QVERIFY(!main->close());
        window = pl::WindowRegistry::instance().loaded<frmAutoBackup>();
        // A title set here lets the later checks see that a refused close leaves the caption
        // untouched.
        main->setWindowTitle(QStringLiteral("Signed in"));

        // A window loaded after the backup window makes the close rule refuse: caption and ribbon stay.
        BuildRibbonMenu();
        // The ribbon is built and visible, so its staying visible can be checked.
        QVERIFY(main->KiteRibbon1()->isVisibleTo(main));
        auto &registry = pl::WindowRegistry::instance();
        // A plain widget registered and loaded after the backup window is the later window that
        // makes the close rule refuse.
        registry.registerWindow(QStringLiteral("frmLater"), [] { return new QWidget; });
        registry.window(QStringLiteral("frmLater"));
        // cmdClose with a later window loaded keeps the main window, its title and its ribbon.
        window->cmdClose->click();
        QVERIFY(main);
        QCOMPARE(main->windowTitle(), QStringLiteral("Signed in"));
        QVERIFY(main->KiteRibbon1()->isVisibleTo(main));
        // Escape in the path box takes the same refused path as cmdClose.
        QTest::keyClick(window->txtPath, Qt::Key_Escape);
        QVERIFY(main);
        QCOMPARE(main->windowTitle(), QStringLiteral("Signed in"));
        // Once the later window is unloaded, nothing was opened after the backup window.
        registry.unload(QStringLiteral("frmLater"));
        flushDeletes();

        // Now cmdClose ends the program: after the deferred deletions the QPointer is null.
        window->cmdClose->click();
        flushDeletes();
        QVERIFY(!main);
    }
};

// QTEST_MAIN makes a full application object, which the window cases need.
QTEST_MAIN(BackupTest)
#include "tst_backup.moc"

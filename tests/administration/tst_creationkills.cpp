// Company creation killed (SIGKILL) at random moments: the root always holds either no new company
// or a whole one, the list never shows a half-made one, and the next creation clears the leftovers.
#include "administration/rules/CompanyCreation.h"
#include "core/rules/company/CompanyFolders.h"
#include "core/rules/session/ProgramState.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/Settings.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagelark;

class CreationKillsTest : public QObject
{
    Q_OBJECT

    // Every company folder below the root must be whole: its file opens and holds the company and
    // its first user, and it is private to the user.
    static void checkWhole(const QString &root)
    {
        const QStringList names = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        for (const QString &name : names) {
            QVERIFY2(name.startsWith(QLatin1String("Data ")), qPrintable(name));
            const QString folder = QDir(root).filePath(name);
            // Beside the file only its write-ahead log and that log's index, which a kill of a process that
            // had the company open leaves; the next connection takes them up.
            QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            entries.removeAll(CompanyDataFileName + QStringLiteral("-wal"));
            entries.removeAll(CompanyDataFileName + QStringLiteral("-shm"));
            QCOMPARE(entries, QStringList{CompanyDataFileName});
            const QString file = companyDataFile(folder);
            QCOMPARE(QFileInfo(file).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
            const pl::DatabasePtr db = pl::Database::open(file, pl::Settings::dataPassword());
            QCOMPARE(db->scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(),
                     QStringLiteral("Killed Library"));
            QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Users WHERE UserName = 'ADMIN'")).toInt(), 1);
        }
        const FolderWalk walk = walkCompanyFolders(root);
        QCOMPARE(walk.folders.size(), names.size() + 1);
    }

    // A lock file as a process that has since died would have left it.
    static void writeDeadLock(const QString &path)
    {
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        QVERIFY(gone.waitForFinished());
        const QString model = path + QStringLiteral(".model");
        QByteArray content;
        {
            QLockFile own(model);
            QVERIFY(own.tryLock(0));
            QFile file(model);
            QVERIFY(file.open(QIODevice::ReadOnly));
            content = file.readAll();
        }
        content = QByteArray::number(deadPid) + content.mid(content.indexOf('\n'));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void theCleanUpTakesEveryLeftoverButALiveCreation()
    {
        QTemporaryDir root;
        QDir dir(root.path());
        // A folder without its lock, a lock without its folder, and the helper lock of a clean-up cut short.
        QVERIFY(dir.mkdir(UnfinishedCompanyPrefix + QStringLiteral("a")));
        writeDeadLock(dir.filePath(UnfinishedCompanyPrefix + QStringLiteral("b.lock")));
        writeDeadLock(dir.filePath(UnfinishedCompanyPrefix + QStringLiteral("c.lock.rmlock")));
        // A creation still running in another instance keeps its folder.
        QVERIFY(dir.mkdir(UnfinishedCompanyPrefix + QStringLiteral("d")));
        QLockFile live(dir.filePath(UnfinishedCompanyPrefix + QStringLiteral("d.lock")));
        QVERIFY(live.tryLock(0));

        removeUnfinishedCompanies(root.path());
        QCOMPARE(dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{UnfinishedCompanyPrefix + QStringLiteral("d"),
                              UnfinishedCompanyPrefix + QStringLiteral("d.lock")}));
    }

    void aKillLeavesNoCompanyOrAWholeOne()
    {
        pltest::TestProgramFolder home;
        QTemporaryDir root;
        QVERIFY(root.isValid());

        // One whole run first: how long a creation takes sets the range of kill moments.
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(QStringLiteral(CREATION_CHILD), {root.path()});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(60000));
        const qint64 oneRun = qMax<qint64>(clock.elapsed(), 50);
        child.kill();
        child.waitForFinished();
        checkWhole(root.path());
        if (QTest::currentTestFailed())
            return;

        QRandomGenerator random(20261213);
        for (int round = 0; round < 40; ++round) {
            QProcess victim;
            victim.start(QStringLiteral(CREATION_CHILD), {root.path()});
            QVERIFY(victim.waitForStarted());
            QTest::qWait(int(random.bounded(oneRun * 3 / 2)));
            victim.kill();
            victim.waitForFinished();
            checkWhole(root.path());
            if (QTest::currentTestFailed())
                return;
        }

        // Every registry row names a whole company.
        ProgramState state;
        state.RegistryDb = pl::Database::open(pl::programPath(QStringLiteral("\\Companies12.mdb")),
                                              pl::Settings::dataPassword());
        pl::Recordset rows = state.RegistryDb->query(QStringLiteral("SELECT path FROM Company"));
        while (rows.next())
            QVERIFY(QFileInfo(companyDataFile(rows.text(QStringLiteral("path")))).isFile());

        // The next creation removes what the killed ones left.
        NewCompany company;
        company.name = QStringLiteral("Killed Library");
        company.state = QStringLiteral("Kerala");
        company.stateCode = QStringLiteral("32");
        company.mobile = QStringLiteral("9876543210");
        company.yearStart = QDate(2026, 4, 1);
        company.yearEnd = QDate(2027, 3, 31);
        company.userName = QStringLiteral("ADMIN");
        company.password = QStringLiteral("secret");
        CompanyCreation(state).create(company, root.path());
        const QStringList hidden = QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &name : hidden)
            QVERIFY2(!name.startsWith(UnfinishedCompanyPrefix), qPrintable(name));
        checkWhole(root.path());
    }
};

QTEST_GUILESS_MAIN(CreationKillsTest)
#include "tst_creationkills.moc"

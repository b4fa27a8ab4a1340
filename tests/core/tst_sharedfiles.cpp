// Other programs read and write the data files while the program runs: the sqlcipher shell, a second copy of
// the program at its company list. Through the program's whole opening flow its lock stays on every file it
// has open, so such a reader never takes itself for the last one and deletes the log that holds our saves;
// a killed program loses no save it confirmed, and nothing another program wrote meanwhile.
#include "platform/crypto/PasswordHash.h"
#include "platform/data/Database.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/Settings.h"
#include "tests/support/LockTable.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {

const QString CompanyFile = QStringLiteral("Data/Data 1/Quillon12.mdb");
const QStringList SystemFiles{QStringLiteral("Companies12.mdb"), QStringLiteral("Package.mdb"),
                              QStringLiteral("BarDb/dbCake.mdb"), QStringLiteral("wa/WaDB.mdb")};

// The program at a desk (desk_child.cpp), one command and one answer at a time.
class Desk
{
public:
    Desk()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(DESK_CHILD), {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    }
    ~Desk()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    qint64 pid() const { return m_process.processId(); }

    // The answer to the command: "ready ...", "saved ...", "refused ..." or "failed ...".
    QString say(const QString &command)
    {
        m_process.write(command.toUtf8() + '\n');
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(60000))
                return QStringLiteral("no answer to ") + command;
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

    void kill()
    {
        m_process.kill(); // SIGKILL: a crash, a power cut
        m_process.waitForFinished();
    }

    bool quit()
    {
        return say(QStringLiteral("quit")) == QLatin1String("bye") && m_process.waitForFinished(30000)
               && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};

// The sqlcipher shell on one file, as the README tells another program to read it: its output.
QByteArray shell(const QString &file, const QByteArray &sql)
{
    QProcess process;
    process.start(QStringLiteral("sqlcipher"), {file});
    if (!process.waitForStarted())
        return "no sqlcipher shell";
    process.write("PRAGMA key = '" + pl::Settings::dataPassword().toUtf8() + "';\nPRAGMA cipher_page_size = 4096;\n"
                  + sql + "\n.quit\n");
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return process.readAllStandardOutput().trimmed() + process.readAllStandardError().trimmed();
}

} // namespace

class SharedFilesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::TestProgramFolder> m_home;

    QString file(const QString &relative) const { return m_home->file(relative); }

    // A library to sign in to, with a member and two books on the shelf.
    void makeCompany()
    {
        const QString folder = file(QStringLiteral("Data/Data 1"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(file(QStringLiteral("DB/Quillon12_Backup.mdb")), file(CompanyFile)));
        const pl::DatabasePtr db = pl::Database::open(file(CompanyFile), pl::Settings::dataPassword());
        db->insert(QStringLiteral("Company"), {{QStringLiteral("CompanyName"), QStringLiteral("Riverside School")},
                                               {QStringLiteral("city"), QStringLiteral("Northtown")}});
        db->insert(QStringLiteral("FinancialYear"), {{QStringLiteral("StartDate"), QStringLiteral("01-Apr-26")},
                                                     {QStringLiteral("EndDate"), QStringLiteral("31-Mar-27")}});
        db->insert(QStringLiteral("Users"), {{QStringLiteral("UserID"), 2},
                                             {QStringLiteral("UserName"), QStringLiteral("ADMIN")},
                                             {QStringLiteral("UserPosition"), QStringLiteral("SUPER USER")},
                                             {QStringLiteral("Password"), pl::PasswordHash::hash("secret")}});
        db->execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) VALUES "
                                   "(1, 'Class X', 2, 9, 14)"));
        db->execute(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, Name) VALUES "
                                   "(1, 1, 1, 'Class X', 'Asha Rao')"));
        db->execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Status) VALUES "
                                   "(1, 'A1', 'Gitanjali', 'Available'), (2, 'A2', 'Godan', 'Available')"));
    }

    // Every data file the desk has open is in the kernel's lock table under its pid.
    void verifyLocksHeld(const Desk &desk, const QStringList &files, const QString &after)
    {
        for (const QString &relative : files)
            QVERIFY2(pltest::holdsFileLock(desk.pid(), file(relative)), qPrintable(relative + " after " + after));
    }

    // Another program opens, reads and closes each file: the shell, and a second copy of the program at its
    // company list.
    void readByOthers()
    {
        for (const QString &relative : SystemFiles + QStringList{CompanyFile})
            QVERIFY2(!shell(file(relative), "SELECT count(*) FROM sqlite_master;").contains("rror"),
                     qPrintable(relative));
        Desk second;
        QCOMPARE(second.say(QStringLiteral("start")), QStringLiteral("ready list"));
        QVERIFY(second.quit());
    }

    qint64 count(const QString &sql)
    {
        return pl::Database::open(file(CompanyFile), pl::Settings::dataPassword())->scalar(sql).toLongLong();
    }

    // What the company file alone holds, copied by hand while the program runs, as the shell reads it.
    QByteArray inCopyOfCompanyFile(const QByteArray &sql)
    {
        const QString copy = file(QStringLiteral("copied.mdb"));
        QFile::remove(copy);
        if (QProcess::execute(QStringLiteral("cp"), {file(CompanyFile), copy}) != 0)
            return "no copy";
        return shell(copy, sql);
    }

    void verifyWhole()
    {
        for (const QString &relative : SystemFiles + QStringList{CompanyFile})
            QCOMPARE(shell(file(relative), "PRAGMA integrity_check;"), QByteArray("ok"));
    }

private slots:
    // Only the desks write logs back: this process's own write-back of the file it prepared could otherwise run
    // while a desk works on it, and write back what a killed desk left in the log.
    void initTestCase() { pl::idleWriteBack::setIdleDelay(3600 * 1000); }

    void init()
    {
        m_home = std::make_unique<pltest::TestProgramFolder>();
        makeCompany();
    }
    void cleanup() { m_home.reset(); }

    // The whole opening flow, the lock table after each step, others reading between them, then a kill.
    void confirmedSavesOutliveAKillWhileOthersRead()
    {
        Desk desk;
        QCOMPARE(desk.say(QStringLiteral("start")), QStringLiteral("ready list"));
        verifyLocksHeld(desk, SystemFiles + QStringList{CompanyFile}, QStringLiteral("the company list"));
        readByOthers();
        verifyLocksHeld(desk, SystemFiles + QStringList{CompanyFile}, QStringLiteral("others read"));

        QCOMPARE(desk.say(QStringLiteral("signin ADMIN secret")), QStringLiteral("ready desk"));
        verifyLocksHeld(desk, SystemFiles + QStringList{CompanyFile}, QStringLiteral("sign-in"));
        readByOthers();

        QCOMPARE(desk.say(QStringLiteral("book B1")), QStringLiteral("saved book B1"));
        verifyLocksHeld(desk, {CompanyFile}, QStringLiteral("a book save"));
        readByOthers();
        // Another program writes meanwhile.
        QCOMPARE(shell(file(CompanyFile), "INSERT INTO Book (BookID, AccessionNo, title) VALUES (900, 'PEER', 'x');"),
                 QByteArray());

        // The shipped sample workbook, under a name without spaces for the command line.
        const QString sheet = file(QStringLiteral("import.xlsx"));
        QVERIFY(QFile::copy(file(QStringLiteral("Books Data Import.xlsx")), sheet));
        const QString imported = desk.say(QStringLiteral("import %1 2 4").arg(sheet));
        QVERIFY2(imported.startsWith(QLatin1String("saved import")), qPrintable(imported));
        verifyLocksHeld(desk, {CompanyFile}, QStringLiteral("an import"));
        QVERIFY(desk.say(QStringLiteral("backup")).startsWith(QLatin1String("saved backup")));
        verifyLocksHeld(desk, SystemFiles + QStringList{CompanyFile}, QStringLiteral("a backup"));
        QCOMPARE(desk.say(QStringLiteral("print")), QStringLiteral("saved print"));
        verifyLocksHeld(desk, SystemFiles + QStringList{CompanyFile}, QStringLiteral("a print"));
        readByOthers();

        QCOMPARE(desk.say(QStringLiteral("issue A1 1")), QStringLiteral("saved issue A1"));
        QCOMPARE(desk.say(QStringLiteral("book B2")), QStringLiteral("saved book B2"));
        QVERIFY(desk.say(QStringLiteral("create Hillside")).startsWith(QLatin1String("saved company")));
        verifyLocksHeld(desk, SystemFiles + QStringList{CompanyFile}, QStringLiteral("a company creation"));
        readByOthers();
        desk.kill();

        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Book WHERE AccessionNo IN ('B1', 'B2', 'PEER')")), 3);
        QVERIFY(count(QStringLiteral("SELECT count(*) FROM Book")) > 5); // the imported rows too
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE AccessionNo = 'A1'")), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Book WHERE AccessionNo = 'A1' AND Status <> 'Available'")),
                 1);
        verifyWhole();
    }

    // An import writes through a connection of its own, gone once the import is done: after a moment of
    // idleness the company file alone, copied by hand while the program runs, holds the imported rows.
    void anImportReachesTheFileAloneOnceIdle()
    {
        Desk desk;
        QCOMPARE(desk.say(QStringLiteral("start")), QStringLiteral("ready list"));
        QCOMPARE(desk.say(QStringLiteral("signin ADMIN secret")), QStringLiteral("ready desk"));
        const QString sheet = file(QStringLiteral("import.xlsx"));
        QVERIFY(QFile::copy(file(QStringLiteral("Books Data Import.xlsx")), sheet));
        // Whatever the sign-in wrote is written back before the import starts.
        QCOMPARE(desk.say(QStringLiteral("settle")), QStringLiteral("ready settled"));
        const QString imported = desk.say(QStringLiteral("import %1 4 6").arg(sheet));
        QCOMPARE(imported, QStringLiteral("saved import 3"));
        QTRY_COMPARE_WITH_TIMEOUT(inCopyOfCompanyFile("SELECT count(*) FROM Book;"), QByteArray("5"), 15000);
        verifyLocksHeld(desk, {CompanyFile}, QStringLiteral("the write-back"));
        desk.kill();
        verifyWhole();
    }

    // A save confirmed just before a kill may still be only in the log: the next run writes it back once the file
    // has been idle a moment after its start, without a save of its own, so the file alone, copied by hand while
    // that run waits at its company list and others read, holds it.
    void aSaveLeftInTheLogByAKillReachesTheFileAloneAtTheNextStart()
    {
        const auto vouchersInCopy = [this] {
            return inCopyOfCompanyFile("SELECT count(*) FROM Voucher WHERE AccessionNo = 'A1';");
        };
        {
            Desk desk;
            QCOMPARE(desk.say(QStringLiteral("start")), QStringLiteral("ready list"));
            QCOMPARE(desk.say(QStringLiteral("signin ADMIN secret")), QStringLiteral("ready desk"));
            QCOMPARE(desk.say(QStringLiteral("hold")), QStringLiteral("ready held"));
            QCOMPARE(desk.say(QStringLiteral("issue A1 1")), QStringLiteral("saved issue A1"));
            desk.kill();
        }
        QCOMPARE(vouchersInCopy(), QByteArray("0"));
        Desk next;
        QCOMPARE(next.say(QStringLiteral("start")), QStringLiteral("ready list"));
        // Held by the next run, the file is written back by none of the others that read it.
        verifyLocksHeld(next, {CompanyFile}, QStringLiteral("the next start"));
        readByOthers();
        QTRY_COMPARE_WITH_TIMEOUT(vouchersInCopy(), QByteArray("1"), 15000);
        verifyLocksHeld(next, SystemFiles + QStringList{CompanyFile}, QStringLiteral("the write-back at the start"));
        next.kill();
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Voucher WHERE AccessionNo = 'A1'")), 1);
        verifyWhole();
    }

    // Both write, the program closes normally: neither loses a row and the file stays sound.
    void aCleanCloseAfterWritesByBothKeepsEverything()
    {
        Desk desk;
        QCOMPARE(desk.say(QStringLiteral("start")), QStringLiteral("ready list"));
        QCOMPARE(desk.say(QStringLiteral("signin ADMIN secret")), QStringLiteral("ready desk"));
        readByOthers();
        const auto peerBooks = [this](int first) {
            return shell(file(CompanyFile),
                         QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                                        "INSERT INTO Book (BookID, AccessionNo, title) SELECT i, 'P' || i, "
                                        "hex(randomblob(200)) FROM n;")
                             .arg(first)
                             .arg(first + 299)
                             .toUtf8());
        };
        QCOMPARE(peerBooks(1000), QByteArray());
        QCOMPARE(desk.say(QStringLiteral("book B1")), QStringLiteral("saved book B1"));
        QCOMPARE(peerBooks(2000), QByteArray());
        QVERIFY(desk.quit());

        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Book WHERE AccessionNo LIKE 'P%'")), 600);
        QCOMPARE(count(QStringLiteral("SELECT count(*) FROM Book WHERE AccessionNo = 'B1'")), 1);
        verifyWhole();
    }
};

QTEST_GUILESS_MAIN(SharedFilesTest)
#include "tst_sharedfiles.moc"

// The ODBC file shared with other programs: writes killed (SIGKILL) at random moments and two
// writers racing never leave it empty or half-written, and never lose another program's section.
#include "core/rules/company/OdbcDataSource.h"
#include "platform/errors/RuntimeError.h"
#include "tests/support/OdbcIni.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using namespace pagelark;

namespace {

// Every case starts the file with these sections, which use both spacing styles and open with a
// comment line. checkWhole requires the file to still begin with exactly these bytes.
const QByteArray OtherPrograms = "; another program's sources\n"
                                 "[Accounts]\n"
                                 "Driver = PostgreSQL Unicode\n"
                                 "Servername = 127.0.0.1\n"
                                 "\n"
                                 "[Stock]\n"
                                 "Driver=SQLite3\n"
                                 "Database=/home/me/stock.db\n";

// A file that cannot be opened reads as empty, so a missing file gives a comparison failure rather
// than an error.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class OdbcKillsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::TestProgramFolder> m_home;

    void writeIni(const QByteArray &text)
    {
        QFile ini(m_home->odbcIni());
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text);
    }

    // The file still starts with the other programs' sections, and each data source written holds
    // one whole set of values.
    void checkWhole(const QStringList &names)
    {
        const QByteArray text = readAll(m_home->odbcIni());
        // The whole file is passed as the failure message, so a broken file can be seen in the
        // test output.
        QVERIFY2(text.startsWith(OtherPrograms), text.constData());
        QCOMPARE(pltest::odbcUserValue(QStringLiteral("Stock"), QStringLiteral("Database")),
                 QStringLiteral("/home/me/stock.db"));
        for (const QString &name : names) {
            const QString database = pltest::odbcUserValue(name, QStringLiteral("Database"));
            // A source with no Database value must have no section header either, so a header left
            // without its values fails the case.
            if (database.isEmpty()) {
                QVERIFY(!text.contains(('[' + name + ']').toUtf8()));
                continue;
            }
            // Only these two paths are accepted. Together with the Driver and UID checks and
            // exactly one header per name, a torn or duplicated section cannot pass.
            QVERIFY2(database == QLatin1String("/srv/library/odd/Quillon12.mdb")
                         || database == QLatin1String("/srv/library/even/Quillon12.mdb"),
                     qPrintable(database));
            QCOMPARE(pltest::odbcUserValue(name, QStringLiteral("Driver")), QStringLiteral("SQLite3"));
            QCOMPARE(pltest::odbcUserValue(name, QStringLiteral("UID")), QStringLiteral("Admin"));
            QCOMPARE(text.count(('[' + name + ']').toUtf8()), 1);
        }
    }

private slots:
    void init()
    {
        m_home = std::make_unique<pltest::TestProgramFolder>();
        writeIni(OtherPrograms);
    }
    void cleanup() { m_home.reset(); }

    void aSourceIsReplacedAndOthersKept()
    {
        // The existing section is named "Pagelark" and the write uses "pagelark". The expected
        // text shows the section replaced in place under the new name, its old keys such as PWD
        // dropped, and [Later] kept after it.
        writeIni(OtherPrograms + "\n[Pagelark]\nDriver=Old\nUID=Admin\nPWD=gone\n\n[Later]\nDriver=X\n");
        OdbcDataSource::writeUserDataSource(QStringLiteral("pagelark"), QStringLiteral("SQLite3"),
                                            {{QStringLiteral("Database"), QStringLiteral("/a b/Quillon12.mdb")}});
        QCOMPARE(readAll(m_home->odbcIni()),
                 OtherPrograms + "\n[pagelark]\nDriver=SQLite3\nDatabase=/a b/Quillon12.mdb\n\n[Later]\nDriver=X\n");
        QVERIFY(pltest::odbcUserValue(QStringLiteral("Pagelark"), QStringLiteral("PWD")).isEmpty());
    }

    void sameValuesLeaveTheFileAlone()
    {
        const OdbcDataSource::Attributes values{{QStringLiteral("Database"), QStringLiteral("/x/Quillon12.mdb")}};
        OdbcDataSource::writeUserDataSource(QStringLiteral("Lib"), QStringLiteral("SQLite3"), values);
        QFile ini(m_home->odbcIni());
        // An old modification time shows whether a write touched the file: writing the same values
        // must leave the time alone, while a changed Database value must rewrite the file.
        const QDateTime old(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        QVERIFY(ini.open(QIODevice::ReadWrite) && ini.setFileTime(old, QFileDevice::FileModificationTime));
        ini.close();
        OdbcDataSource::writeUserDataSource(QStringLiteral("Lib"), QStringLiteral("SQLite3"), values);
        QCOMPARE(QFileInfo(m_home->odbcIni()).lastModified().toUTC(), old);
        OdbcDataSource::writeUserDataSource(QStringLiteral("Lib"), QStringLiteral("SQLite3"),
                                            {{QStringLiteral("Database"), QStringLiteral("/y/Quillon12.mdb")}});
        QVERIFY(QFileInfo(m_home->odbcIni()).lastModified().toUTC() != old);
    }

    void aHeldLockRefusesTheWrite()
    {
        // Holding the ".lock" file beside the ini with a zero wait makes writeUserDataSource
        // throw, and the file must keep exactly its earlier bytes.
        QLockFile held(m_home->odbcIni() + QStringLiteral(".lock"));
        QVERIFY(held.tryLock(0));
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, OdbcDataSource::writeUserDataSource(QStringLiteral("Lib"),
                                                                                       QStringLiteral("SQLite3"), {}));
        QCOMPARE(readAll(m_home->odbcIni()), OtherPrograms);
    }

    void killedAndRacingWritersLeaveItWhole()
    {
        const QStringList names{QStringLiteral("LibraryOne"), QStringLiteral("LibraryTwo")};
        // A fixed seed makes the kill timings the same on every run.
        QRandomGenerator random(1213);
        for (int round = 0; round < 30; ++round) {
            QProcess first;
            QProcess second;
            // Each ODBC_CHILD process is started with one source name, so the two processes race
            // on the same file but write different sections.
            first.start(QStringLiteral(ODBC_CHILD), {names.at(0)});
            second.start(QStringLiteral(ODBC_CHILD), {names.at(1)});
            QVERIFY(first.waitForStarted() && second.waitForStarted());
            // The first writer dies 5 to 119 ms after start and the second 0 to 19 ms after that,
            // so the kills land at varying stages of writing.
            QTest::qWait(int(random.bounded(5, 120)));
            first.kill();
            QTest::qWait(int(random.bounded(0, 20)));
            second.kill();
            first.waitForFinished();
            second.waitForFinished();
            checkWhole(names);
            // Stopping at the first bad round keeps one torn file from turning every later round
            // into a failure, since a QVERIFY inside checkWhole returns only from that helper.
            if (QTest::currentTestFailed())
                return;
            // A writer that finished a write has its source in the file.
            if (!first.readAllStandardOutput().isEmpty())
                QVERIFY(!pltest::odbcUserValue(names.at(0), QStringLiteral("Database")).isEmpty());
            if (!second.readAllStandardOutput().isEmpty())
                QVERIFY(!pltest::odbcUserValue(names.at(1), QStringLiteral("Database")).isEmpty());
        }
    }
};

// The GUI-less main suffices because these cases create no widgets.
QTEST_GUILESS_MAIN(OdbcKillsTest)
#include "tst_odbckills.moc"

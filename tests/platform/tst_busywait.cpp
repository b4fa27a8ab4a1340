// A write that finds the file held by another connection: the observer is told when the wait starts and when
// it ends, whether the file is had or the wait gives up; and the plain words for a file held or moved away.

#include "platform/data/BusyWait.h"
#include "platform/data/DataFileTrouble.h"
#include "platform/data/Database.h"
#include "platform/libraries/EngineLibraries.h"

#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace {

// Every connection in these tests opens the file with this one password, the same one `init`
// creates it with.
const QString Password = QStringLiteral("secret");

// Atomic counters, because in the first test the holder thread polls `started` while the main
// thread's blocked write is what raises it.
class CountedWaits : public pl::BusyWaitObserver
{
public:
    void waitStarted() override { ++started; }
    void waitEnded() override { ++ended; }

    std::atomic<int> started{0};
    std::atomic<int> ended{0};
};

} // namespace

class BusyWaitTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    CountedWaits m_waits;
    // Whatever observer was set before `init`, so `cleanup` can put it back.
    pl::BusyWaitObserver *m_previous = nullptr;

    qint64 rows(pl::Database &db) { return db.scalar(QStringLiteral("SELECT count(*) FROM t")).toLongLong(); }

private slots:
    void init()
    {
        // `m_dir` lives as long as the test object, so the old file is removed to give each test a
        // fresh database with an empty table.
        m_file = m_dir.filePath(QStringLiteral("held.db"));
        QFile::remove(m_file);
        pl::Database::create(m_file, Password)->execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        // `m_waits` outlives each test function, so both counts are reset before the observer is
        // installed.
        m_waits.started = 0;
        m_waits.ended = 0;
        m_previous = pl::setBusyWaitObserver(&m_waits);
    }
    void cleanup() { pl::setBusyWaitObserver(m_previous); }

    // The other connection lets go once the wait has begun: the write goes in, and the wait is over by the time
    // the write returns.
    void aWaitThatGetsTheFileEndsWithTheStatement()
    {
        const pl::DatabasePtr db = pl::Database::open(m_file, Password);
        std::atomic<bool> held{false};
        // The other connection keeps its write open until the main thread's wait has started, or
        // for about 30 s (30000 sleeps of 1 ms), then commits.
        std::thread other([&] {
            const pl::DatabasePtr holder = pl::Database::open(m_file, Password);
            pl::Transaction change(*holder);
            holder->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
            held = true;
            for (int tries = 0; m_waits.started == 0 && tries < 30000; ++tries)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            change.commit();
        });
        // Waiting for the holder's insert makes sure the main write finds the file held.
        QVERIFY(QTest::qWaitFor([&] { return held.load(); }, 30000));
        db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
        // Checked before `join`, so the end of the wait is already counted when `execute` returns.
        QCOMPARE(m_waits.ended.load(), 1);
        other.join();
        QCOMPARE(m_waits.started.load(), 1);
        // Two rows: the holder's 1 and this write's 2.
        QCOMPARE(rows(*db), 2);
    }

    void aWaitThatGivesUpEndsBeforeTheFailure_data()
    {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("a single statement") << false;
        QTest::newRow("a transaction") << true;
    }
    void aWaitThatGivesUpEndsBeforeTheFailure()
    {
        QFETCH(bool, inTransaction);
        // The holder commits only after the failed write, so the wait can only give up.
        const pl::DatabasePtr holder = pl::Database::open(m_file, Password);
        pl::Transaction change(*holder);
        holder->execute(QStringLiteral("INSERT INTO t VALUES (1)"));
        const pl::DatabasePtr db = pl::Database::open(m_file, Password);
        try {
            // The transaction is begun only for the transaction row, and it is destroyed as the
            // exception leaves the `try` block.
            std::optional<pl::Transaction> mine;
            if (inTransaction)
                mine.emplace(*db);
            db->execute(QStringLiteral("INSERT INTO t VALUES (2)"));
            // Reached only if the write returned instead of throwing.
            QFAIL("the write did not wait for the other connection");
        } catch (const pl::DbError &error) {
            QVERIFY(error.isBusy());
            QCOMPARE(m_waits.ended.load(), 1);
        }
        QCOMPARE(m_waits.started.load(), 1);
        change.commit();
        // One row: only the holder's row, committed after the failure.
        QCOMPARE(rows(*db), 1);
    }

    void plainWordsForAFileHeldOrMovedAway_data()
    {
        QTest::addColumn<long>("number");
        QTest::addColumn<int>("extended");
        QTest::addColumn<QString>("words");
        // `\r` splits each message into two lines.
        const QString held = QStringLiteral("The data file is in use by another program, so nothing was saved.\r"
                                            "Try again once that program is done with it.");
        const QString moved = QStringLiteral("The data file was moved or replaced by another program, so nothing "
                                             "was saved.\rClose the library and open it again.");
        QTest::newRow("busy") << long(SQLITE_BUSY) << SQLITE_BUSY << held;
        QTest::newRow("busy while the log is recovered") << long(SQLITE_BUSY) << SQLITE_BUSY_RECOVERY << held;
        QTest::newRow("locked") << long(SQLITE_LOCKED) << SQLITE_LOCKED << held;
        QTest::newRow("moved or replaced") << long(SQLITE_READONLY) << SQLITE_READONLY_DBMOVED << moved;
        QTest::newRow("a read-only file") << long(SQLITE_READONLY) << SQLITE_READONLY << QString();
        // The primary number alone, with no extended code, is expected to give no text.
        QTest::newRow("a program error numbered 5") << 5L << 0 << QString();
        QTest::newRow("a refused row") << long(SQLITE_CONSTRAINT) << SQLITE_CONSTRAINT_UNIQUE << QString();
    }
    void plainWordsForAFileHeldOrMovedAway()
    {
        QFETCH(long, number);
        QFETCH(int, extended);
        QFETCH(QString, words);
        const pl::DbError error(number, QStringLiteral("the engine's words"), extended);
        // `value_or` turns "no text" into an empty string, so it can match the empty `words` rows.
        QCOMPARE(pl::dataFileTroubleText(error, QStringLiteral("nothing was saved")).value_or(QString()), words);
        // Only the engine's failures are read so.
        const pl::RuntimeError plain(number, QStringLiteral("the engine's words"));
        // A `RuntimeError` with the same number gives no text at all.
        QVERIFY(!pl::dataFileTroubleText(plain, QStringLiteral("nothing was saved")));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(BusyWaitTest)
#include "tst_busywait.moc"

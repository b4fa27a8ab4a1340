// Groups, cards and issue vouchers saved from two connections: each gets a key of its own, chosen inside
// the transaction that inserts it.

#include "tests/circulation/CirculationFixture.h"

#include "catalogue/rules/CardStore.h"
#include "catalogue/rules/GroupStore.h"
#include "circulation/rules/CirculationDesk.h"
#include "platform/data/Settings.h"

#include <QSet>
#include <functional>
#include <thread>

using namespace pagelark;

namespace {

// Each of the two writer threads adds this many rows. The second test therefore expects 2 × 40 =
// 80 new keys, and expects the largest key to equal the rows already there plus 80.
constexpr int PerConnection = 40;

// Adds row `i` of connection `who` and returns its new key.
using Adder = std::function<qint64(pl::Database &db, int who, int i)>;

// Every name carries both `who` and `i`, so the 80 groups written in the concurrent test never
// share a name. The key returned is whatever GroupStore::add reports for the new row.
qint64 addGroup(pl::Database &db, int who, int i)
{
    GroupRecord group;
    group.groupName = QStringLiteral("Group %1-%2").arg(who).arg(i);
    return GroupStore(db).add(group);
}

qint64 addCard(pl::Database &db, int who, int i)
{
    CardRecord card;
    // Card numbers are kept apart per connection. Connection 0 gets 1000 to 1039 and connection 1
    // gets 2000 to 2039. Neither range touches card 101, which the tests create first.
    card.cardNo = 1000 * (who + 1) + i;
    card.name = QStringLiteral("Member %1-%2").arg(who).arg(i);
    return CardStore(db).add(card);
}

// Every issue goes to card 101 and lends a book whose accession number is B-`who`-`i`. The tests
// must create that book beforehand.
qint64 addIssue(pl::Database &db, int who, int i)
{
    VoucherEntry entry;
    entry.date = QDate(2024, 3, 5);
    // The serial number is i + 1, so each connection's vouchers are numbered 1 to 40.
    entry.srNo = QString::number(i + 1);
    entry.cardNo = QStringLiteral("101");
    entry.accessionNo = QStringLiteral("B-%1-%2").arg(who).arg(i);
    const SaveResult saved = CirculationDesk(db).saveIssue(entry);
    // A refusal is turned into a RuntimeError. The calling thread's catch then records it as a
    // failure instead of handing back a voucher id.
    if (saved.refusal != DeskRefusal::None)
        throw pl::RuntimeError(5, QStringLiteral("issue refused: %1").arg(int(saved.refusal)));
    return saved.voucher.voucherId;
}

} // namespace

// Registering the metatype lets an Adder travel through a QTest data column, which is how each row
// picks the table it fills.
Q_DECLARE_METATYPE(Adder)

class NumberedSavesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<circtest::Files> f;

private slots:
    // Each test function gets fresh database files, and cleanup drops them again.
    void init() { f = std::make_unique<circtest::Files>(); }
    void cleanup() { f.reset(); }

    // Another program has written the next key and not yet committed when this one saves: the number
    // must be chosen after that commit, inside the inserting transaction, never before it.
    void aKeyWrittenByAnotherConnectionIsNotChosenAgain_data()
    {
        QTest::addColumn<Adder>("add");
        QTest::addColumn<QString>("othersRow");
        QTest::addColumn<qint64>("othersKey");
        // Each row pre-writes the key the saver would otherwise pick next. Group 1 and card 1
        // already exist, so their next key is 2. The Voucher table starts empty, so its next key
        // is 1.
        QTest::newRow("groups") << Adder(addGroup) << "INSERT INTO Group1 (GroupID, GroupName) VALUES (2, 'Held')"
                                << qint64(2);
        QTest::newRow("cards") << Adder(addCard) << "INSERT INTO Card (CardID, CardNo, Name) VALUES (2, 555, 'Held')"
                               << qint64(2);
        QTest::newRow("issue vouchers") << Adder(addIssue)
                                        << "INSERT INTO Voucher (VoucherID, TransactionType) VALUES (1, 'Issue')"
                                        << qint64(1);
    }
    void aKeyWrittenByAnotherConnectionIsNotChosenAgain()
    {
        QFETCH(Adder, add);
        QFETCH(QString, othersRow);
        QFETCH(qint64, othersKey);
        // One group without a limit, card 101 in it, and the book the issue lends.
        f->addGroup(1, 0);
        f->addCard(1, 101, 1);
        // Book B-0-0 is the one addIssue(db, 0, 0) asks for.
        f->addBook(1, QStringLiteral("B-0-0"));

        // A second connection opens a transaction and inserts the held row without committing it.
        // Any key the saver chose before that commit would collide with it.
        const pl::DatabasePtr other = pl::Database::open(f->db().path(), pl::Settings::dataPassword());
        auto held = std::make_unique<pl::Transaction>(*other);
        other->execute(othersRow);

        // The saver thread writes `key` and `failure`. They are read only after join(), so no lock
        // is needed.
        qint64 key = 0;
        QString failure;
        std::thread saver([&] {
            try {
                // The saver needs its own connection. Sharing `f->db()` would put it inside the
                // held transaction's program instead of a separate one.
                const pl::DatabasePtr db = pl::Database::open(f->db().path(), pl::Settings::dataPassword());
                key = add(*db, 0, 0);
            } catch (const pl::RuntimeError &error) {
                failure = error.messageText();
            }
        });
        // Gives the saver the time to reach its save while the other program still holds its row.
        QTest::qWait(300);
        // Committing and then destroying the transaction releases the row. The saver can finish
        // only after this point.
        held->commit();
        held.reset();
        saver.join();
        QCOMPARE(failure, QString());
        // The saver's key must come after the committed one. For groups, the held row took 2, so
        // the saver must get 3.
        QCOMPARE(key, othersKey + 1);
    }

    void twoConnectionsAddingAtOnceGetTheirOwnKeys_data()
    {
        QTest::addColumn<Adder>("add");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rowsBefore");
        QTest::newRow("groups") << Adder(addGroup) << "Group1"
                                << "GroupID" << 1;
        QTest::newRow("cards") << Adder(addCard) << "Card"
                               << "CardID" << 1;
        QTest::newRow("issue vouchers") << Adder(addIssue) << "Voucher"
                                        << "VoucherID" << 0;
    }
    void twoConnectionsAddingAtOnceGetTheirOwnKeys()
    {
        QFETCH(Adder, add);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(int, rowsBefore);
        // One group without a limit, card 101 in it, and a book for every issue.
        f->addGroup(1, 0);
        f->addCard(1, 101, 1);
        for (int who = 0; who < 2; ++who)
            for (int i = 0; i < PerConnection; ++i)
                f->addBook(1 + who * PerConnection + i, QStringLiteral("B-%1-%2").arg(who).arg(i));

        // Each thread writes only to its own slot of `keys` and `failures`, so the two never touch
        // the same vector or string.
        std::vector<qint64> keys[2];
        QString failures[2];
        std::vector<std::thread> writers;
        for (int who = 0; who < 2; ++who) {
            // `who` is captured by value because the loop variable changes before the thread reads
            // it. Everything else is captured by reference and outlives the join.
            writers.emplace_back([&, who] {
                try {
                    const pl::DatabasePtr db = pl::Database::open(f->db().path(), pl::Settings::dataPassword());
                    for (int i = 0; i < PerConnection; ++i)
                        keys[who].push_back(add(*db, who, i));
                } catch (const pl::RuntimeError &error) {
                    failures[who] = error.messageText();
                }
            });
        }
        for (std::thread &writer : writers)
            writer.join();
        QCOMPARE(failures[0], QString());
        QCOMPARE(failures[1], QString());

        // If both connections had handed out the same key, the set would hold fewer than 80
        // entries.
        QSet<qint64> distinct;
        for (const auto &list : keys)
            for (qint64 k : list)
                distinct.insert(k);
        QCOMPARE(distinct.size(), 2 * PerConnection);
        // The keys are positive, distinct, and their largest equals the row count, so they run
        // without gaps. For groups that is 1 + 80 = 81 rows with keys 1 to 81; for vouchers it is
        // keys 1 to 80.
        const qint64 total = rowsBefore + 2 * PerConnection;
        QCOMPARE(f->db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toLongLong(), total);
        QCOMPARE(f->db().scalar(QStringLiteral("SELECT Max(%1) FROM %2").arg(key, table)).toLongLong(), total);
    }
};

// No widget is shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(NumberedSavesTest)
#include "tst_numberedsaves.moc"

// New books saved from two connections at once, and the retry of a number taken meanwhile.

#include "catalogue/rules/BookStore.h"
#include "core/rules/company/Numbering.h"
#include "tests/catalogue/BookExchangeFixture.h"

#include <QSet>
#include <thread>

using namespace pagelark;

namespace {

// Gives the book's accession number the text passed in and its title the same text after "Saved ",
// so each thread's books stay apart from the other's.
BookRecord bookNamed(const QString &accession)
{
    BookRecord book;
    book[BookColumn::AccessionNo] = accession;
    book[BookColumn::title] = QStringLiteral("Saved ") + accession;
    return book;
}

} // namespace

class BookSavesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<booktest::BookFiles> m_file;

    // Counts Book rows through the fixture's own connection, so it sees whatever either thread
    // committed.
    long long bookCount() { return m_file->company().scalar(QStringLiteral("SELECT count(*) FROM Book")).toLongLong(); }

private slots:
    // Each test gets a new BookFiles and cleanup drops it, so counts and keys begin afresh; the
    // third test relies on this when its first book gets key 1.
    void init() { m_file = std::make_unique<booktest::BookFiles>(); }
    void cleanup() { m_file.reset(); }

    // Each thread opens its own Database on the company file, with the data password, and saves
    // 150 books through its own BookStore, so the two connections compete for the next BookID.
    void twoConnectionsSavingAtOnceGetTheirOwnKeys()
    {
        constexpr int PerConnection = 150;
        // Each thread writes only the slot at its own index, so these arrays need no lock; they
        // are read only after both threads are joined.
        std::vector<qint64> keys[2];
        QString failures[2];
        std::vector<std::thread> savers;
        for (int who = 0; who < 2; ++who) {
            // `who` is copied into the lambda because the loop variable changes; everything else,
            // including m_file, is shared by reference.
            savers.emplace_back([&, who] {
                try {
                    const pl::DatabasePtr db = pl::Database::open(m_file->company().path(),
                                                                  pl::Settings::dataPassword());
                    BookStore store(*db);
                    for (int i = 0; i < PerConnection; ++i)
                        keys[who].push_back(store.addNew(bookNamed(QStringLiteral("%1-%2").arg(who).arg(i))));
                } catch (const pl::RuntimeError &error) {
                    // The error is kept as text and checked after join, because a QCOMPARE failure
                    // inside a worker thread could not end the test properly; an empty string
                    // means the thread saved all its books.
                    failures[who] = error.messageText();
                }
            });
        }
        for (std::thread &saver : savers)
            saver.join();
        QCOMPARE(failures[0], QString());
        QCOMPARE(failures[1], QString());
        QSet<qint64> distinct;
        for (const auto &list : keys)
            for (qint64 key : list)
                distinct.insert(key);
        // 300 distinct keys means neither connection was handed a number the other had already
        // used.
        QCOMPARE(distinct.size(), 2 * PerConnection);
        QCOMPARE(bookCount(), 2LL * PerConnection);
        // With 300 rows and distinct keys, a highest BookID of 300 means numbering skipped no
        // values.
        QCOMPARE(m_file->company().scalar(QStringLiteral("SELECT Max(BookID) FROM Book")).toLongLong(),
                 2LL * PerConnection);
    }

    void aNumberTakenMeanwhileIsChosenAgainOnce()
    {
        pl::Database &db = m_file->company();
        int calls = 0;
        // The first attempt meets a row of the same key, as if another program had just added it.
        const qint64 key = insertNumbered(db, NumberSeries::BookID, [&](qint64 number) {
            ++calls;
            db.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo) VALUES (?, 'A')"), {number});
            if (calls == 1)
                db.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo) VALUES (?, 'B')"), {number});
        });
        // Two calls, key 1 and only one row mean the whole first attempt was undone, including row
        // 'A'. The number was then chosen again and came out as 1 once more.
        QCOMPARE(calls, 2);
        QCOMPARE(key, 1LL);
        QCOMPARE(bookCount(), 1LL);

        // A second conflict is reported, and the attempt leaves nothing behind.
        calls = 0;
        try {
            // The callback always inserts BookID 1, which already exists, so both attempts
            // conflict. The second conflict is thrown as a DbError, and calls == 2 shows there was
            // exactly one retry.
            insertNumbered(db, NumberSeries::BookID, [&](qint64) {
                ++calls;
                db.execute(QStringLiteral("INSERT INTO Book (BookID) VALUES (1)"));
            });
            QFAIL("the conflict was not reported");
        } catch (const pl::DbError &error) {
            QVERIFY(error.isUniqueConflict());
        }
        QCOMPARE(calls, 2);
        QCOMPARE(bookCount(), 1LL);

        // Other errors are not retried.
        calls = 0;
        // A missing table is not a unique conflict, so the callback runs only once and its error
        // passes straight through.
        QVERIFY_THROWS_EXCEPTION(pl::DbError, insertNumbered(db, NumberSeries::BookID, [&](qint64) {
                                     ++calls;
                                     db.execute(QStringLiteral("INSERT INTO NoSuchTable (x) VALUES (1)"));
                                 }));
        QCOMPARE(calls, 1);
    }

    void manyBooksInOneCallAreNumberedOnAndAddedWhole()
    {
        BookStore store(m_file->company());
        store.addNew(bookNamed(QStringLiteral("1")));
        // addAll numbers on from the highest key, so after book 1 the new books get keys 2 and 3,
        // and nextAccessionNo follows with "4".
        const std::vector<qint64> keys = store.addAll({bookNamed(QStringLiteral("2")), bookNamed(QStringLiteral("3"))});
        QCOMPARE(keys, (std::vector<qint64>{2, 3}));
        QCOMPARE(store.nextAccessionNo(), QStringLiteral("4"));

        // A row that fails part-way leaves none of the others.
        m_file->company().execute(
            QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Book WHEN NEW.AccessionNo = 'bad' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY_THROWS_EXCEPTION(pl::DbError,
                                 store.addAll({bookNamed(QStringLiteral("5")), bookNamed(QStringLiteral("bad")),
                                               bookNamed(QStringLiteral("6"))}));
        QCOMPARE(bookCount(), 3LL);
    }
};

QTEST_GUILESS_MAIN(BookSavesTest)
#include "tst_booksaves.moc"

#include "tests/catalogue/BookFixture.h"
#include "catalogue/BookListQuery.h"
#include "catalogue/BookStore.h"
#include "core/company/RightsRow.h"

using namespace pagelark;
using namespace booktest;

namespace {

QStringList accessionsOf(const std::vector<BookListRow> &rows)
{
    QStringList result;
    for (const BookListRow &row : rows)
        result.append(row.cells.value(0));
    return result;
}

} // namespace

class BookStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

private slots:
    void init() { m_session = startWithCompany(); }
    void cleanup() { m_session.reset(); }

    void numbering()
    {
        BookStore store(db());
        QCOMPARE(store.nextBookId(), 1LL);
        QCOMPARE(store.nextAccessionNo(), QStringLiteral("1"));
        addBook(1, QStringLiteral("7"));
        addBook(5, QStringLiteral("12A"));
        addBook(3, QStringLiteral("B20"));
        QCOMPARE(store.nextBookId(), 6LL);
        QCOMPARE(store.nextAccessionNo(), QStringLiteral("13"));
    }

    void duplicateChecksUseTheTextAsALikePattern_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same text") << "A-100" << true;
        QTest::newRow("other case") << "a-100" << true;
        QTest::newRow("pattern reaches a stored one") << "A-1*" << true;
        QTest::newRow("one-character wildcard") << "A-10?" << true;
        QTest::newRow("a prefix alone is no match") << "A-10" << false;
        QTest::newRow("a quote is just a character") << "O'Brien" << true;
        QTest::newRow("quote trick cannot widen") << "x' OR '1'='1" << false;
    }
    void duplicateChecksUseTheTextAsALikePattern()
    {
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        addBook(1, QStringLiteral("A-100"), QStringLiteral("A-100"));
        addBook(2, QStringLiteral("O'Brien"), QStringLiteral("O'Brien"));
        BookStore store(db());
        QCOMPARE(store.accessionMatches(typed), matches);
        QCOMPARE(store.titleMatches(typed), matches);
    }

    void savingWritesNumbersAsTheirValue_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<double>("stored");
        QTest::newRow("12.50") << "12.50" << 12.5;
        QTest::newRow("1,200") << "1,200" << 1.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("not a number") << "abc" << 0.0;
    }
    void savingWritesNumbersAsTheirValue()
    {
        QFETCH(QString, cost);
        QFETCH(double, stored);
        BookRecord book;
        book[BookColumn::BookID] = QStringLiteral("1");
        book[BookColumn::AccessionNo] = QStringLiteral("1");
        book[BookColumn::Cost] = cost;
        BookStore(db()).add(book);
        QCOMPARE(bookValue(1, QStringLiteral("Cost")).toDouble(), stored);
        QCOMPARE(bookValue(1, QStringLiteral("Status")).toString(), QStringLiteral("Available"));
        QCOMPARE(bookValue(1, QStringLiteral("IssueID")).toLongLong(), 0LL);
        QCOMPARE(bookValue(1, QStringLiteral("Date")).toString(), QString());
    }

    void readingShowsEmptyCostAndIssueAsZero()
    {
        addBook(4, QStringLiteral("9"));
        db().execute(QStringLiteral("UPDATE Book SET IssueID = NULL, Cost = NULL WHERE BookID = 4"));
        const std::optional<BookRecord> book = BookStore(db()).find(4);
        QVERIFY(book);
        QCOMPARE((*book)[BookColumn::Cost], QStringLiteral("0"));
        QCOMPARE((*book)[BookColumn::IssueID], QStringLiteral("0"));
        QCOMPARE((*book)[BookColumn::Author], QString());
        QVERIFY(!BookStore(db()).find(4.5));
        QVERIFY(!BookStore(db()).find(99));
    }

    void issueLine()
    {
        BookRecord book;
        book[BookColumn::Status] = QStringLiteral("Issue");
        book[BookColumn::CardNo] = QStringLiteral("15");
        book[BookColumn::Name] = QStringLiteral("Member One");
        book[BookColumn::IssueDate] = QStringLiteral("05-Jan-24");
        QCOMPARE(bookIssueLine(book), QStringLiteral("Issued to Card No : 15 , Name : Member One As On 05-01-2024"));
        book[BookColumn::IssueDate] = QStringLiteral("soon");
        QCOMPARE(bookIssueLine(book), QStringLiteral("Issued to Card No : 15 , Name : Member One As On soon"));
        book[BookColumn::Status] = QStringLiteral("Available");
        QCOMPARE(bookIssueLine(book), QString());
    }

    void listFiltersArePrefixes_data()
    {
        QTest::addColumn<QString>("accession");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("no filter lists every book, empty columns too")
            << "" << "" << QStringList{"0", "1", "1A", "10", "21", "123"};
        QTest::newRow("starts with 1") << "1" << "" << QStringList{"1", "1A", "10", "123"};
        QTest::newRow("title prefix, any case") << "" << "the" << QStringList{"1", "21"};
        QTest::newRow("a quote in a filter") << "" << "o'" << QStringList{"10"};
        QTest::newRow("nothing") << "9" << "" << QStringList{};
    }
    void listFiltersArePrefixes()
    {
        QFETCH(QString, accession);
        QFETCH(QString, title);
        QFETCH(QStringList, listed);
        addBook(1, QStringLiteral("123"), QStringLiteral("Other"));
        addBook(2, QStringLiteral("1"), QStringLiteral("The Hills"));
        addBook(3, QStringLiteral("10"), QStringLiteral("O'Henry"));
        addBook(4, QStringLiteral("21"), QStringLiteral("the sea"));
        addBook(5, QStringLiteral("1A"), QStringLiteral("Anthem"));
        addBook(6, QVariant(), QVariant());
        BookListFilter filter;
        filter.accessionNo = accession;
        filter.title = title;
        BookListQuery query(db(), filter);
        QCOMPARE(accessionsOf(query.rows(0, -1)), listed);
        QCOMPARE(query.count(), listed.size());
    }

    void barcodeOrderPutsTextFirst()
    {
        addBook(1, QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("20"));
        addBook(2, QStringLiteral("2"), QStringLiteral("t"), QStringLiteral("BC9"));
        addBook(3, QStringLiteral("3"), QStringLiteral("t"), QStringLiteral("3.5x"));
        addBook(4, QStringLiteral("4"), QStringLiteral("t"), QStringLiteral("100"));
        BookListFilter filter;
        filter.order = BookListFilter::Order::Barcode;
        QCOMPARE(accessionsOf(BookListQuery(db(), filter).rows(0, -1)), (QStringList{"2", "3", "1", "4"}));
        BookListPages pages;
        pages.reload(db(), filter);
        QCOMPARE(accessionsOf(pages.page(db(), 2, 21)), (QStringList{"1", "4"}));
    }

    void pagesFollowChangesToTheData()
    {
        for (int i = 1; i <= 30; ++i)
            addBook(i, QString::number(i));
        BookListPages pages;
        pages.reload(db(), {});
        QCOMPARE(pages.count(db()), 30LL);
        db().execute(QStringLiteral("DELETE FROM Book WHERE BookID = 22"));
        QCOMPARE(pages.count(db()), 29LL);
        QCOMPARE(accessionsOf(pages.page(db(), 21, 21)), (QStringList{"23", "24", "25", "26", "27", "28", "29", "30"}));
    }

    void rightsRows()
    {
        addRights(QStringLiteral("Clerk"), QStringLiteral("Y"), QStringLiteral("y"), QStringLiteral("N"));
        addRights(QStringLiteral("Clerk"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                  QStringLiteral("Card"));
        const RightsRow clerk = RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("clerk"));
        QVERIFY(clerk.found);
        QVERIFY(clerk.add);
        QVERIFY(!clerk.modify); // only an exact "Y" grants
        QVERIFY(!clerk.remove);
        QVERIFY(!RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("Manager")).found);
        QVERIFY(!RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("x' OR '1'='1")).found);
    }
};

QTEST_MAIN(BookStoreTest)
#include "tst_bookstore.moc"

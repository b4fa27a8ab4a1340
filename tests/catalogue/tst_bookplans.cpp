// The query plans of the statements the book stores run: each reads an index, none reads the whole
// Book table, and the list's page walk sorts nothing.

#include "catalogue/rules/BookListQuery.h"
#include "catalogue/rules/BookStore.h"
#include "core/rules/company/Numbering.h"
#include "core/rules/session/RightsRow.h"
#include "tests/catalogue/BookExchangeFixture.h"

using namespace pagelark;

Q_DECLARE_METATYPE(pl::BoundSql)
Q_DECLARE_METATYPE(pagelark::BookListFilter::Order)

namespace {

// Joins the plan's steps with " | " so a whole plan logs on one line and can be searched as one
// string. An empty plan gives an empty string.
QString planText(const QStringList &plan)
{
    return plan.join(QStringLiteral(" | "));
}

// A step that reads every row of a table without an index.
bool scansATable(const QStringList &plan)
{
    // A step that names an index after " USING " reads through that index and passes. For example,
    // "SCAN TABLE Book USING COVERING INDEX Book_AccessionVal" passes, while a bare "SCAN TABLE
    // Book" counts as reading the whole table. SEARCH steps never match the prefix, so they never
    // count.
    for (const QString &step : plan) {
        if (step.startsWith(QStringLiteral("SCAN TABLE")) && !step.contains(QStringLiteral(" USING ")))
            return true;
    }
    return false;
}

// A temporary B-tree is how the plan reports rows being ordered outside any index. Searching the
// joined text finds it in any step.
bool sorts(const QStringList &plan)
{
    return planText(plan).contains(QStringLiteral("USE TEMP B-TREE"));
}

// Puts the typed text into the filter field that matches the test's column name and sets the
// order. A name that matches none of these, such as the empty column of the "no search" row,
// leaves every text field at its default.
BookListFilter filterOn(const QString &column, const QString &typed, BookListFilter::Order order)
{
    BookListFilter filter;
    filter.order = order;
    if (column == QStringLiteral("AccessionNo"))
        filter.accessionNo = typed;
    else if (column == QStringLiteral("title"))
        filter.title = typed;
    else if (column == QStringLiteral("Subject"))
        filter.subject = typed;
    else if (column == QStringLiteral("Edition"))
        filter.edition = typed;
    else if (column == QStringLiteral("OT11"))
        filter.location = typed;
    return filter;
}

} // namespace

// One file of 300 books is shared by every test in this class. It is built in initTestCase and
// dropped in cleanupTestCase, so db() is usable only between the two.
class BookPlansTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<booktest::BookFiles> m_file;

    // m_file is null before initTestCase and after cleanupTestCase, so calling this outside those
    // bounds dereferences nothing valid.
    pl::Database &db() { return m_file->company(); }

    QStringList planOf(const pl::BoundSql &statement)
    {
        // The plan is asked of the same company database the queries run against, and the SQL is
        // logged beside it. A failing comparison then shows what the planner actually chose.
        const QStringList plan = db().queryPlan(statement);
        qInfo().noquote() << statement.sql << "->" << planText(plan);
        return plan;
    }

private slots:
    void initTestCase()
    {
        m_file = std::make_unique<booktest::BookFiles>();
        BookStore store(db());
        // Book i gets accession i+1, "Title i", one of seven subjects (i % 7) and OT14 900+i. For
        // example, i = 11 gives accession 12, "Title 11", "Subject 4" and OT14 911, the book the
        // saved-book test reads back.
        std::vector<BookRecord> books(300);
        for (int i = 0; i < 300; ++i) {
            books[std::size_t(i)][BookColumn::AccessionNo] = QString::number(i + 1);
            books[std::size_t(i)][BookColumn::title] = QStringLiteral("Title %1").arg(i);
            books[std::size_t(i)][BookColumn::Subject] = QStringLiteral("Subject %1").arg(i % 7);
            books[std::size_t(i)][BookColumn::OT14] = QString::number(900 + i);
        }
        // All 300 rows are stored before any plan is asked for, so every test plans against the
        // same contents.
        store.addAll(books);
    }
    void cleanupTestCase() { m_file.reset(); }

    void listPages_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<BookListFilter::Order>("order");
        // Each of the five filter columns is paired with both orders, giving ten rows.
        for (const char *column : {"AccessionNo", "title", "Subject", "Edition", "OT11"}) {
            QTest::addRow("%s, accession order", column)
                << QString::fromLatin1(column) << BookListFilter::Order::AccessionNo;
            QTest::addRow("%s, barcode order", column) << QString::fromLatin1(column) << BookListFilter::Order::Barcode;
        }
    }
    void listPages()
    {
        QFETCH(QString, column);
        QFETCH(BookListFilter::Order, order);
        // orderIndex.mid(5) drops the "Book_" prefix to give the walked column. For example,
        // "Book_BarcodeVal" becomes "BarcodeVal", which the expected step bounds with "<?".
        const QString orderIndex = order == BookListFilter::Order::Barcode ? QStringLiteral("Book_BarcodeVal")
                                                                           : QStringLiteral("Book_AccessionVal");
        // The same typed text "1" is used on every column, so only the column and the order vary
        // between rows.
        BookListQuery query(db(), filterOn(column, QStringLiteral("1"), order));

        // Many matches: the first page walks the order's index and stops at the page (or at the bound).
        const QStringList walk = planOf(query.pageStatement(BookListQuery::Walk::OrderIndex, 0, 21));
        // The first page must be a single bounded SEARCH through the order's index, with no other
        // step.
        QCOMPARE(walk,
                 QStringList{
                     QStringLiteral("SEARCH TABLE Book USING INDEX %1 (%2<?)").arg(orderIndex, orderIndex.mid(5))});
        // Without a temporary B-tree, rows leave in index order, so the walk can stop after the
        // page's 21 rows.
        QVERIFY(!sorts(walk));

        // Few matches: their keys and order values come from the filter's own index alone, and only
        // they are sorted.
        QCOMPARE(planOf(query.pageStatement(BookListQuery::Walk::FilterIndex, 0, 21)),
                 (QStringList{QStringLiteral("SEARCH TABLE Book USING COVERING INDEX Book_Filter_%1 (%1>? AND %1<?)")
                                  .arg(column),
                              QStringLiteral("USE TEMP B-TREE FOR ORDER BY")}));

        // The number of matches is counted in the filter's index alone.
        QCOMPARE(planOf(query.countStatement()),
                 QStringList{QStringLiteral("SEARCH TABLE Book USING COVERING INDEX Book_Filter_%1 (%1>? AND %1<?)")
                                 .arg(column)});
    }

    void unfilteredList_data()
    {
        QTest::addColumn<BookListFilter::Order>("order");
        QTest::addColumn<QString>("index");
        // Each order is paired with the index name its unfiltered walk must scan.
        QTest::newRow("accession order") << BookListFilter::Order::AccessionNo << "Book_AccessionVal";
        QTest::newRow("barcode order") << BookListFilter::Order::Barcode << "Book_BarcodeVal";
    }
    void unfilteredList()
    {
        QFETCH(BookListFilter::Order, order);
        QFETCH(QString, index);
        BookListFilter filter;
        filter.order = order;
        BookListQuery query(db(), filter);
        // With no filter, the first page of 21 rows must take the order-index walk.
        QCOMPARE(query.walkFor(0, 21), BookListQuery::Walk::OrderIndex);
        // Opening the list: 21 entries of the order's index, then the count of one index.
        QCOMPARE(planOf(query.pageStatement(BookListQuery::Walk::OrderIndex, 0, 21)),
                 QStringList{QStringLiteral("SCAN TABLE Book USING COVERING INDEX ") + index});
        // Only that the count reads through some index is checked, not which one.
        QVERIFY(!scansATable(planOf(query.countStatement())));
    }

    // The list follows a saved book by reading its row by its key alone, with or without a search: one
    // seek, whatever the filters' indexes hold. Where the row goes is found among the rows shown.
    void aSavedBookIsReadByItsKey_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("listed");
        // "listed" is whether book 12 is expected to match the search. "title 1" is expected to
        // match "Title 11" in spite of the case. "Subject 1" does not match its "Subject 4".
        // Edition and OT11 were never set in initTestCase.
        QTest::newRow("no search") << ""
                                   << "" << true;
        QTest::newRow("accession, listed") << "AccessionNo"
                                           << "1" << true;
        QTest::newRow("title, listed") << "title"
                                       << "title 1" << true;
        QTest::newRow("subject, not listed") << "Subject"
                                             << "Subject 1" << false;
        QTest::newRow("edition") << "Edition"
                                 << "1" << false;
        QTest::newRow("location") << "OT11"
                                  << "R" << false;
    }
    void aSavedBookIsReadByItsKey()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, listed);
        // Book 12: accession 12, "Title 11", "Subject 4".
        BookListQuery query(db(), filterOn(column, typed, BookListFilter::Order::Barcode));
        // Whatever the filter, the row statement is one seek on the rowid.
        QCOMPARE(planOf(query.rowStatement(12)),
                 QStringList{QStringLiteral("SEARCH TABLE Book USING INTEGER PRIMARY KEY (rowid=?)")});
        const std::optional<BookListRow> row = query.row(12);
        // The row comes back only when book 12 matches the search, as "listed" says.
        QCOMPARE(row.has_value(), listed);
        if (row) {
            QCOMPARE(row->cells.value(1), QStringLiteral("Title 11"));
            // 911 is the OT14 value initTestCase gave book 12 (900 + 11), and 12 is its key.
            QCOMPARE(placeOf(*row, BookListFilter::Order::Barcode), (BookListPlace{911, 12}));
        }
    }

    void severalFiltersSearchTheNarrowest()
    {
        BookListFilter filter;
        filter.title = QStringLiteral("Title 29");  // 11 books
        filter.subject = QStringLiteral("Subject"); // every book
        BookListQuery query(db(), filter);
        // "Title 29" matches Title 29 and Title 290 to Title 299: 1 + 10 = 11.
        QCOMPARE(query.count(), 11LL);
        // Eleven matches fit inside a page of 21, so the filter-index walk is chosen over walking
        // the order's index.
        QCOMPARE(query.walkFor(0, 21), BookListQuery::Walk::FilterIndex);
        const QStringList plan = planOf(query.pageStatement(BookListQuery::Walk::FilterIndex, 0, 21));
        // Only the first step is compared. The title's index drives the search even though the
        // subject filter is set too, and it is not read as covering.
        QCOMPARE(plan.value(0),
                 QStringLiteral("SEARCH TABLE Book USING INDEX Book_Filter_title (title>? AND title<?)"));
        // The count uses the same narrowest index, the title one, as the page.
        QCOMPARE(planOf(query.countStatement()),
                 QStringList{"SEARCH TABLE Book USING INDEX Book_Filter_title (title>? AND title<?)"});
    }

    void lookups_data()
    {
        QTest::addColumn<pl::BoundSql>("statement");
        QTest::addColumn<QString>("plan");
        using L = BookStore::Lookup;
        QTest::newRow("accession duplicate")
            << BookStore::statement(L::AccessionTaken, QStringLiteral("1"))
            << "SEARCH TABLE Book USING COVERING INDEX Book_Filter_AccessionNo (AccessionNo=?)";
        QTest::newRow("accession duplicate of another book")
            << BookStore::statement(L::AccessionTakenByOther, QStringLiteral("1"), 5)
            << "SEARCH TABLE Book USING COVERING INDEX Book_Filter_AccessionNo (AccessionNo=?)";
        QTest::newRow("title duplicate") << BookStore::statement(L::TitleTaken, QStringLiteral("T"))
                                         << "SEARCH TABLE Book USING COVERING INDEX Book_Filter_title (title=?)";
        // VoucherNamesBook takes no text, only the book id 5.
        QTest::newRow("voucher names a book") << BookStore::statement(L::VoucherNamesBook, QString(), 5)
                                              << "SEARCH TABLE Voucher USING COVERING INDEX Voucher_BookID (BookID=?)";
        QTest::newRow("next accession") << BookStore::statement(L::LargestAccession)
                                        << "SEARCH TABLE Book USING COVERING INDEX Book_AccessionVal";
        // "SEARCH TABLE X" alone is the last row of the table's key: one seek.
        QTest::newRow("next BookID") << largestNumberStatement(NumberSeries::BookID) << "SEARCH TABLE Book";
        QTest::newRow("next CardID") << largestNumberStatement(NumberSeries::CardID) << "SEARCH TABLE Card";
        QTest::newRow("next card number")
            << largestNumberStatement(NumberSeries::CardNo) << "SEARCH TABLE Card USING COVERING INDEX Card_CardNo";
        QTest::newRow("next GroupID") << largestNumberStatement(NumberSeries::GroupID) << "SEARCH TABLE Group1";
        QTest::newRow("next VoucherID") << largestNumberStatement(NumberSeries::VoucherID) << "SEARCH TABLE Voucher";
        // Issue and return serials share Voucher_Type_SrNo and differ only in the TransactionType
        // bound to "?".
        QTest::newRow("next issue serial")
            << largestNumberStatement(NumberSeries::IssueSrNo)
            << "SEARCH TABLE Voucher USING COVERING INDEX Voucher_Type_SrNo (TransactionType=?)";
        QTest::newRow("next return serial")
            << largestNumberStatement(NumberSeries::ReceiptSrNo)
            << "SEARCH TABLE Voucher USING COVERING INDEX Voucher_Type_SrNo (TransactionType=?)";
    }
    void lookups()
    {
        QFETCH(pl::BoundSql, statement);
        QFETCH(QString, plan);
        // Each lookup must plan as exactly one step, equal to the expected text.
        QCOMPARE(planOf(statement), QStringList{plan});
    }

    // A position's rights rows are the entry's few rows (one per position), its name compared in upper case.
    void rightsRow()
    {
        // The entry "Book" and the position "CLERK" are planned together. Only the first step is
        // compared exactly, and the rest is checked only for whole-table reads.
        const QStringList plan = planOf(RightsRow::statement(QStringLiteral("Book"), QStringLiteral("CLERK")));
        QCOMPARE(plan.value(0),
                 QStringLiteral("SEARCH TABLE UserProfile USING INDEX UserProfile_Entry_Position (Entry=?)"));
        QVERIFY(!scansATable(plan));
    }
};

// A GUI-less main is used, since these tests draw nothing.
QTEST_GUILESS_MAIN(BookPlansTest)
#include "tst_bookplans.moc"

/*
 * Checks the book store, the book list query and its pages, and the rights lookup against a fresh
 * company file for every test. Each slot writes rows through the helpers in the anonymous
 * namespace, which all reach the one company database held by the file-scope pointer. It then
 * drives BookStore, BookListQuery or BookListPages and compares what they return with the rows as
 * stored. init creates that company file before every slot and cleanup drops it after, so no slot
 * sees another's rows. The slots ending in _data add rows of inputs and expected results, and the
 * slot of the same name without the suffix runs once for each row.
 */
#include "catalogue/rules/BookChanges.h"
#include "catalogue/rules/BookListQuery.h"
#include "catalogue/rules/BookStore.h"
#include "core/rules/session/RightsRow.h"
#include "platform/data/Today.h"
#include "tests/catalogue/BookRows.h"
#include "tests/support/CompanyFiles.h"

#include <QtTest>
#include <memory>

using namespace pagelark;

namespace {

// The company file of the running test, and the book rows written into it.
std::unique_ptr<pltest::CompanyFiles> files;

// Valid only between init and cleanup, while files holds a company file; every helper below goes
// through it.
pl::Database &db()
{
    return files->company();
}

// Title and subject default to non-empty text and the barcode to a null variant; a null QVariant
// for accession or title leaves that column empty, as book 6 in listFiltersArePrefixes needs.
void addBook(long long id, const QVariant &accession, const QVariant &title = QStringLiteral("A Title"),
             const QVariant &barcode = {}, const QVariant &subject = QStringLiteral("General"))
{
    booktest::bookrows::addBook(db(), id, accession, title, barcode, subject);
}

// A voucher row naming bookId is what makes removeAll keep that book in
// bulkDeleteKeepsBooksAVoucherNames.
void addVoucher(long long voucherId, long long bookId, const QString &type = QStringLiteral("Receipt"))
{
    booktest::bookrows::addVoucher(db(), voucherId, bookId, type);
}

// Grant flags go in as text so that rightsRows can show that only an exact "Y" counts as granted.
void addRights(const QString &position, const QString &add, const QString &modify, const QString &remove,
               const QString &entry = QStringLiteral("Book"))
{
    booktest::bookrows::addRights(db(), position, add, modify, remove, entry);
}

// Reads the column straight from the table, not through BookStore, so a test sees what was really
// stored.
QVariant bookValue(long long id, const QString &column)
{
    return booktest::bookrows::bookValue(db(), id, column);
}

long long bookCount()
{
    return booktest::bookrows::bookCount(db());
}

// The first cell of each row is the accession number; a book with no accession shows "0" there.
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

private slots:
    // QtTest calls init before each test function and before each of its data rows, so every row
    // starts from an empty company file.
    void init() { files = std::make_unique<pltest::CompanyFiles>(); }
    void cleanup() { files.reset(); }

    // The next id is one past the largest BookID (5 gives 6), not one past the count. The next
    // accession is one past the largest leading number among accessions: "7" counts 7 and "12A"
    // counts 12, while "B20" does not raise it, so the answer is 13.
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

    // A typed text is taken only when it equals a stored one as a whole, with letters compared
    // without case; characters that SQL LIKE or GLOB treat as patterns, and quotes, match only
    // themselves, so "[b]" finds "[B]" but "A-1%" and "x' OR '1'='1" find nothing.
    void duplicateChecksCompareTheTextItself_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::newRow("same text") << "A-100" << true;
        QTest::newRow("other case") << "a-100" << true;
        QTest::newRow("a prefix alone") << "A-10" << false;
        QTest::newRow("star is a character") << "1*" << false;
        QTest::newRow("question mark is a character") << "?" << false;
        QTest::newRow("hash is a character") << "#" << false;
        QTest::newRow("brackets are characters") << "[A]" << false;
        QTest::newRow("an open bracket is no error") << "[" << false;
        QTest::newRow("percent is a character") << "A-1%" << false;
        QTest::newRow("underscore is a character") << "A_100" << false;
        QTest::newRow("stored brackets") << "[b]" << true;
        QTest::newRow("a quote is just a character") << "O'Brien" << true;
        QTest::newRow("quote trick cannot widen") << "x' OR '1'='1" << false;
    }
    void duplicateChecksCompareTheTextItself()
    {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        // Books 1 to 6 each use the same text as accession and title, so both checks below run
        // against one set.
        int key = 0;
        for (const QString &text : {QStringLiteral("A-100"), QStringLiteral("O'Brien"), QStringLiteral("12"),
                                    QStringLiteral("A"), QStringLiteral("7"), QStringLiteral("[B]")})
            addBook(++key, text, text);
        BookStore store(db());
        QCOMPARE(store.accessionTaken(typed), taken);
        QCOMPARE(store.titleTaken(typed), taken);
    }

    // The second argument names the book being edited and leaves its own row out, so book 1 may
    // keep "a-1" while book 2's "A-2" still counts as taken.
    void aChangedBookMayKeepItsOwnAccession()
    {
        addBook(1, QStringLiteral("A-1"));
        addBook(2, QStringLiteral("A-2"));
        BookStore store(db());
        QVERIFY(!store.accessionTaken(QStringLiteral("a-1"), 1));
        QVERIFY(store.accessionTaken(QStringLiteral("A-2"), 1));
        QVERIFY(store.accessionTaken(QStringLiteral("A-1")));
    }

    // Cost text is stored as the number it begins with: "1,200" stops at the comma and stores 1,
    // while empty or non-numeric text stores 0.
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
        // Book 4 already exists, so addNew gives the new book key 5 whatever BookID the record
        // carries.
        addBook(4, QStringLiteral("4"));
        BookRecord book;
        book[BookColumn::BookID] = QStringLiteral("99"); // a new book takes the next key, not this
        book[BookColumn::AccessionNo] = QStringLiteral("12B");
        book[BookColumn::OT14] = QStringLiteral("BC-7");
        book[BookColumn::Cost] = cost;
        QCOMPARE(BookStore(db()).addNew(book), 5LL);
        QCOMPARE(bookValue(5, QStringLiteral("Cost")).toDouble(), stored);
        // A new book is stored as Available with IssueID 0 and an empty Date, none of which the
        // record set.
        QCOMPARE(bookValue(5, QStringLiteral("Status")).toString(), QStringLiteral("Available"));
        QCOMPARE(bookValue(5, QStringLiteral("IssueID")).toLongLong(), 0LL);
        QCOMPARE(bookValue(5, QStringLiteral("Date")).toString(), QString());
        // AccessionVal takes the leading number of "12B", which is 12, and BarcodeVal is 0 because
        // "BC-7" starts with no digit.
        QCOMPARE(bookValue(5, QStringLiteral("AccessionVal")).toDouble(), 12.0);
        QCOMPARE(bookValue(5, QStringLiteral("BarcodeVal")).toDouble(), 0.0);
    }

    // The list's orders and the next accession read these stored values: every write keeps them in step,
    // also one that does not name them.
    void storedValuesFollowEveryWrite()
    {
        // Book 1 gets AccessionVal 15 from "15 A" and BarcodeVal 2.5 from "2.5"; book 2 has no
        // accession and gets 0.
        addBook(1, QStringLiteral("15 A"), QStringLiteral("T"), QStringLiteral("2.5"));
        addBook(2, QVariant(), QStringLiteral("T"), QVariant());
        QCOMPARE(bookValue(1, QStringLiteral("AccessionVal")).toDouble(), 15.0);
        QCOMPARE(bookValue(1, QStringLiteral("BarcodeVal")).toDouble(), 2.5);
        QCOMPARE(bookValue(2, QStringLiteral("AccessionVal")).toDouble(), 0.0);
        // A raw UPDATE that bypasses BookStore still refreshes both values, so the database itself
        // keeps them in step with AccessionNo and OT14.
        db().execute(QStringLiteral("UPDATE Book SET AccessionNo = '40', OT14 = 'X' WHERE BookID = 1"));
        QCOMPARE(bookValue(1, QStringLiteral("AccessionVal")).toDouble(), 40.0);
        QCOMPARE(bookValue(1, QStringLiteral("BarcodeVal")).toDouble(), 0.0);
        // Writing AccessionVal directly does not stick: it is worked out again from AccessionNo,
        // still "40", so the next accession stays 41.
        db().execute(QStringLiteral("UPDATE Book SET AccessionVal = 7 WHERE BookID = 1"));
        QCOMPARE(bookValue(1, QStringLiteral("AccessionVal")).toDouble(), 40.0);
        QCOMPARE(BookStore(db()).nextAccessionNo(), QStringLiteral("41"));

        // Lowering the largest accession from 40 to 3 lowers the next one to 4, so the maximum is
        // read afresh and not kept as a running high mark.
        BookRecord changed = *BookStore(db()).find(1);
        changed[BookColumn::AccessionNo] = QStringLiteral("3");
        BookStore(db()).replace(changed);
        QCOMPARE(BookStore(db()).nextAccessionNo(), QStringLiteral("4"));
    }

    // Whoever shows books hears of each one added, written again or deleted; a delete that finds no
    // book tells nothing. Before a book is written again or deleted, they hear it is about to be, while
    // the book still reads as it was (a list notes where it stood).
    void singleBookChangesAreTold()
    {
        // BookChanges is a single shared instance, so these spies hear the store created below.
        QSignalSpy saved(&BookChanges::instance(), &BookChanges::saved);
        QSignalSpy deleted(&BookChanges::instance(), &BookChanges::deleted);
        QStringList barcodesBefore;
        // changing fires before the write, so this query reads the barcode the row still held.
        // Three calls arrive and none for addNew: the first reads the new book's barcode, stored
        // as empty text rather than null (IFNULL did not replace it); the last, for a book already
        // gone, finds no row and also reads as empty text.
        const QMetaObject::Connection noting = connect(
            &BookChanges::instance(), &BookChanges::changing, this, [&barcodesBefore](qint64 bookId) {
                barcodesBefore << db().scalar(QStringLiteral("SELECT IFNULL(OT14, '-') FROM Book WHERE BookID = ?"),
                                              {bookId})
                                      .toString();
            });
        BookStore store(db());
        BookRecord book;
        book[BookColumn::AccessionNo] = QStringLiteral("1");
        book[BookColumn::title] = QStringLiteral("T");
        const qint64 key = store.addNew(book);
        book = *store.find(key);
        book[BookColumn::OT14] = QStringLiteral("NEW-1");
        store.replace(book);
        // One saved signal comes from addNew and one from replace, each carrying the book key.
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0).at(0).toLongLong(), key);
        QCOMPARE(saved.at(1).at(0).toLongLong(), key);

        // The second remove finds no row: deleted stays at one, though changing still fires, which
        // gives the third entry below.
        store.remove(key);
        store.remove(key);
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).at(0).toLongLong(), key);
        disconnect(noting);
        // The update, then the delete that found the book, then the one that found none.
        QCOMPARE(barcodesBefore, (QStringList{"", "NEW-1", ""}));
    }

    // NULL Cost and IssueID read back as "0", while another null column such as Author reads as
    // empty text; find gives an empty optional for a key with no row.
    void readingShowsEmptyCostAndIssueAsZero()
    {
        addBook(4, QStringLiteral("9"));
        db().execute(QStringLiteral("UPDATE Book SET IssueID = NULL, Cost = NULL WHERE BookID = 4"));
        const std::optional<BookRecord> book = BookStore(db()).find(4);
        QVERIFY(book);
        QCOMPARE((*book)[BookColumn::Cost], QStringLiteral("0"));
        QCOMPARE((*book)[BookColumn::IssueID], QStringLiteral("0"));
        QCOMPARE((*book)[BookColumn::Author], QString());
        QVERIFY(!BookStore(db()).find(99));
    }

    // The record's keys read the stored value as a key column reads it, so the issue and return windows see
    // the same book, voucher and card the row holds.
    void recordKeysReadAsTheRow_data()
    {
        QTest::addColumn<QString>("stored");
        // The rows store an integer, one past exact double range, a fraction, numeric text, plain
        // text and NULL; whatever the row's key() makes of each, the record's accessors must give
        // the same.
        QTest::newRow("whole number") << "7";
        QTest::newRow("past double precision") << "9007199254740993";
        QTest::newRow("half rounds to even") << "2.5";
        QTest::newRow("text number") << "'12'";
        QTest::newRow("text") << "'x'";
        QTest::newRow("null") << "NULL";
    }

    void recordKeysReadAsTheRow()
    {
        QFETCH(QString, stored);
        addBook(4, QStringLiteral("9"));
        // The value is pasted into the SQL unquoted unless the row quotes it, so each one keeps
        // its own storage type.
        db().execute(QStringLiteral("UPDATE Book SET IssueID = %1, CardID = %1 WHERE BookID = 4").arg(stored));
        pl::Recordset row = db().query(QStringLiteral("SELECT IssueID, CardID FROM Book WHERE BookID = 4"));
        QVERIFY(row.next());
        const std::optional<BookRecord> book = BookStore(db()).find(4);
        QVERIFY(book);
        QCOMPARE(book->bookId(), 4);
        // The row's key() is the reference here: it reads the column as a key column does.
        QCOMPARE(book->issueId(), row.key(QStringLiteral("IssueID")));
        QCOMPARE(book->cardId(), row.key(QStringLiteral("CardID")));
    }

    void recordIsOutUnlessAvailable_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("out");
        // isOut is false only for Available, in any letter case; any other status, even an empty
        // one, counts as out.
        QTest::newRow("available") << "Available" << false;
        QTest::newRow("any case") << "aVAILABLE" << false;
        QTest::newRow("issued") << "Issue" << true;
        QTest::newRow("empty") << "" << true;
    }

    void recordIsOutUnlessAvailable()
    {
        QFETCH(QString, status);
        QFETCH(bool, out);
        BookRecord book;
        book[BookColumn::Status] = status;
        QCOMPARE(book.isOut(), out);
    }

    void issueLine()
    {
        BookRecord book;
        book[BookColumn::Status] = QStringLiteral("Issue");
        book[BookColumn::CardNo] = QStringLiteral("15");
        book[BookColumn::Name] = QStringLiteral("Member One");
        book[BookColumn::IssueDate] = QStringLiteral("05-Jan-24");
        // The issue date "05-Jan-24" is written again as dd-MM-yyyy with the year in full.
        QCOMPARE(bookIssueLine(book), QStringLiteral("Issued to Card No : 15 , Name : Member One As On 05-01-2024"));
        {
            // FixedToday pins today's date until this block ends, and under it the two-digit year
            // 30 comes out as 2030.
            const pl::FixedToday today(QDate(2026, 12, 14));
            book[BookColumn::IssueDate] = QStringLiteral("05-Jan-30");
            QCOMPARE(bookIssueLine(book),
                     QStringLiteral("Issued to Card No : 15 , Name : Member One As On 05-01-2030"));
        }
        // Text that does not read as a date is printed unchanged, and an Available book gets no
        // line at all.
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
        // With no filter every book is listed in order of the accession's leading number: book 6
        // (no accession, shown "0") and "C-1" to "C-3" all count 0 and come before "1", "1A",
        // "10", "21", "31", "123".
        QTest::newRow("no filter lists every book, empty columns too")
            << ""
            << "" << QStringList{"0", "C-1", "C-2", "C-3", "1", "1A", "10", "21", "31", "123"};
        QTest::newRow("starts with 1") << "1"
                                       << "" << QStringList{"1", "1A", "10", "123"};
        // Filters match the start of the column, letters in any case, and characters such as *, #,
        // [, ?, % and _ match only themselves.
        QTest::newRow("title prefix, any case") << ""
                                                << "the" << QStringList{"1", "21"};
        QTest::newRow("a quote in a filter") << ""
                                             << "o'" << QStringList{"10"};
        QTest::newRow("nothing") << "9"
                                 << "" << QStringList{};
        QTest::newRow("a star is no wildcard") << "*"
                                               << "" << QStringList{};
        QTest::newRow("a star in a title") << ""
                                           << "*n" << QStringList{"C-1"};
        QTest::newRow("a hash in a title") << ""
                                           << "c#" << QStringList{"C-2"};
        QTest::newRow("a bracket in a title") << ""
                                              << "[draft" << QStringList{"C-3"};
        QTest::newRow("a question mark is no wildcard") << ""
                                                        << "?" << QStringList{};
        QTest::newRow("percent is no wildcard") << ""
                                                << "%" << QStringList{};
        QTest::newRow("underscore is no wildcard") << ""
                                                   << "th_" << QStringList{};
        // Both filters must hold: accession starting with 1 and title starting with "o" leaves
        // "10" (O'Henry) and "123" (Other).
        QTest::newRow("both filters") << "1"
                                      << "o" << QStringList{"10", "123"};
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
        addBook(7, QStringLiteral("C-1"), QStringLiteral("*NIX tools"));
        addBook(8, QStringLiteral("C-2"), QStringLiteral("C# in depth"));
        addBook(9, QStringLiteral("C-3"), QStringLiteral("[Draft] notes"));
        addBook(10, QStringLiteral("31"), QStringLiteral("Questions?"));
        BookListFilter filter;
        filter.accessionNo = accession;
        filter.title = title;
        BookListQuery query(db(), filter);
        // rows(0, -1) asks for every matching row, and count() must agree with its length.
        QCOMPARE(accessionsOf(query.rows(0, -1)), listed);
        QCOMPARE(query.count(), listed.size());
        // Both ways of finding a page give the same rows.
        for (const auto walk : {BookListQuery::Walk::OrderIndex, BookListQuery::Walk::FilterIndex}) {
            for (const long long first : {0LL, 1LL, 3LL}) {
                const pl::BoundSql page = query.pageStatement(walk, first, 2, false);
                pl::Recordset found = db().query(page.sql, page.params);
                QStringList shown;
                // A null accession is shown as "0" so the page matches what rows() puts in the
                // first cell.
                while (found.next())
                    shown << (found.isNull(QStringLiteral("AccessionNo")) ? QStringLiteral("0")
                                                                          : found.text(QStringLiteral("AccessionNo")));
                QCOMPARE(shown, listed.mid(first, 2));
            }
        }
    }

    // A page walks the order's index while enough books match; when few do, it reads just those; when
    // the matches lie further along the order than their number suggests, the walk gives way too.
    void aPageReadsTheCheaperWay()
    {
        // 5000 books with accessions 1 to 5000: every 500th (i = 0, 500, ...) has a Rare title and
        // the rest are Common, and i from 3500 on, accessions 3501 to 5000, has subject Late.
        std::vector<BookRecord> books(5000);
        for (int i = 0; i < 5000; ++i) {
            BookRecord &book = books[std::size_t(i)];
            book[BookColumn::AccessionNo] = QString::number(i + 1);
            book[BookColumn::title] = i % 500 == 0 ? QStringLiteral("Rare %1").arg(i) : QStringLiteral("Common");
            book[BookColumn::Subject] = i >= 3500 ? QStringLiteral("Late") : QStringLiteral("Early");
        }
        BookStore(db()).addAll(books);
        BookListFilter filter;
        filter.title = QStringLiteral("rare");
        BookListQuery rare(db(), filter);
        // Ten rare books out of 5000 are few enough that the page reads just the matches, which
        // come in accession order 1, 501, 1001.
        QCOMPARE(rare.walkFor(0, 21), BookListQuery::Walk::FilterIndex);
        QCOMPARE(accessionsOf(rare.rows(0, 21)).mid(0, 3), (QStringList{"1", "501", "1001"}));

        filter.title = QStringLiteral("comm");
        BookListQuery common(db(), filter);
        // Common matches 4990 books, so the page follows the order index; accession 1 is Rare, so
        // the list starts at 2.
        QCOMPARE(common.walkFor(0, 21), BookListQuery::Walk::OrderIndex);
        QCOMPARE(accessionsOf(common.rows(0, 3)), (QStringList{"2", "3", "4"}));

        filter.title.clear();
        filter.subject = QStringLiteral("late");
        BookListQuery late(db(), filter);
        // The 1500 Late books lie after accession 3500, yet at start 0 the walk still follows the
        // order index. The page starting at 21 begins with the 22nd Late book, 3501 + 21 = 3522.
        QCOMPARE(late.walkFor(0, 21), BookListQuery::Walk::OrderIndex);
        const std::vector<BookListRow> page = late.rows(21, 21);
        QCOMPARE(page.size(), std::size_t(21));
        QCOMPARE(page.front().cells.value(0), QStringLiteral("3522"));
    }

    void barcodeOrderPutsTextFirst()
    {
        addBook(1, QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("20"));
        addBook(2, QStringLiteral("2"), QStringLiteral("t"), QStringLiteral("BC9"));
        addBook(3, QStringLiteral("3"), QStringLiteral("t"), QStringLiteral("3.5x"));
        addBook(4, QStringLiteral("4"), QStringLiteral("t"), QStringLiteral("100"));
        BookListFilter filter;
        filter.order = BookListFilter::Order::Barcode;
        // Barcode order sorts by the barcode's leading number: "BC9" counts 0 and comes first,
        // then "3.5x" at 3.5, "20" and "100".
        QCOMPARE(accessionsOf(BookListQuery(db(), filter).rows(0, -1)), (QStringList{"2", "3", "1", "4"}));
        BookListPages pages;
        pages.reload(db(), filter);
        // The second argument is the position of the first row, so starting at 2 skips BC9 and
        // 3.5x and the last two books remain.
        QCOMPARE(accessionsOf(pages.page(db(), 2, 21)), (QStringList{"1", "4"}));
    }

    void pagesFollowChangesToTheData()
    {
        for (int i = 1; i <= 30; ++i)
            addBook(i, QString::number(i));
        BookListPages pages;
        pages.reload(db(), {});
        QCOMPARE(pages.count(db()), 30LL);
        // The delete goes straight to the table, yet count and page both reflect it without
        // another reload.
        db().execute(QStringLiteral("DELETE FROM Book WHERE BookID = 22"));
        QCOMPARE(pages.count(db()), 29LL);
        // From position 21 the rows are accessions 23 to 30: 1 to 21 fill positions 0 to 20, and
        // 22 is gone.
        QCOMPARE(accessionsOf(pages.page(db(), 21, 21)), (QStringList{"23", "24", "25", "26", "27", "28", "29", "30"}));
    }

    void rightsRows()
    {
        addRights(QStringLiteral("Clerk"), QStringLiteral("Y"), QStringLiteral("y"), QStringLiteral("N"));
        addRights(QStringLiteral("Clerk"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"),
                  QStringLiteral("Card"));
        // The lookup finds the Clerk row from "clerk", so position names compare without case, and
        // it takes the row for the Book entry, not the one for Card.
        const RightsRow clerk = RightsRow::lookup(db(), QStringLiteral("Book"), QStringLiteral("clerk"));
        QVERIFY(clerk.found);
        QVERIFY(clerk.add);
        QVERIFY(!clerk.modify); // only an exact "Y" grants
        QVERIFY(!clerk.remove);
        // Position names are names, not patterns.
        for (const char *other : {"Manager", "CL*", "CL?RK", "C[L]ERK", "CLER", "x' OR '1'='1"})
            QVERIFY2(!RightsRow::lookup(db(), QStringLiteral("Book"), QLatin1String(other)).found, other);
    }

    void bulkDeleteKeepsBooksAVoucherNames()
    {
        for (int i = 1; i <= 5; ++i)
            addBook(i, QString::number(i));
        addVoucher(1, 2, QStringLiteral("Issue"));
        addVoucher(2, 4, QStringLiteral("Receipt"));
        // Books no voucher names are deleted; a voucher of either type keeps its book, and a key
        // with no row is kept with the NotFound reason.
        const BookDeletion done = BookStore(db()).removeAll({1, 2, 3, 4, 77});
        QCOMPARE(done.deleted, (std::vector<qint64>{1, 3}));
        QCOMPARE(done.kept.size(), std::size_t(3));
        QCOMPARE(done.kept[0].bookId, 2LL);
        QCOMPARE(done.kept[0].reason, KeptBook::Reason::NamedByVoucher);
        QCOMPARE(done.kept[1].bookId, 4LL);
        QCOMPARE(done.kept[1].reason, KeptBook::Reason::NamedByVoucher);
        QCOMPARE(done.kept[2].bookId, 77LL);
        QCOMPARE(done.kept[2].reason, KeptBook::Reason::NotFound);
        // Books 2, 4 and 5 remain, since 5 was never asked for.
        QCOMPARE(bookCount(), 3LL);
    }

    void aBulkDeleteThatFailsPartWayDeletesNothing()
    {
        for (int i = 1; i <= 4; ++i)
            addBook(i, QString::number(i));
        // The temporary trigger aborts the delete of book 3, after 1 and 2 may already have been
        // deleted.
        db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Book WHEN OLD.BookID = 3 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        // The DbError must leave all four books and no open transaction, so removeAll rolls the
        // whole batch back.
        QVERIFY_THROWS_EXCEPTION(pl::DbError, BookStore(db()).removeAll({1, 2, 3, 4}));
        QCOMPARE(bookCount(), 4LL);
        QVERIFY(!db().inTransaction());
    }
};

// QTEST_MAIN supplies main; the moc include is needed because this .cpp file declares the Q_OBJECT
// class.
QTEST_MAIN(BookStoreTest)
#include "tst_bookstore.moc"

#pragma once
// The book list: books whose five filter columns start with the typed texts, ordered by the
// numeric value of the accession number or of the barcode, read whole or one page at a time.

#include "platform/data/Database.h"

#include <QStringList>
#include <QtNumeric>
#include <optional>
#include <vector>

namespace pagelark {

struct BookListFilter
{
    enum class Order { AccessionNo, Barcode };

    QString accessionNo;
    QString title;
    QString subject;
    QString edition;
    QString location;
    Order order = Order::AccessionNo;
};

struct BookListRow
{
    qint64 key = 0;
    QString bookId;
    // Acc. No., Title, Author, Subject, Publisher, Location, Edition, Year, Pages, Vol, Source, Cost, Barcode.
    QStringList cells;
    // The stored numeric values the two orders read.
    double accessionValue = 0;
    double barcodeValue = 0;
};

// Where a row stands in a list of that order: by the order's value, then by key.
using BookListPlace = std::pair<double, qint64>;
BookListPlace placeOf(const BookListRow &row, BookListFilter::Order order);

// A filter keeps the books whose column starts with the typed text, taken as it stands (no character
// is a wildcard) and compared without regard to case; an empty filter keeps every book. Each filter
// column and each order has an index, so no query reads the whole table.
class BookListQuery
{
public:
    // How a page is found.
    enum class Walk {
        // Along the order's index, skipping the books that do not pass, up to the end of the page. With
        // filters it reads each book it passes and goes only so far (a bound along the index): when the
        // page is not full by then, the matches are spread unevenly and the filter's index is read instead.
        OrderIndex,
        // Every match's key and order values from the index of the filter column that keeps the fewest
        // books, sorted: reads only the matches, from the index alone. Taken when they are few enough.
        FilterIndex,
    };

    BookListQuery(pl::Database &db, BookListFilter filter);

    // The number of matching books (kept once read).
    long long count();
    // Rows from `offset` on, at most `limit` of them (all with a negative limit), in list order.
    std::vector<BookListRow> rows(long long offset, long long limit);
    // The walk rows() tries first for that page.
    Walk walkFor(long long offset, long long limit);
    // The book's row when it is stored and passes the filters, read by its key alone.
    std::optional<BookListRow> row(qint64 key);
    const BookListFilter &filter() const { return m_filter; }

    // The statements behind count() and rows(), for reading their query plans. A page statement gives
    // the keys of the page (keysOnly) or its whole rows. A walk with filters stops at the bound (the
    // order value and key of an entry of the order's index; by default none).
    pl::BoundSql countStatement();
    pl::BoundSql pageStatement(Walk walk, long long offset, long long limit, bool keysOnly = true,
                               std::pair<double, qint64> bound = {qInf(), 0});
    pl::BoundSql rowStatement(qint64 key) const;

private:
    struct Condition
    {
        QString column;
        QString index;
        QVariantList bounds;
    };

    // The filter whose index keeps the fewest books; only called with filters.
    const Condition &narrowest();
    // About how many books there are (the largest key).
    long long total();
    // About how many books the walk passes to fill a page ending there, if the matches are spread evenly.
    long long walkEstimate(long long pageEnd);
    // The entry of the order's index that many entries from its start, or none past the end.
    std::optional<std::pair<double, qint64>> orderEntry(long long position);
    std::vector<qint64> pageKeys(const pl::BoundSql &statement);
    QString whereClause() const;
    QVariantList whereParams() const;

    pl::Database &m_db;
    BookListFilter m_filter;
    QString m_orderColumn;
    QString m_orderIndex;
    std::vector<Condition> m_conditions;
    std::optional<long long> m_count;
    std::optional<long long> m_total;
    std::optional<std::size_t> m_narrowest;
    long long m_narrowestMatches = 0;
};

// The rows of these keys, in the order given; keys of books gone meanwhile are left out.
std::vector<BookListRow> bookListRowsOf(pl::Database &db, const std::vector<qint64> &keys);
// The statement that reads the rows of at most 500 keys, in no particular order.
pl::BoundSql bookListRowsStatement(const std::vector<qint64> &keys);

// One book list query as the list window pages through it: the number of matches is kept while
// the data file is unchanged, and each page is read alone. Any change to the data file counts again.
class BookListPages
{
public:
    // Runs the query afresh.
    void reload(pl::Database &db, const BookListFilter &filter);
    long long count(pl::Database &db);
    std::vector<BookListRow> page(pl::Database &db, long long firstRow, int size);

private:
    void refreshIfChanged(pl::Database &db);

    BookListFilter m_filter;
    std::optional<BookListQuery> m_query;
    std::pair<long long, long long> m_stamp{-1, -1};
    const pl::Database *m_db = nullptr;
};

} // namespace pagelark

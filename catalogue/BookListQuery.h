#pragma once
// The book list: books whose five filter columns start with the typed texts, ordered by the
// numeric value of the accession number or of the barcode, read whole or one page at a time.

#include "platform/data/Database.h"

#include <QStringList>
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
    QString bookId;
    // Acc. No., Title, Author, Subject, Publisher, Location, Edition, Year, Pages, Vol, Source, Cost, Barcode.
    QStringList cells;
};

class BookListQuery
{
public:
    BookListQuery(pl::Database &db, BookListFilter filter);

    long long count();
    // Rows from `offset` on, at most `limit` of them (all with a negative limit), in list order.
    std::vector<BookListRow> rows(long long offset, long long limit);
    // The keys of the whole result, in list order.
    std::vector<long long> keys();
    // The rows of these keys, in the order given; keys of books gone meanwhile are left out.
    static std::vector<BookListRow> rowsOf(pl::Database &db, const std::vector<long long> &keys);

private:
    pl::Database &m_db;
    QString m_where;
    QVariantList m_params;
    QString m_orderColumn;
};

// The result of one book list query, kept while the database is unchanged, so that turning a page
// reads only that page's rows. Any change to the data file runs the query again.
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
    std::vector<long long> m_keys;
    std::pair<long long, long long> m_stamp{-1, -1};
    const pl::Database *m_db = nullptr;
};

} // namespace pagelark

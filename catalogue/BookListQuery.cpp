/*
 * Builds and runs the book list's SQL: BookListQuery turns each non-empty filter text into a
 * prefix range on its column, counts the matches, and reads pages ordered by the stored numeric
 * accession or barcode value, with BookID breaking ties. Before a page is read it chooses which
 * index the database walks: the order index, or the index of the filter that keeps the fewest
 * books. The count, the total and the narrowest filter are each cached in the query object, so
 * each is computed at most once per query. BookListPages keeps one query and rebuilds it when the
 * database or its change stamp differs from the one it was built on.
 */
#include "catalogue/BookListQuery.h"

#include "platform/data/TextPrefix.h"
#include "platform/data/VbFormat.h"

#include <algorithm>

namespace pagelark {

namespace {

// The list's columns after the key; AccessionNo and Cost show 0 when empty.
const QStringList &listColumns()
{
    // rowFrom reads these in this order after BookID, so column i of this list is value i + 1 of a
    // row.
    static const QStringList columns = {
        QStringLiteral("AccessionNo"), QStringLiteral("title"), QStringLiteral("Author"), QStringLiteral("Subject"),
        QStringLiteral("Publisher"),   QStringLiteral("OT11"),  QStringLiteral("Edition"), QStringLiteral("Year"),
        QStringLiteral("Pages"),       QStringLiteral("VOL"),   QStringLiteral("Source"),  QStringLiteral("Cost"),
        QStringLiteral("OT14"),
    };
    return columns;
}

const QString &selectedColumns()
{
    // Built once, with the key first, for example "BookID, AccessionNo, title, ...", so value 0 of
    // a row is always BookID.
    static const QString text = QStringLiteral("BookID, ") + listColumns().join(QStringLiteral(", "));
    return text;
}

// How many matches of one filter are counted when choosing the narrowest: enough to tell a filter
// that keeps a few books from one that keeps many.
constexpr long long NarrowestProbe = 20000;

// A null gives "0" or "" as asked; a double goes through numberText, so stored numbers show in the
// program's own number text rather than QVariant's.
QString cellText(const QVariant &value, bool zeroWhenEmpty)
{
    if (value.isNull())
        return zeroWhenEmpty ? QStringLiteral("0") : QString();
    if (value.typeId() == QMetaType::Double)
        return pl::numberText(value.toDouble());
    return value.toString();
}

// A row read as "BookID, <list columns>".
BookListRow rowFrom(const pl::Recordset &found)
{
    const QStringList &columns = listColumns();
    BookListRow row;
    // bookId is the key's decimal text: key 42 gives "42".
    row.key = found.value(0).toLongLong();
    row.bookId = QString::number(row.key);
    row.cells.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        // Only these two columns are given "0" for a null.
        const bool zeroWhenEmpty = columns[i] == QStringLiteral("AccessionNo") || columns[i] == QStringLiteral("Cost");
        row.cells.append(cellText(found.value(i + 1), zeroWhenEmpty));
    }
    return row;
}

} // namespace

BookListQuery::BookListQuery(pl::Database &db, BookListFilter filter) : m_db(db)
{
    // The order reads the stored numeric value of the accession number or of the barcode.
    const bool byBarcode = filter.order == BookListFilter::Order::Barcode;
    // The order column and its index are chosen together, so pageStatement can name an index that
    // matches its ORDER BY.
    m_orderColumn = byBarcode ? QStringLiteral("BarcodeVal") : QStringLiteral("AccessionVal");
    m_orderIndex = byBarcode ? QStringLiteral("Book_BarcodeVal") : QStringLiteral("Book_AccessionVal");

    const std::pair<QString, QString> filters[] = {
        {QStringLiteral("AccessionNo"), filter.accessionNo}, {QStringLiteral("title"), filter.title},
        {QStringLiteral("Subject"), filter.subject},         {QStringLiteral("Edition"), filter.edition},
        {QStringLiteral("OT11"), filter.location},
    };
    // An empty text adds no condition. Each typed text becomes lower and upper bounds, and the
    // condition keeps the column, its index "Book_<column>" and both bounds. Typing only a title
    // gives one condition on title, read through Book_title.
    for (const auto &[column, typed] : filters) {
        if (typed.isEmpty())
            continue;
        const pl::PrefixRange range = pl::prefixRange(typed);
        m_conditions.push_back({column, QStringLiteral("Book_") + column, {range.lower, range.upper}});
    }
}

// The placeholders of the clause must line up with whereParams, which lists each condition's
// bounds in the same order. With no condition the clause is empty, so callers can append it as it
// is.
QString BookListQuery::whereClause() const
{
    QStringList parts;
    for (const Condition &condition : m_conditions)
        parts.append(pl::prefixCondition(condition.column));
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

QVariantList BookListQuery::whereParams() const
{
    QVariantList params;
    for (const Condition &condition : m_conditions)
        params += condition.bounds;
    return params;
}

// Both callers check that there is at least one condition. The result is worked out once. Each
// probe counts a filter's matches through its own index, capped at NarrowestProbe. The first
// filter sets the baseline, and a later one wins only with strictly fewer matches, so a tie keeps
// the earlier one. Counts of 20000 for title and 37 for subject choose subject, with
// m_narrowestMatches 37. With a single filter the loop is skipped, so m_narrowestMatches stays 0.
const BookListQuery::Condition &BookListQuery::narrowest()
{
    if (!m_narrowest) {
        m_narrowest = 0;
        m_narrowestMatches = 0;
        // One filter needs no choosing.
        for (std::size_t i = 0; m_conditions.size() > 1 && i < m_conditions.size(); ++i) {
            const Condition &condition = m_conditions[i];
            QVariantList params = condition.bounds;
            params << NarrowestProbe;
            const long long matches =
                m_db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Book INDEXED BY %1 WHERE %2 LIMIT ?)")
                                .arg(condition.index, pl::prefixCondition(condition.column)),
                            params)
                    .toLongLong();
            if (i == 0 || matches < m_narrowestMatches) {
                m_narrowest = i;
                m_narrowestMatches = matches;
            }
        }
    }
    return m_conditions[*m_narrowest];
}

pl::BoundSql BookListQuery::countStatement()
{
    if (m_conditions.empty())
        return {QStringLiteral("SELECT count(*) FROM Book"), {}};
    // The count is read through the narrowest filter's index.
    return {QStringLiteral("SELECT count(*) FROM Book INDEXED BY ") + narrowest().index + whereClause(), whereParams()};
}

long long BookListQuery::count()
{
    if (!m_count) {
        const pl::BoundSql statement = countStatement();
        m_count = m_db.scalar(statement.sql, statement.params).toLongLong();
    }
    return *m_count;
}

// Without filters the filtered count already is the total, so no second query is run.
long long BookListQuery::total()
{
    if (!m_total)
        m_total = m_conditions.empty() ? count() : m_db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toLongLong();
    return *m_total;
}

BookListQuery::Walk BookListQuery::walkFor(long long offset, long long limit)
{
    if (m_conditions.empty())
        return Walk::OrderIndex;
    // Called first so that m_narrowestMatches holds its value before it is read below.
    narrowest();
    const long long matches = count();
    const long long books = total();
    // Walking the order index reads about (page end) / (share of books that match) entries; the
    // filter's index reads at least its own column's matches, which are then sorted.
    const long long pageEnd = limit < 0 ? books : std::min(books, offset + limit);
    // Take 100000 books, 1000 matches, offset 0 and limit 50: pageEnd is 50 and walkCost is 50 *
    // 100000 / 1000 = 5000. A filterCost of 1000 then picks the filter index. With 90000 matches
    // walkCost is 55, so the order index is walked. With no match walkCost is every book. A
    // negative limit makes pageEnd the whole table.
    const long long walkCost = matches == 0 ? books : std::min(books, pageEnd * books / matches);
    const long long filterCost = std::max(matches, m_narrowestMatches);
    return filterCost <= walkCost ? Walk::FilterIndex : Walk::OrderIndex;
}

pl::BoundSql BookListQuery::pageStatement(Walk walk, long long offset, long long limit)
{
    // With no conditions the order index is always used, whatever the walk asks for.
    const QString index = walk == Walk::FilterIndex && !m_conditions.empty() ? narrowest().index : m_orderIndex;
    QVariantList params = whereParams();
    // Bounds come first, then limit and offset, in the order the placeholders appear. BookID in
    // the ORDER BY keeps books with equal order values in a fixed order from page to page.
    params << limit << offset;
    return {QStringLiteral("SELECT %1 FROM Book INDEXED BY %2").arg(selectedColumns(), index) + whereClause()
                + QStringLiteral(" ORDER BY %1, BookID LIMIT ? OFFSET ?").arg(m_orderColumn),
            params};
}

std::vector<BookListRow> BookListQuery::rows(long long offset, long long limit)
{
    const pl::BoundSql statement = pageStatement(walkFor(offset, limit), offset, limit);
    pl::Recordset found = m_db.query(statement.sql, statement.params);
    std::vector<BookListRow> result;
    while (found.next())
        result.push_back(rowFrom(found));
    return result;
}

void BookListPages::reload(pl::Database &db, const BookListFilter &filter)
{
    m_filter = filter;
    m_db = &db;
    // The stamp taken here is what refreshIfChanged compares against.
    m_stamp = db.changeStamp();
    m_query.emplace(db, filter);
    // The count is read at once, so it is cached in the new query.
    m_query->count();
}

void BookListPages::refreshIfChanged(pl::Database &db)
{
    // Runs again on another database, on a first use before any reload, or on a changed stamp, and
    // reuses the last filter.
    if (m_db != &db || !m_query || db.changeStamp() != m_stamp)
        reload(db, m_filter);
}

long long BookListPages::count(pl::Database &db)
{
    refreshIfChanged(db);
    return m_query->count();
}

std::vector<BookListRow> BookListPages::page(pl::Database &db, long long firstRow, int size)
{
    refreshIfChanged(db);
    // A negative first row, or one past the end, gives no rows without running the page query. The
    // size becomes the limit, so a negative size reads every row to the end.
    if (firstRow < 0 || firstRow >= m_query->count())
        return {};
    return m_query->rows(firstRow, size);
}

} // namespace pagelark

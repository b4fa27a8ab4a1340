#include "catalogue/rules/BookListQuery.h"

#include "platform/data/CollectRows.h"
#include "platform/data/TextPrefix.h"
#include "platform/data/ValueText.h"

#include <QHash>

#include <algorithm>

namespace pagelark {

namespace {

// The list's columns after the key; AccessionNo and Cost show 0 when empty.
const QStringList &listColumns()
{
    static const QStringList columns = {
        QStringLiteral("AccessionNo"), QStringLiteral("title"), QStringLiteral("Author"),  QStringLiteral("Subject"),
        QStringLiteral("Publisher"),   QStringLiteral("OT11"),  QStringLiteral("Edition"), QStringLiteral("Year"),
        QStringLiteral("Pages"),       QStringLiteral("VOL"),   QStringLiteral("Source"),  QStringLiteral("Cost"),
        QStringLiteral("OT14"),
    };
    return columns;
}

const QString &selectedColumns()
{
    static const QString text = QStringLiteral("BookID, ") + listColumns().join(QStringLiteral(", "))
                                + QStringLiteral(", AccessionVal, BarcodeVal");
    return text;
}

// How many matches of each filter are counted first when choosing the narrowest of several.
constexpr long long NarrowestProbe = 500;
// Reading one book from the table costs about as much as reading this many index entries.
constexpr long long LookupCost = 20;
// How much further than expected a walk with filters may go before the filter's index is read instead.
constexpr long long WalkReachFactor = 4;
constexpr long long WalkReachSlack = 1000;
// Pages up to this size are read as keys first, then the rows of just those keys.
constexpr long long KeysFirstRows = 500;

QString cellText(const QVariant &value, bool zeroWhenEmpty)
{
    if (value.isNull() && zeroWhenEmpty)
        return QStringLiteral("0");
    return pl::valueText(value);
}

// A row read as "BookID, <list columns>, AccessionVal, BarcodeVal".
BookListRow rowFrom(const pl::Recordset &found)
{
    const QStringList &columns = listColumns();
    BookListRow row;
    row.key = found.value(0).toLongLong();
    row.bookId = QString::number(row.key);
    row.cells.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        const bool zeroWhenEmpty = columns[i] == QStringLiteral("AccessionNo") || columns[i] == QStringLiteral("Cost");
        row.cells.append(cellText(found.value(i + 1), zeroWhenEmpty));
    }
    row.accessionValue = found.value(int(columns.size()) + 1).toDouble();
    row.barcodeValue = found.value(int(columns.size()) + 2).toDouble();
    return row;
}

} // namespace

BookListPlace placeOf(const BookListRow &row, BookListFilter::Order order)
{
    return {order == BookListFilter::Order::Barcode ? row.barcodeValue : row.accessionValue, row.key};
}

BookListQuery::BookListQuery(pl::Database &db, BookListFilter filter) : m_db(db), m_filter(filter)
{
    // The order reads the stored numeric value of the accession number or of the barcode.
    const bool byBarcode = filter.order == BookListFilter::Order::Barcode;
    m_orderColumn = byBarcode ? QStringLiteral("BarcodeVal") : QStringLiteral("AccessionVal");
    m_orderIndex = byBarcode ? QStringLiteral("Book_BarcodeVal") : QStringLiteral("Book_AccessionVal");

    const std::pair<QString, QString> filters[] = {
        {QStringLiteral("AccessionNo"), filter.accessionNo}, {QStringLiteral("title"), filter.title},
        {QStringLiteral("Subject"), filter.subject},         {QStringLiteral("Edition"), filter.edition},
        {QStringLiteral("OT11"), filter.location},
    };
    for (const auto &[column, typed] : filters) {
        if (typed.isEmpty())
            continue;
        const pl::PrefixRange range = pl::prefixRange(typed);
        m_conditions.push_back({column, QStringLiteral("Book_Filter_") + column, {range.lower, range.upper}});
    }
}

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

const BookListQuery::Condition &BookListQuery::narrowest()
{
    if (m_narrowest)
        return m_conditions[*m_narrowest];
    m_narrowest = 0;
    m_narrowestMatches = 0;
    if (m_conditions.size() == 1)
        return m_conditions.front();
    // Counts each filter's matches up to a bound that grows until some filter stays below it, so the
    // probes read about as much as the narrowest filter keeps, however many the others keep.
    const long long books = total();
    for (long long bound = NarrowestProbe;; bound *= 8) {
        for (std::size_t i = 0; i < m_conditions.size(); ++i) {
            const Condition &condition = m_conditions[i];
            QVariantList params = condition.bounds;
            // Past the narrowest so far, a filter's number no longer matters.
            params << (i == 0 ? bound : std::min(bound, m_narrowestMatches));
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
        if (m_narrowestMatches < bound || bound > books)
            return m_conditions[*m_narrowest];
    }
}

pl::BoundSql BookListQuery::countStatement()
{
    if (m_conditions.empty())
        return {QStringLiteral("SELECT count(*) FROM Book"), {}};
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

long long BookListQuery::total()
{
    // About how many books there are, for choosing how to read: keys are largest plus one, so the
    // largest is one seek where a count would read a whole index.
    if (!m_total)
        m_total = std::max(1LL, m_db.scalar(QStringLiteral("SELECT Max(BookID) FROM Book")).toLongLong());
    return *m_total;
}

long long BookListQuery::walkEstimate(long long pageEnd)
{
    const long long books = total();
    const long long matches = count();
    if (matches == 0)
        return books;
    return std::min(books, (pageEnd * books + matches - 1) / matches);
}

BookListQuery::Walk BookListQuery::walkFor(long long offset, long long limit)
{
    if (m_conditions.empty())
        return Walk::OrderIndex;
    narrowest();
    // The walk reads each book it passes from the table; one filter's index holds the order values,
    // further filters are checked on the table.
    const long long filterCost = m_conditions.size() == 1 ? count() : m_narrowestMatches * LookupCost;
    // The walk passes at least the page's books: no need to count the table to beat that.
    if (limit >= 0 && filterCost <= (offset + limit) * LookupCost)
        return Walk::FilterIndex;
    const long long books = total();
    const long long pageEnd = limit < 0 ? books : std::min(books, offset + limit);
    const long long walkCost = walkEstimate(pageEnd) * LookupCost;
    return filterCost <= walkCost ? Walk::FilterIndex : Walk::OrderIndex;
}

std::optional<std::pair<double, qint64>> BookListQuery::orderEntry(long long position)
{
    pl::Recordset entry = m_db.query(QStringLiteral("SELECT %1, BookID FROM Book INDEXED BY %2 ORDER BY %1, BookID "
                                                    "LIMIT 1 OFFSET ?")
                                         .arg(m_orderColumn, m_orderIndex),
                                     {position});
    if (!entry.next())
        return std::nullopt;
    return std::pair{entry.value(0).toDouble(), entry.value(1).toLongLong()};
}

pl::BoundSql BookListQuery::pageStatement(Walk walk, long long offset, long long limit, bool keysOnly,
                                          std::pair<double, qint64> bound)
{
    const bool byFilter = walk == Walk::FilterIndex && !m_conditions.empty();
    QString sql = QStringLiteral("SELECT %1 FROM Book INDEXED BY %2")
                      .arg(keysOnly ? QStringLiteral("BookID") : selectedColumns(),
                           byFilter ? narrowest().index : m_orderIndex)
                  + whereClause();
    QVariantList params = whereParams();
    if (!byFilter && !m_conditions.empty()) {
        // Up to and including the bound entry of the order's index.
        sql += QStringLiteral(" AND %1 <= ? AND (%1 < ? OR BookID <= ?)").arg(m_orderColumn);
        params << bound.first << bound.first << bound.second;
    }
    sql += QStringLiteral(" ORDER BY %1, BookID LIMIT ? OFFSET ?").arg(m_orderColumn);
    params << limit << offset;
    return {sql, params};
}

std::vector<qint64> BookListQuery::pageKeys(const pl::BoundSql &statement)
{
    return pl::collectRows(m_db.query(statement.sql, statement.params),
                           [](const pl::Recordset &found) { return found.value(0).toLongLong(); });
}

std::vector<BookListRow> BookListQuery::rows(long long offset, long long limit)
{
    const long long pageRows = std::max(0LL, limit < 0 ? count() - offset : std::min(limit, count() - offset));
    if (pageRows == 0)
        return {};
    const bool keysFirst = limit >= 0 && limit <= KeysFirstRows;
    const auto read = [&](const pl::BoundSql &statement) {
        if (keysFirst)
            return bookListRowsOf(m_db, pageKeys(statement));
        return pl::collectRows(m_db.query(statement.sql, statement.params), rowFrom);
    };

    Walk walk = walkFor(offset, limit);
    if (walk == Walk::OrderIndex && !m_conditions.empty()) {
        const long long pageEnd = offset + pageRows;
        const long long reach = std::min(total(), WalkReachFactor * walkEstimate(pageEnd) + WalkReachSlack);
        const std::optional<std::pair<double, qint64>> bound = orderEntry(reach);
        std::vector<BookListRow> result = read(pageStatement(Walk::OrderIndex, offset, limit, keysFirst,
                                                             bound.value_or(std::pair{qInf(), 0LL})));
        if (qsizetype(result.size()) == pageRows || !bound)
            return result;
        // The matches lie further along the order than their number suggests.
        walk = Walk::FilterIndex;
    }
    return read(pageStatement(walk, offset, limit, keysFirst));
}

pl::BoundSql BookListQuery::rowStatement(qint64 key) const
{
    const QString where = whereClause();
    return {QStringLiteral("SELECT %1 FROM Book WHERE BookID = ?").arg(selectedColumns())
                + (where.isEmpty() ? QString() : QStringLiteral(" AND ") + where.mid(7)),
            QVariantList{key} + whereParams()};
}

std::optional<BookListRow> BookListQuery::row(qint64 key)
{
    const pl::BoundSql statement = rowStatement(key);
    pl::Recordset found = m_db.query(statement.sql, statement.params);
    if (!found.next())
        return std::nullopt;
    return rowFrom(found);
}

pl::BoundSql bookListRowsStatement(const std::vector<qint64> &keys)
{
    QStringList marks;
    QVariantList params;
    for (const qint64 key : keys) {
        marks.append(QStringLiteral("?"));
        params.append(key);
    }
    return {QStringLiteral("SELECT %1 FROM Book WHERE BookID IN (%2)").arg(selectedColumns(), marks.join(u',')),
            params};
}

std::vector<BookListRow> bookListRowsOf(pl::Database &db, const std::vector<qint64> &keys)
{
    QHash<qint64, BookListRow> byKey;
    // A statement takes at most 999 values.
    constexpr std::size_t Chunk = 500;
    for (std::size_t first = 0; first < keys.size(); first += Chunk) {
        const auto from = keys.begin() + std::ptrdiff_t(first);
        const pl::BoundSql statement = bookListRowsStatement(
            std::vector<qint64>(from, from + std::ptrdiff_t(std::min(Chunk, keys.size() - first))));
        pl::Recordset found = db.query(statement.sql, statement.params);
        while (found.next()) {
            BookListRow row = rowFrom(found);
            byKey.insert(row.key, std::move(row));
        }
    }
    std::vector<BookListRow> result;
    result.reserve(keys.size());
    for (const qint64 key : keys) {
        if (const auto row = byKey.constFind(key); row != byKey.constEnd())
            result.push_back(*row);
    }
    return result;
}

void BookListPages::reload(pl::Database &db, const BookListFilter &filter)
{
    m_filter = filter;
    m_db = &db;
    m_stamp = db.changeStamp();
    m_query.emplace(db, filter);
    m_query->count();
}

void BookListPages::refreshIfChanged(pl::Database &db)
{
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
    if (firstRow < 0 || firstRow >= m_query->count())
        return {};
    return m_query->rows(firstRow, size);
}

} // namespace pagelark

#include "catalogue/BookListQuery.h"

#include "platform/data/VbFormat.h"

#include <QHash>

namespace pagelark {

namespace {

// The list's columns after the key; AccessionNo and Cost show 0 when empty.
const QStringList &listColumns()
{
    static const QStringList columns = {
        QStringLiteral("AccessionNo"), QStringLiteral("title"), QStringLiteral("Author"), QStringLiteral("Subject"),
        QStringLiteral("Publisher"),   QStringLiteral("OT11"),  QStringLiteral("Edition"), QStringLiteral("Year"),
        QStringLiteral("Pages"),       QStringLiteral("VOL"),   QStringLiteral("Source"),  QStringLiteral("Cost"),
        QStringLiteral("OT14"),
    };
    return columns;
}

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
    row.bookId = found.value(0).toString();
    row.cells.reserve(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        const bool zeroWhenEmpty = columns[i] == QStringLiteral("AccessionNo") || columns[i] == QStringLiteral("Cost");
        row.cells.append(cellText(found.value(i + 1), zeroWhenEmpty));
    }
    return row;
}

QStringList qualified(const QStringList &columns)
{
    QStringList result;
    for (const QString &column : columns)
        result.append(QStringLiteral("Book.") + column);
    return result;
}

// Val(column), with null as 0.
QString numericOrderKey(const QString &column)
{
    return QStringLiteral("IFNULL(Val(%1), 0)").arg(column);
}

} // namespace

BookListQuery::BookListQuery(pl::Database &db, BookListFilter filter)
    : m_db(db),
      m_orderColumn(filter.order == BookListFilter::Order::Barcode ? QStringLiteral("OT14")
                                                                  : QStringLiteral("AccessionNo"))
{
    // An empty filter keeps every book, also one whose column is empty; a typed one keeps the
    // books whose column starts with it (the typed text is a bound Like pattern).
    const std::pair<QString, QString> filters[] = {
        {QStringLiteral("AccessionNo"), filter.accessionNo}, {QStringLiteral("title"), filter.title},
        {QStringLiteral("Subject"), filter.subject},         {QStringLiteral("Edition"), filter.edition},
        {QStringLiteral("OT11"), filter.location},
    };
    QStringList conditions;
    for (const auto &[column, typed] : filters) {
        if (typed.isEmpty())
            continue;
        conditions.append(column + QStringLiteral(" LIKE ?"));
        m_params.append(typed + QLatin1Char('*'));
    }
    m_where = conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}

long long BookListQuery::count()
{
    return m_db.scalar(QStringLiteral("SELECT count(*) FROM Book") + m_where, m_params).toLongLong();
}

std::vector<BookListRow> BookListQuery::rows(long long offset, long long limit)
{
    // The page's keys are picked from the key and the order column alone (an index holds both),
    // and only the page's rows are then read whole.
    const QString sql = QStringLiteral("SELECT Book.BookID, ") + qualified(listColumns()).join(QStringLiteral(", "))
                        + QStringLiteral(" FROM (SELECT BookID, %1 AS OrderKey FROM Book").arg(numericOrderKey(m_orderColumn))
                        + m_where
                        + QStringLiteral(" ORDER BY OrderKey, BookID LIMIT ? OFFSET ?) AS Page"
                                         " JOIN Book ON Book.BookID = Page.BookID ORDER BY Page.OrderKey, Page.BookID");
    QVariantList params = m_params;
    params << limit << offset;
    pl::Recordset found = m_db.query(sql, params);
    std::vector<BookListRow> result;
    while (found.next())
        result.push_back(rowFrom(found));
    return result;
}

} // namespace pagelark

namespace pagelark {

std::vector<long long> BookListQuery::keys()
{
    const QString sql = QStringLiteral("SELECT BookID FROM Book") + m_where
                        + QStringLiteral(" ORDER BY %1, BookID").arg(numericOrderKey(m_orderColumn));
    pl::Recordset found = m_db.query(sql, m_params);
    std::vector<long long> result;
    while (found.next())
        result.push_back(found.value(0).toLongLong());
    return result;
}

std::vector<BookListRow> BookListQuery::rowsOf(pl::Database &db, const std::vector<long long> &keys)
{
    if (keys.empty())
        return {};
    QStringList marks;
    QVariantList params;
    for (long long key : keys) {
        marks.append(QStringLiteral("?"));
        params.append(key);
    }
    const QString sql = QStringLiteral("SELECT BookID, ") + listColumns().join(QStringLiteral(", "))
                        + QStringLiteral(" FROM Book WHERE BookID IN (") + marks.join(u',') + u')';
    pl::Recordset found = db.query(sql, params);
    QHash<long long, BookListRow> byKey;
    while (found.next())
        byKey.insert(found.value(0).toLongLong(), rowFrom(found));
    std::vector<BookListRow> result;
    for (long long key : keys) {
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
    m_keys = BookListQuery(db, filter).keys();
}

void BookListPages::refreshIfChanged(pl::Database &db)
{
    if (m_db != &db || db.changeStamp() != m_stamp)
        reload(db, m_filter);
}

long long BookListPages::count(pl::Database &db)
{
    refreshIfChanged(db);
    return static_cast<long long>(m_keys.size());
}

std::vector<BookListRow> BookListPages::page(pl::Database &db, long long firstRow, int size)
{
    refreshIfChanged(db);
    if (firstRow < 0 || firstRow >= static_cast<long long>(m_keys.size()))
        return {};
    const auto first = m_keys.begin() + firstRow;
    const auto last = first + std::min<long long>(size, static_cast<long long>(m_keys.end() - first));
    return BookListQuery::rowsOf(db, std::vector<long long>(first, last));
}

} // namespace pagelark

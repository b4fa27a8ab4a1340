/*
 * Reads and writes table Book through the given database, each method with one statement, except
 * replace, which deletes and re-inserts inside one transaction. Text from the entry window is
 * converted per column on the way in: whole-number columns are rounded, Cost becomes a number, and
 * an empty Status becomes "Available". On the way out values become display text, with an empty
 * Cost or IssueID shown as "0".
 */
#include "catalogue/BookStore.h"

#include "platform/data/JetFunctions.h"
#include "core/company/CompanyDatabase.h"
#include "platform/data/VbFormat.h"

namespace pagelark {

namespace {

// A stored value as a text box shows it: numbers in plain digits, null as "".
QString fieldText(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Double)
        return pl::numberText(value.toDouble());
    return value.toString();
}

bool isWholeNumberColumn(BookColumn column)
{
    // Cost is the one number column stored with its fraction.
    return isBookNumberColumn(column) && column != BookColumn::Cost;
}

} // namespace

BookStore BookStore::ofCompany()
{
    return BookStore(companyDatabase());
}

long long BookStore::keyOf(const QString &text)
{
    // Rounds half to even: "12.5" gives 12 and "13.5" gives 14.
    return pl::roundHalfEven(pl::Val(text));
}

long long BookStore::nextBookId()
{
    // On an empty table Max is null, which reads as 0, so the first key is 1.
    return m_db.scalar(QStringLiteral("SELECT Max(BookID) FROM Book")).toLongLong() + 1;
}

QString BookStore::nextAccessionNo()
{
    // Compares accession numbers by their numeric value: a largest of 41 gives "42".
    const double largest = m_db.scalar(QStringLiteral("SELECT Max(Val(AccessionNo)) FROM Book")).toDouble();
    return pl::numberText(largest + 1);
}

bool BookStore::matches(const QString &column, const QString &typed)
{
    // The column name comes from this class; the typed text is only ever a bound pattern.
    const QString sql = QStringLiteral("SELECT 1 FROM Book WHERE %1 LIKE ? LIMIT 1").arg(column);
    // Any Like wildcards in the typed text act as wildcards. True as soon as one row comes back.
    return m_db.query(sql, {typed}).next();
}

bool BookStore::accessionMatches(const QString &typed)
{
    return matches(QStringLiteral("AccessionNo"), typed);
}

bool BookStore::titleMatches(const QString &typed)
{
    return matches(QStringLiteral("title"), typed);
}

void BookStore::insert(const BookRecord &book)
{
    pl::ColumnValues values;
    values.reserve(BookColumnCount);
    // Every column in enum order is written, so the record must hold text for each of them.
    for (int i = 0; i < BookColumnCount; ++i) {
        const auto column = BookColumn(i);
        const QString &text = book[column];
        QVariant value;
        if (isWholeNumberColumn(column))
            value = keyOf(text);
        else if (column == BookColumn::Cost)
            value = pl::Val(text);
        else if (column == BookColumn::Status && text.isEmpty())
            value = QStringLiteral("Available");
        else
            value = text;
        values.emplace_back(bookColumnName(column), value);
    }
    m_db.insert(QStringLiteral("Book"), values);
}

void BookStore::add(const BookRecord &book)
{
    insert(book);
}

void BookStore::replace(const BookRecord &book)
{
    pl::Transaction transaction(m_db);
    // Commit is the last step, so if the insert throws, the delete is not committed either.
    m_db.execute(QStringLiteral("DELETE FROM Book WHERE BookID = ?"), {keyOf(book[BookColumn::BookID])});
    insert(book);
    transaction.commit();
}

std::optional<BookRecord> BookStore::find(double bookId)
{
    pl::Recordset row = m_db.query(QStringLiteral("SELECT * FROM Book WHERE BookID = ?"), {bookId});
    if (!row.next())
        return std::nullopt;
    BookRecord book;
    for (int i = 0; i < BookColumnCount; ++i) {
        const auto column = BookColumn(i);
        QString text = fieldText(row.value(bookColumnName(column)));
        // A null Cost or IssueID reads back as "0", as the list shows it.
        if (text.isEmpty() && (column == BookColumn::Cost || column == BookColumn::IssueID))
            text = QStringLiteral("0");
        book[column] = text;
    }
    return book;
}

std::optional<QString> BookStore::status(double bookId)
{
    pl::Recordset row = m_db.query(QStringLiteral("SELECT Status FROM Book WHERE BookID = ?"), {bookId});
    if (!row.next())
        return std::nullopt;
    return row.text(QStringLiteral("Status"));
}

bool BookStore::isOut(double bookId)
{
    // A missing book returns no row, so it counts as not out.
    return m_db
        .query(QStringLiteral("SELECT 1 FROM Book WHERE BookID = ? AND Status <> 'Available'"), {bookId})
        .next();
}

bool BookStore::hasVouchers(double bookId)
{
    return m_db.query(QStringLiteral("SELECT 1 FROM Voucher WHERE BookID = ? LIMIT 1"), {bookId}).next();
}

void BookStore::remove(double bookId)
{
    m_db.execute(QStringLiteral("DELETE FROM Book WHERE BookID = ?"), {bookId});
}

} // namespace pagelark

#include "circulation/rules/BookCirculation.h"

#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

std::optional<BookRecord> firstCopy(pl::Recordset rs)
{
    if (!rs.next())
        return std::nullopt;
    return BookRecord::fromRow(rs);
}

} // namespace

std::optional<BookRecord> BookCirculation::findByAccession(const QString &accessionNo, qint64 preferredBookId)
{
    return firstCopy(m_db.query(QStringLiteral("SELECT * FROM Book WHERE AccessionNo = ? "
                                               "ORDER BY BookID = ? DESC, BookID LIMIT 1"),
                                {accessionNo, preferredBookId}));
}

std::optional<BookRecord> BookCirculation::findIssued(const QString &number, qint64 preferredBookId)
{
    // Two lookups joined, so each reads its own index; the status is checked on the rows found (+Status),
    // never by walking every copy out on loan.
    return firstCopy(m_db.query(QStringLiteral("SELECT * FROM Book WHERE BookID IN ("
                                               "SELECT BookID FROM Book WHERE AccessionNo = ? AND +Status = 'Issue' "
                                               "UNION SELECT BookID FROM Book WHERE OT14 = ? AND +Status = 'Issue') "
                                               "ORDER BY BookID = ? DESC, BookID LIMIT 1"),
                                {number, number, preferredBookId}));
}

std::optional<BookRecord> BookCirculation::find(qint64 bookId)
{
    return firstCopy(m_db.query(QStringLiteral("SELECT * FROM Book WHERE BookID = ?"), {bookId}));
}

bool BookCirculation::isIssued(const QString &accessionNo)
{
    return m_db
        .query(QStringLiteral("SELECT 1 FROM Book WHERE AccessionNo = ? AND +Status = 'Issue' LIMIT 1"), {accessionNo})
        .next();
}

qint64 BookCirculation::booksHeld(qint64 cardId, qint64 exceptIssueId)
{
    return m_db
        .scalar(QStringLiteral("SELECT count(*) FROM Book WHERE CardID = ? AND IssueID IS NOT ?"),
                {cardId, exceptIssueId == 0 ? QVariant() : QVariant(exceptIssueId)})
        .toLongLong();
}

std::vector<BookSearchRow> BookCirculation::search(const BookSearch &filter, int limit)
{
    return BookSearchList(filter).next(m_db, limit);
}

namespace {

TextFilter bookFilter(const BookSearch &filter)
{
    TextFilter where;
    where.add(QStringLiteral("title"), filter.title);
    where.add(QStringLiteral("Author"), filter.author);
    where.add(QStringLiteral("Subject"), filter.subject);
    where.add(QStringLiteral("Publisher"), filter.publisher);
    return where;
}

} // namespace

BookSearchList::BookSearchList(const BookSearch &filter)
    // Titles in the order of their index, which holds the list's order values after the title: ties go by those
    // and then by key, and every page is a seek on that one index.
    : m_pager(QStringLiteral("BookID, title, Author, Publisher, Subject, OT11, OT12, AccessionVal, BarcodeVal"),
              QStringLiteral("Book"), QStringLiteral("title"),
              {QStringLiteral("AccessionVal"), QStringLiteral("BarcodeVal")}, QStringLiteral("BookID"),
              bookFilter(filter))
{
}

std::vector<BookSearchRow> BookSearchList::next(pl::Database &db, int count)
{
    std::vector<BookSearchRow> rows;
    m_pager.next(db, count, [&](const pl::Recordset &rs) {
        BookSearchRow row;
        row.bookId = rs.key(QStringLiteral("BookID"));
        row.title = rs.text(QStringLiteral("title"));
        row.author = rs.text(QStringLiteral("Author"));
        row.publisher = rs.text(QStringLiteral("Publisher"));
        row.subject = rs.text(QStringLiteral("Subject"));
        row.location = rs.text(QStringLiteral("OT11"));
        row.topic = rs.text(QStringLiteral("OT12"));
        rows.push_back(row);
    });
    return rows;
}

// Each of these is one statement, whole or not at all by itself, inside the save's transaction: a savepoint
// around it would only cost two more statements per save.
void BookCirculation::markIssued(qint64 bookId, const Borrower &borrower)
{
    m_db.execute(QStringLiteral("UPDATE Book SET Status = 'Issue', IssueID = ?, Name = ?, RollNo = ?, CardID = ?, "
                                "CardNo = ?, IssueDate = ? WHERE BookID = ?"),
                 {borrower.issueId, borrower.name, borrower.rollNo, borrower.cardId, borrower.cardNo,
                  borrower.issueDate.isValid() ? pl::formatDate(borrower.issueDate, QStringLiteral("dd-MMM-yy"))
                                               : QString(),
                  bookId});
}

void BookCirculation::shelve(qint64 bookId)
{
    m_db.execute(QStringLiteral("UPDATE Book SET Status = 'Available', IssueID = 0, Name = '', RollNo = '', "
                                "CardID = 0, CardNo = 0, IssueDate = '' WHERE BookID = ?"),
                 {bookId});
}

} // namespace pagelark

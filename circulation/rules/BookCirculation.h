#pragma once
// The circulation side of table Book: finding a copy by its accession or barcode number, the copies a card
// holds, the book search list, the pending list, and the two writes that put a copy out or back on the shelf.

#include "circulation/rules/SearchPager.h"
#include "core/rules/records/BookRecord.h"
#include "platform/data/Database.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace pagelark {

struct BookSearchRow
{
    qint64 bookId = 0;
    QString title;
    QString author;
    QString publisher;
    QString subject;
    QString location;
    QString topic;
};

struct BookSearch
{
    QString title;
    QString author;
    QString subject;
    QString publisher;
};

// Who a copy goes out to.
struct Borrower
{
    qint64 issueId = 0;
    QString name;
    QString rollNo;
    qint64 cardId = 0;
    qint64 cardNo = 0;
    QDate issueDate;
};

class BookCirculation
{
public:
    explicit BookCirculation(pl::Database &db) : m_db(db) {}

    // Copies compare their numbers without case. Where numbers repeat, preferredBookId wins, else the lowest key.
    std::optional<BookRecord> findByAccession(const QString &accessionNo, qint64 preferredBookId = 0);
    // A copy out on loan whose accession or barcode number is the text.
    std::optional<BookRecord> findIssued(const QString &number, qint64 preferredBookId = 0);
    std::optional<BookRecord> find(qint64 bookId);
    // Whether some copy with this accession number is out.
    bool isIssued(const QString &accessionNo);

    // Copies out to the card, leaving out the one under the given issue voucher (0: none left out).
    qint64 booksHeld(qint64 cardId, qint64 exceptIssueId = 0);

    // The first rows of the book search list, at most limit.
    std::vector<BookSearchRow> search(const BookSearch &filter, int limit);

    void markIssued(qint64 bookId, const Borrower &borrower);
    void shelve(qint64 bookId);

private:
    pl::Database &m_db;
};

// The book search list, every matching book ordered by title, read a page at a time.
class BookSearchList
{
public:
    explicit BookSearchList(const BookSearch &filter);
    // The next rows, at most count; none once every match has been read.
    std::vector<BookSearchRow> next(pl::Database &db, int count);
    bool atEnd() const { return m_pager.atEnd(); }
    const SearchPager &pager() const { return m_pager; }

private:
    SearchPager m_pager;
};

} // namespace pagelark

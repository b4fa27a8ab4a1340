#pragma once
// One row of table Book as every area holds it (the book entry window, the book list and sheets, the issue and
// return windows): every column as text, with its mapper from a Book row.

#include "platform/data/Database.h"

#include <QString>
#include <array>

namespace pagelark {

// The columns in the order a save writes them.
enum class BookColumn {
    BookID,
    Date,
    AccessionNo,
    title,
    Author,
    Subject,
    Publisher,
    Edition,
    Year,
    Pages,
    VOL,
    Source,
    BillNo,
    Cost,
    Class,
    BookNo,
    WithdrawlNo,
    Remarks,
    OT11,
    OT12,
    OT13,
    OT14,
    OT15,
    OT16,
    Status,
    IssueID,
    Name,
    RollNo,
    CardID,
    CardNo,
    IssueDate,
};
inline constexpr int BookColumnCount = int(BookColumn::IssueDate) + 1;

QString bookColumnName(BookColumn column);
// Number columns are stored as the numeric value of their text.
bool isBookNumberColumn(BookColumn column);

class BookRecord
{
public:
    QString &operator[](BookColumn column) { return m_values[std::size_t(column)]; }
    const QString &operator[](BookColumn column) const { return m_values[std::size_t(column)]; }

    // The keys of the book and, while it is out, of its issue voucher and card (0 for none).
    qint64 bookId() const { return key(BookColumn::BookID); }
    qint64 issueId() const { return key(BookColumn::IssueID); }
    qint64 cardId() const { return key(BookColumn::CardID); }
    // A copy is out under any Status but "Available" (in any case).
    bool isOut() const;

    // A book as read from a row of Book (nulls as empty text, an empty Cost or IssueID as "0"; the issue
    // date as stored, "dd-MMM-yy").
    static BookRecord fromRow(const pl::Recordset &row);

private:
    qint64 key(BookColumn column) const;

    std::array<QString, BookColumnCount> m_values;
};

// "Issued to Card No : 15 , Name : Member One As On 05-01-2024" for an issued book, else "".
QString bookIssueLine(const BookRecord &book);

} // namespace pagelark

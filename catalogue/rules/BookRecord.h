#pragma once
// One row of table Book as the book entry window holds it: every column as text.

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

private:
    std::array<QString, BookColumnCount> m_values;
};

// "Issued to Card No : 15 , Name : Member One As On 05-01-2024" for an issued book, else "".
QString bookIssueLine(const BookRecord &book);

} // namespace pagelark

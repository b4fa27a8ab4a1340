/*
 * Maps each BookColumn to its table column name, marks the columns stored as numbers, and builds
 * the issue line shown for an issued book.
 */
#include "catalogue/rules/BookRecord.h"

#include "platform/data/ValueText.h"

namespace pagelark {

QString bookColumnName(BookColumn column)
{
    // The names follow the enum's order one for one, so indexing by the column's value gives its
    // name. A column added to the enum needs its name at the same place here.
    static const std::array<QString, BookColumnCount> names = {
        QStringLiteral("BookID"),    QStringLiteral("Date"),        QStringLiteral("AccessionNo"),
        QStringLiteral("title"),     QStringLiteral("Author"),      QStringLiteral("Subject"),
        QStringLiteral("Publisher"), QStringLiteral("Edition"),     QStringLiteral("Year"),
        QStringLiteral("Pages"),     QStringLiteral("VOL"),         QStringLiteral("Source"),
        QStringLiteral("BillNo"),    QStringLiteral("Cost"),        QStringLiteral("Class"),
        QStringLiteral("BookNo"),    QStringLiteral("WithdrawlNo"), QStringLiteral("Remarks"),
        QStringLiteral("OT11"),      QStringLiteral("OT12"),        QStringLiteral("OT13"),
        QStringLiteral("OT14"),      QStringLiteral("OT15"),        QStringLiteral("OT16"),
        QStringLiteral("Status"),    QStringLiteral("IssueID"),     QStringLiteral("Name"),
        QStringLiteral("RollNo"),    QStringLiteral("CardID"),      QStringLiteral("CardNo"),
        QStringLiteral("IssueDate"),
    };
    return names[std::size_t(column)];
}

bool isBookNumberColumn(BookColumn column)
{
    // Only these five are number columns. Every other column, Year, Pages and Date among them, is
    // text.
    switch (column) {
    case BookColumn::BookID:
    case BookColumn::Cost:
    case BookColumn::IssueID:
    case BookColumn::CardID:
    case BookColumn::CardNo:
        return true;
    default:
        return false;
    }
}

QString bookIssueLine(const BookRecord &book)
{
    // Any status other than exactly "Issue", including an empty one, gives an empty line.
    if (book[BookColumn::Status] != QStringLiteral("Issue"))
        return QString();
    const QString stored = book[BookColumn::IssueDate];
    const std::optional<QDate> date = pl::parseDate(stored);
    // A stored issue date that does not parse is shown as it is stored. A parsed one is
    // reformatted, for example as 05-01-2024.
    const QString shown = date ? pl::formatDate(*date, QStringLiteral("dd-MM-yyyy")) : stored;
    return QStringLiteral("Issued to Card No : ") + book[BookColumn::CardNo] + QStringLiteral(" , Name : ")
           + book[BookColumn::Name] + QStringLiteral(" As On ") + shown;
}

} // namespace pagelark

/*
 * Maps the columns of table Book to their names and reads a row into a BookRecord, an array of
 * texts indexed by BookColumn. The key accessors turn those texts back into numbers. bookIssueLine
 * builds the issued-to line from the Status, card number, name and issue-date texts.
 */
#include "core/rules/records/BookRecord.h"

#include "platform/data/ValueText.h"

namespace pagelark {

QString bookColumnName(BookColumn column)
{
    // The entries follow the enum order exactly, since a column's enum value is its index here; a
    // column added to the enum needs its name at the same position.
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

qint64 BookRecord::key(BookColumn column) const
{
    // Whole numbers are read exactly, as a key column reads; any other text by its numeric value, rounded.
    const QString &text = (*this)[column];
    bool whole = false;
    const qint64 value = text.toLongLong(&whole);
    // For example, "42" reads as exactly 42, while "12.5" goes through Val and half-to-even
    // rounding to 12, and "13.5" to 14.
    return whole ? value : pl::roundHalfEven(pl::Val(text));
}

bool BookRecord::isOut() const
{
    // Any other text, empty included, counts as out; "AVAILABLE" counts as in.
    return (*this)[BookColumn::Status].compare(QLatin1String("Available"), Qt::CaseInsensitive) != 0;
}

BookRecord BookRecord::fromRow(const pl::Recordset &row)
{
    BookRecord book;
    for (int i = 0; i < BookColumnCount; ++i) {
        const auto column = BookColumn(i);
        QString text = row.text(bookColumnName(column));
        // Only Cost and IssueID get "0" for empty text; other empty columns stay empty.
        if (text.isEmpty() && (column == BookColumn::Cost || column == BookColumn::IssueID))
            text = QStringLiteral("0");
        book[column] = text;
    }
    return book;
}

QString bookIssueLine(const BookRecord &book)
{
    // The match is exact and case-sensitive, unlike isOut, so "issue" gives no line.
    if (book[BookColumn::Status] != QStringLiteral("Issue"))
        return QString();
    const QString stored = book[BookColumn::IssueDate];
    const std::optional<QDate> date = pl::parseDate(stored);
    // A date that parseDate cannot read is shown as stored rather than dropped.
    const QString shown = date ? pl::formatDate(*date, QStringLiteral("dd-MM-yyyy")) : stored;
    return QStringLiteral("Issued to Card No : ") + book[BookColumn::CardNo] + QStringLiteral(" , Name : ")
           + book[BookColumn::Name] + QStringLiteral(" As On ") + shown;
}

} // namespace pagelark

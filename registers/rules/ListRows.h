#pragma once
// What the circulation lists share: the columns a filter box can search, a filter as the librarian set it,
// and a list row as the list shows it (its key and the texts of its visible columns).

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace pagelark {

// The searchable columns, in the order the field lists offer them.
enum class ListField { AccessionNo, Name, RollNo, Title, Author, Publisher, Edition };

// "AccessionNo", "Name", "RollNo", "Title", "Author", "Publisher", "Edition".
QStringList listFieldNames();
std::optional<ListField> listFieldNamed(const QString &name);
// The column of Book and Voucher the field searches (the same name in both tables).
QString listFieldColumn(ListField field);

struct FieldFilter
{
    ListField field = ListField::AccessionNo;
    // Matches the column from the start, in any letter case; empty filters nothing.
    QString text;
};
using FieldFilters = std::vector<FieldFilter>;

struct ListRow
{
    qint64 key = 0;
    QStringList cells;
};

// A stored value as a list cell: numbers without fixed decimals, "" for null.
QString cellText(const QVariant &value);

} // namespace pagelark

#pragma once
// What the circulation lists share: the columns a filter box can search, a filter as the librarian set it,
// and a list row (its key and the stored values of its visible columns, made into text when shown).

#include "platform/data/PackedValues.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <span>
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

// How a column shows its stored value.
enum class CellKind : std::uint8_t {
    AsStored,     // cellText
    ZeroWhenNull, // cellText, "0" for null
    ListDate,     // a stored ISO date as dd-MM-yyyy; anything else as stored
};

struct ListRow
{
    qint64 key = 0;
    pl::PackedValues values;
    // How each column shows; a column past the end shows as stored.
    std::span<const CellKind> kinds;

    qint64 listKey() const { return key; }
    QString cell(int column) const;
    // Every column's text.
    QStringList cells() const;
};

// A stored value as a list cell: numbers without fixed decimals, "" for null.
QString cellText(const QVariant &value);

// Each row of a result as a list row: the key from the first column, the shown values from the next `columns`.
std::vector<ListRow> readListRows(pl::Recordset rs, int columns, std::span<const CellKind> kinds);

} // namespace pagelark

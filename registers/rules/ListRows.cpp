/*
 * Maps the filter fields to their columns, turns stored values into list texts and reads query
 * results into list rows. The Fields table is the only source for the name functions, which walk
 * it in order. A ListRow keeps the raw values and a span of kinds, and cell picks each column's
 * text from its kind only when it is shown.
 */
#include "registers/rules/ListRows.h"

#include "platform/data/CollectRows.h"
#include "platform/data/ValueText.h"

#include <QDate>

#include <cmath>

namespace pagelark {

namespace {

// The name is what the field lists show and the column is the table column; they differ only for
// Title, whose column is "title".
struct FieldName
{
    ListField field;
    const char *name;
    const char *column;
};

constexpr FieldName Fields[] = {
    {ListField::AccessionNo, "AccessionNo", "AccessionNo"},
    {ListField::Name, "Name", "Name"},
    {ListField::RollNo, "RollNo", "RollNo"},
    {ListField::Title, "Title", "title"},
    {ListField::Author, "Author", "Author"},
    {ListField::Publisher, "Publisher", "Publisher"},
    {ListField::Edition, "Edition", "Edition"},
};

} // namespace

QStringList listFieldNames()
{
    QStringList names;
    for (const FieldName &f : Fields)
        names << QLatin1String(f.name);
    return names;
}

std::optional<ListField> listFieldNamed(const QString &name)
{
    for (const FieldName &f : Fields)
        if (name == QLatin1String(f.name))
            return f.field;
    return std::nullopt;
}

QString listFieldColumn(ListField field)
{
    for (const FieldName &f : Fields)
        if (f.field == field)
            return QLatin1String(f.column);
    // An enumerator missing from Fields would give an empty column name.
    return QString();
}

QString cellText(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        // Whole amounts (most fines) skip the general number form, which shows them the same way.
        const double number = value.toDouble();
        // Below 1e15 the whole part converts to qint64 exactly. For example, 250.0 gives "250",
        // while 12.5, infinities and NaN fall through to valueText.
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
    }
    return pl::valueText(value);
}

namespace {

QString listDate(const QVariant &stored)
{
    const QString text = cellText(stored);
    // The yyyy-MM-dd form is rearranged by moving its three parts, but only after QDate confirms
    // it is a real day.
    if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return text.mid(8, 2) + u'-' + text.mid(5, 2) + u'-' + text.left(4);
    }
    // Other text that parseDate accepts gets the same dd-MM-yyyy form; anything else, empty text
    // included, is returned unchanged.
    if (const auto date = pl::parseDate(text))
        return pl::formatDate(*date, QStringLiteral("dd-MM-yyyy"));
    return text;
}

} // namespace

QString ListRow::cell(int column) const
{
    const QVariant value = values.value(column);
    switch (column < int(kinds.size()) ? kinds[std::size_t(column)] : CellKind::AsStored) {
    case CellKind::ZeroWhenNull:
        // A null becomes "0", such as an empty serial number, while a stored value goes through
        // cellText.
        return value.isNull() ? QStringLiteral("0") : cellText(value);
    case CellKind::ListDate:
        return listDate(value);
    case CellKind::AsStored:
        break;
    }
    return cellText(value);
}

QStringList ListRow::cells() const
{
    QStringList texts;
    texts.reserve(values.size());
    for (int column = 0; column < values.size(); ++column)
        texts << cell(column);
    return texts;
}

std::vector<ListRow> readListRows(pl::Recordset rs, int columns, std::span<const CellKind> kinds)
{
    pl::PackedBlock block;
    return pl::collectRows(std::move(rs), [columns, kinds, &block](const pl::Recordset &row) {
        // The key is column 0 as a qint64, so a null key becomes 0. One PackedBlock, captured by
        // reference, serves every row's read of the following columns.
        return ListRow{row.value(0).toLongLong(), block.read(row, 1, columns), kinds};
    });
}

} // namespace pagelark

#include "registers/rules/ListRows.h"

#include "platform/data/ValueText.h"

#include <cmath>

namespace pagelark {

namespace {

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
    return QString();
}

QString cellText(const QVariant &value)
{
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float) {
        // Whole amounts (most fines) skip the general number form, which shows them the same way.
        const double number = value.toDouble();
        if (std::trunc(number) == number && std::abs(number) < 1e15)
            return QString::number(qint64(number));
    }
    return pl::valueText(value);
}

} // namespace pagelark

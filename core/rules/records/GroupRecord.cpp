#include "core/rules/records/GroupRecord.h"

#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

std::optional<double> term(const pl::Recordset &row, const QString &column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.number(column);
}

} // namespace

qint64 GroupRecord::bookLimit() const
{
    return qint64(pl::roundHalfEven(maxBooks.value_or(0)));
}

GroupRecord GroupRecord::fromRow(const pl::Recordset &row)
{
    GroupRecord group;
    group.groupId = row.key(QStringLiteral("GroupID"));
    group.groupName = row.text(QStringLiteral("GroupName"));
    group.finePerDay = term(row, QStringLiteral("FinePerDay"));
    group.maxBooks = term(row, QStringLiteral("MaxBooks"));
    group.maxDays = term(row, QStringLiteral("MaxDays"));
    group.remarks = row.text(QStringLiteral("Remarks"));
    return group;
}

QString termText(const std::optional<double> &term)
{
    // An empty text, not a null one: a slip column with an empty term is written, only a missing group is not.
    return term ? pl::numberText(*term) : QStringLiteral("");
}

} // namespace pagelark

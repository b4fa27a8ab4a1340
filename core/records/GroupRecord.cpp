/*
 * Maps a Group1 row to a GroupRecord by column name, and turns the stored book maximum into a
 * whole-number limit.
 */
#include "core/records/GroupRecord.h"

#include "platform/data/ValueText.h"

namespace pagelark {

qint64 GroupRecord::bookLimit() const
{
    // The double is rounded with pl::roundHalfEven before the cast, so it is never simply
    // truncated.
    return qint64(pl::roundHalfEven(maxBooks));
}

GroupRecord GroupRecord::fromRow(const pl::Recordset &row)
{
    GroupRecord group;
    // Columns are read by name, so their order in the query does not matter.
    group.groupId = row.key(QStringLiteral("GroupID"));
    group.groupName = row.text(QStringLiteral("GroupName"));
    group.finePerDay = row.number(QStringLiteral("FinePerDay"));
    group.maxBooks = row.number(QStringLiteral("MaxBooks"));
    group.maxDays = row.number(QStringLiteral("MaxDays"));
    group.remarks = row.text(QStringLiteral("Remarks"));
    return group;
}

} // namespace pagelark

#pragma once
// One member group (table Group1) as every area holds it: the group window, the card window's group box and
// the issue and return windows' terms, with its mapper from a Group1 row.

#include "platform/data/Database.h"

#include <QString>

namespace pagelark {

struct GroupRecord
{
    qint64 groupId = 0;
    QString groupName;
    double finePerDay = 0;
    double maxBooks = 0; // 0: no limit
    double maxDays = 0;
    QString remarks;

    // The book limit as a whole number; 0 or less: no limit.
    qint64 bookLimit() const;

    // A group as read from a row of Group1 (nulls as 0 and empty text).
    static GroupRecord fromRow(const pl::Recordset &row);
};

} // namespace pagelark

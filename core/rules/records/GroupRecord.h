#pragma once
// One member group (table Group1) as every area holds it: the group window, the card window's group box and
// the issue and return windows' terms, with its mapper from a Group1 row.

#include "platform/data/Database.h"

#include <QString>
#include <optional>

namespace pagelark {

struct GroupRecord
{
    qint64 groupId = 0;
    QString groupName;
    // Each term may be unset: a row written by another program or an older file can leave it null.
    std::optional<double> finePerDay;
    std::optional<double> maxBooks; // unset or 0: no limit
    std::optional<double> maxDays;
    QString remarks;

    // The book limit as a whole number; 0 or less: no limit.
    qint64 bookLimit() const;

    // A group as read from a row of Group1 (null terms stay unset, null texts read as empty).
    static GroupRecord fromRow(const pl::Recordset &row);
};

// A term as the group list and the voucher slips show it: empty when unset.
QString termText(const std::optional<double> &term);

} // namespace pagelark

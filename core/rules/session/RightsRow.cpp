/*
 * Reads a position's rights for one entry window from the first matching UserProfile row and turns
 * its four flag columns into booleans; lookup runs exactly the statement that statement() builds.
 */
#include "core/rules/session/RightsRow.h"

namespace pagelark {

namespace {

// Only an exact "Y" grants; "y", blanks and nulls do not.
bool granted(const pl::Recordset &row, const QString &flag)
{
    return row.text(flag) == QStringLiteral("Y");
}

} // namespace

pl::BoundSql RightsRow::statement(const QString &entry, const QString &position)
{
    // ORDER BY rowid makes the earliest inserted row win when several match; both values are bound
    // as parameters, not spliced into the text.
    return {QStringLiteral("SELECT * FROM UserProfile WHERE Entry = ? AND UCase(Position) = UCase(?) ORDER BY rowid"),
            {entry, position}};
}

RightsRow RightsRow::lookup(pl::Database &db, const QString &entry, const QString &position)
{
    const pl::BoundSql bound = statement(entry, position);
    pl::Recordset row = db.query(bound.sql, bound.params);
    RightsRow rights;
    if (!row.next())
        return rights;
    rights.found = true;
    rights.add = granted(row, QStringLiteral("Add"));
    rights.modify = granted(row, QStringLiteral("Modify"));
    // The Delete column feeds the remove flag.
    rights.remove = granted(row, QStringLiteral("Delete"));
    rights.print = granted(row, QStringLiteral("Print"));
    return rights;
}

} // namespace pagelark

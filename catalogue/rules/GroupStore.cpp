/*
 * Implements GroupStore's statements on table Group1. New groups get their key through
 * insertNumbered, and edits rewrite the row with a delete and an insert in one transaction. A
 * delete is refused while a card names the group. Unset terms (fine per day, most books, most
 * days) are stored as NULL through termValue. The list and the names are ordered by name, then by
 * GroupID, so equal names keep a steady order.
 */
#include "catalogue/rules/GroupStore.h"

#include "core/rules/company/Numbering.h"
#include "core/rules/session/CompanyDatabase.h"
#include "platform/data/CollectRows.h"
#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

QVariant termValue(const std::optional<double> &term)
{
    // An unset term becomes NULL; a set one is stored as a double.
    return term ? QVariant(*term) : QVariant();
}

} // namespace

GroupStore GroupStore::ofCompany()
{
    return GroupStore(companyDatabase());
}

qint64 GroupStore::nextGroupId()
{
    // The key is the rowid: its maximum is one seek at the end of the table.
    return nextNumber(m_db, NumberSeries::GroupID);
}

void GroupStore::insert(const GroupRecord &group)
{
    m_db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays, Remarks) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {group.groupId, group.groupName, termValue(group.finePerDay), termValue(group.maxBooks),
                  termValue(group.maxDays), group.remarks});
}

qint64 GroupStore::add(GroupRecord group)
{
    // Reading the largest key and inserting belong together: no other writer can slip in between.
    return insertNumbered(m_db, NumberSeries::GroupID, [&](qint64 groupId) {
        // The group is taken by value so its key can be set before insert.
        group.groupId = groupId;
        insert(group);
    });
}

void GroupStore::replace(const GroupRecord &group)
{
    // The key stays and every other column is rewritten. If the insert throws, commit is not
    // reached and the old row stays.
    pl::Transaction transaction(m_db);
    m_db.execute(QStringLiteral("DELETE FROM Group1 WHERE GroupID = ?"), {group.groupId});
    insert(group);
    transaction.commit();
}

std::optional<GroupRecord> GroupStore::find(qint64 groupId)
{
    pl::Recordset row = m_db.query(QStringLiteral("SELECT * FROM Group1 WHERE GroupID = ?"), {groupId});
    if (!row.next())
        return std::nullopt;
    return GroupRecord::fromRow(row);
}

std::optional<GroupRecord> GroupStore::findByName(const QString &name)
{
    // "=" on a column kept without regard to case: a "*" or "%" in a name is just a character.
    pl::Recordset row = m_db.query(QStringLiteral("SELECT * FROM Group1 WHERE GroupName = ? ORDER BY GroupID LIMIT 1"),
                                   {name});
    // When several groups share a name in different letter cases, the lowest GroupID wins.
    // CardStore's import lookup picks the same group.
    if (!row.next())
        return std::nullopt;
    return GroupRecord::fromRow(row);
}

QString GroupListRow::cell(int column) const
{
    // A column number outside GroupListColumn matches no case and falls through to an empty text.
    switch (GroupListColumn(column)) {
    case GroupListColumn::Name:
        return group.groupName;
    case GroupListColumn::Fine:
        return termText(group.finePerDay);
    case GroupListColumn::MaxBooks:
        return termText(group.maxBooks);
    case GroupListColumn::MaxDays:
        return termText(group.maxDays);
    case GroupListColumn::Remarks:
        return group.remarks;
    }
    return QString();
}

std::vector<GroupListRow> GroupStore::list()
{
    return pl::collectRows(m_db.query(QStringLiteral("SELECT * FROM Group1 ORDER BY GroupName, GroupID")),
                           [](const pl::Recordset &row) { return GroupListRow{GroupRecord::fromRow(row)}; });
}

QStringList GroupStore::names()
{
    const std::vector<QString> names = pl::collectRows(
        m_db.query(QStringLiteral("SELECT GroupName FROM Group1 ORDER BY GroupName, GroupID")),
        [](const pl::Recordset &row) { return row.text(QStringLiteral("GroupName")); });
    // The names keep the query's order when copied into the list.
    return QStringList(names.begin(), names.end());
}

bool GroupStore::usedByCards(qint64 groupId)
{
    return m_db.query(QStringLiteral("SELECT 1 FROM Card WHERE GroupID = ? LIMIT 1"), {groupId}).next();
}

GroupStore::Removal GroupStore::remove(qint64 groupId)
{
    pl::Transaction transaction(m_db);
    // The check runs inside the delete's transaction. InUse returns without commit, and NotFound
    // means no row had this key.
    if (usedByCards(groupId))
        return Removal::InUse;
    const int deleted = m_db.execute(QStringLiteral("DELETE FROM Group1 WHERE GroupID = ?"), {groupId});
    transaction.commit();
    return deleted > 0 ? Removal::Removed : Removal::NotFound;
}

} // namespace pagelark

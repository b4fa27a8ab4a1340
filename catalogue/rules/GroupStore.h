#pragma once
// The rules and statements of table Group1 for the member groups window: numbering, saving,
// modifying, the delete guard and deleting, and the list.

#include "core/rules/records/GroupRecord.h"
#include "platform/data/Database.h"

#include <QString>
#include <optional>
#include <vector>

namespace pagelark {

// The group list's columns, in order.
enum class GroupListColumn { Name, Fine, MaxBooks, MaxDays, Remarks };

// A listed group as it was read; its texts are made by cell() for the rows the list draws.
struct GroupListRow
{
    GroupRecord group;

    qint64 listKey() const { return group.groupId; }
    QString cell(int column) const;
};

class GroupStore
{
public:
    explicit GroupStore(pl::Database &db) : m_db(db) {}
    static GroupStore ofCompany();

    // One more than the largest GroupID (1 in an empty table).
    qint64 nextGroupId();

    // Adds the group under a new key, drawn inside the inserting transaction; returns that key.
    qint64 add(GroupRecord group);
    // Writes an opened group again under its own key, whole or not at all.
    void replace(const GroupRecord &group);

    std::optional<GroupRecord> find(qint64 groupId);
    // The first group of exactly this name (letter case ignored, no wildcards).
    std::optional<GroupRecord> findByName(const QString &name);
    // Every group, ordered by name.
    std::vector<GroupListRow> list();
    // The names for a card's group box, ordered by name.
    QStringList names();

    // True when any member card belongs to the group: such a group cannot be deleted.
    bool usedByCards(qint64 groupId);

    enum class Removal { Removed, NotFound, InUse };
    // Deletes the group unless a card uses it, the check and the delete in one transaction.
    Removal remove(qint64 groupId);

private:
    void insert(const GroupRecord &group);

    pl::Database &m_db;
};

} // namespace pagelark

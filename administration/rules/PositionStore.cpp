/*
 * Reads and writes the Position and UserProfile tables for the positions window. A position is one
 * Position row plus one UserProfile rights row per entry of RightsEntries, and each rights row
 * repeats the position's key and name; rights rows whose Position row is gone still count as a
 * position under their key. add, modify and remove first check the signed-in user and the entry,
 * then change rows inside one pl::Transaction. modify replaces every row of the key rather than
 * updating them.
 */
#include "administration/rules/PositionStore.h"

namespace pagelark {

namespace {

PositionRefusal refuse(const char *message, PositionField field = PositionField::None)
{
    return {QString::fromLatin1(message), field};
}

QString flag(bool granted)
{
    return granted ? QStringLiteral("Y") : QStringLiteral("N");
}

// Only an exact "Y" grants.
bool granted(const pl::Recordset &row, const QString &column)
{
    return row.text(column) == QStringLiteral("Y");
}

} // namespace

// UNION drops repeated (key, name) pairs, so a position with five rights rows is listed once. The
// IS NOT NULL in the inner query keeps a NULL key from making NOT IN false for every rights row.
// instr(...) = 1 keeps the names that begin with the text: "cl" finds "Clerk" but not "Head
// Clerk".
std::vector<PositionRow> PositionStore::list(const QString &nameStart)
{
    // The typed text is matched as itself, never as a pattern.
    pl::Recordset rows = m_db.query(
        QStringLiteral("SELECT PositionID, Name FROM ("
                       " SELECT PositionID, PositionName AS Name FROM Position"
                       " UNION"
                       " SELECT PositionID, Position FROM UserProfile"
                       "  WHERE PositionID NOT IN (SELECT PositionID FROM Position WHERE PositionID IS NOT NULL))"
                       " WHERE instr(UCase(Name), UCase(?)) = 1"
                       " ORDER BY Name COLLATE NOCASE, PositionID"),
        {nameStart});
    std::vector<PositionRow> positions;
    while (rows.next()) {
        const QString name = rows.text(QStringLiteral("Name"));
        // The reserved name is dropped here rather than in the query because
        // isReservedPositionName also ignores blanks, so " super  user" is left out too.
        if (!isReservedPositionName(name))
            positions.push_back({rows.key(QStringLiteral("PositionID")), name});
    }
    return positions;
}

// The name comes from the Position row when that table gives a value, else from the first rights
// row of the key. Nothing comes back when neither table knows the key.
std::optional<QString> PositionStore::storedName(qint64 positionId)
{
    QVariant name = m_db.scalar(QStringLiteral("SELECT PositionName FROM Position WHERE PositionID = ?"), {positionId});
    if (!name.isValid())
        name = m_db.scalar(QStringLiteral("SELECT Position FROM UserProfile WHERE PositionID = ? LIMIT 1"),
                           {positionId});
    if (!name.isValid())
        return std::nullopt;
    return name.toString();
}

std::optional<PositionEntry> PositionStore::find(qint64 positionId)
{
    const std::optional<QString> name = storedName(positionId);
    if (!name)
        return std::nullopt;
    PositionEntry entry;
    entry.id = positionId;
    entry.name = *name;
    pl::Recordset rows = m_db.query(QStringLiteral("SELECT Entry, \"Add\", Modify, \"Delete\", Print FROM UserProfile "
                                                   "WHERE PositionID = ? ORDER BY rowid"),
                                    {positionId});
    // Rows are matched to RightsEntries by their Entry text. A row for an unknown entry is
    // ignored, and when two rows share an entry the later one by rowid wins.
    while (rows.next()) {
        const QString entryName = rows.text(QStringLiteral("Entry"));
        for (int i = 0; i < RightsEntryCount; ++i) {
            if (entryName == RightsEntries[size_t(i)])
                entry.rights[size_t(i)] = {granted(rows, QStringLiteral("Add")),
                                           granted(rows, QStringLiteral("Modify")),
                                           granted(rows, QStringLiteral("Delete")),
                                           granted(rows, QStringLiteral("Print"))};
        }
    }
    return entry;
}

// Max of an empty table is NULL, which reads as 0. With Position keys up to 4 and rights rows up
// to 7, the result is 8.
qint64 PositionStore::nextPositionId()
{
    // Rights rows left without their Position row keep their key, so a new position must not take it.
    return m_db.scalar(QStringLiteral("SELECT Max(Largest) FROM (SELECT Max(PositionID) AS Largest FROM Position "
                                      "UNION ALL SELECT Max(PositionID) FROM UserProfile)"))
               .toLongLong()
           + 1;
}

qint64 PositionStore::holders(const QString &name)
{
    return m_db.scalar(QStringLiteral("SELECT Count(*) FROM Users WHERE UCase(UserPosition) = UCase(?)"), {name})
        .toLongLong();
}

std::optional<PositionRefusal> PositionStore::checkEntry(const PositionEntry &entry, const SignedInUser &by,
                                                         qint64 exceptId)
{
    // The checks run in this order and the first one that fails is returned. On add, exceptId 0
    // excludes no key that nextPositionId hands out.
    if (!mayChange(by))
        return refuse("Only a SUPER USER can change positions and rights");
    if (entry.name.trimmed().isEmpty())
        return refuse("Enter Position Name", PositionField::Name);
    if (isReservedPositionName(entry.name))
        return refuse("SUPER USER is kept for the first user and cannot be a position name", PositionField::Name);
    // A name is taken when either table holds it under another key, so an orphan rights row's name
    // counts too. LIMIT 1 applies to the whole union.
    const bool taken = m_db.query(QStringLiteral(
                                      "SELECT 1 FROM Position WHERE UCase(PositionName) = UCase(?) AND PositionID <> ? "
                                      "UNION ALL "
                                      "SELECT 1 FROM UserProfile WHERE UCase(Position) = UCase(?) AND PositionID <> ? "
                                      "LIMIT 1"),
                                  {entry.name, exceptId, entry.name, exceptId})
                           .next();
    if (taken)
        return refuse("Position Name already exists", PositionField::Name);
    return std::nullopt;
}

void PositionStore::write(const PositionEntry &entry)
{
    // Opens no transaction of its own: add and modify call it inside theirs. Every entry gets a
    // rights row, an all-"N" one when no box is ticked.
    m_db.execute(QStringLiteral("INSERT INTO Position (PositionID, PositionName) VALUES (?, ?)"),
                 {entry.id, entry.name});
    pl::Statement rights = m_db.prepare(
        QStringLiteral("INSERT INTO UserProfile (PositionID, Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < RightsEntryCount; ++i) {
        const RightsFlags &flags = entry.rights[size_t(i)];
        rights.execute({entry.id, entry.name, RightsEntries[size_t(i)], flag(flags.add), flag(flags.modify),
                        flag(flags.remove), flag(flags.print)});
    }
}

void PositionStore::erase(qint64 positionId)
{
    // Removes every row of the key, orphan rights rows included, so the write that follows in
    // modify cannot duplicate them.
    m_db.execute(QStringLiteral("DELETE FROM UserProfile WHERE PositionID = ?"), {positionId});
    m_db.execute(QStringLiteral("DELETE FROM Position WHERE PositionID = ?"), {positionId});
}

std::optional<PositionRefusal> PositionStore::add(PositionEntry &entry, const SignedInUser &by)
{
    if (auto refusal = checkEntry(entry, by, 0))
        return refusal;
    pl::Transaction transaction(m_db);
    // A copy takes the new key, so the caller's entry.id changes only once the commit has gone
    // through.
    PositionEntry stored = entry;
    stored.id = nextPositionId();
    write(stored);
    transaction.commit();
    entry.id = stored.id;
    return std::nullopt;
}

std::optional<PositionRefusal> PositionStore::modify(const PositionEntry &entry, const SignedInUser &by)
{
    if (auto refusal = checkEntry(entry, by, entry.id))
        return refusal;
    // The old name is needed after the rows are erased, to find the users to rename. A stored name
    // reserved for SUPER USER is treated as no position at all.
    const std::optional<QString> oldName = storedName(entry.id);
    if (!oldName || isReservedPositionName(*oldName))
        return refuse("This position no longer exists");
    pl::Transaction transaction(m_db);
    erase(entry.id);
    write(entry);
    // Users match the old name in any letter case, so renaming "Clerk" to "Cashier" also moves
    // users stored as "CLERK".
    if (*oldName != entry.name)
        m_db.execute(QStringLiteral("UPDATE Users SET UserPosition = ? WHERE UCase(UserPosition) = UCase(?)"),
                     {entry.name, *oldName});
    transaction.commit();
    return std::nullopt;
}

std::optional<PositionRefusal> PositionStore::remove(qint64 positionId, const SignedInUser &by)
{
    if (!mayChange(by))
        return refuse("Only a SUPER USER can change positions and rights");
    const std::optional<QString> name = storedName(positionId);
    if (!name || isReservedPositionName(*name))
        return refuse("This position no longer exists");
    if (holders(*name) > 0)
        return refuse("Users still hold this position: give them another one first");
    pl::Transaction transaction(m_db);
    erase(positionId);
    transaction.commit();
    return std::nullopt;
}

} // namespace pagelark

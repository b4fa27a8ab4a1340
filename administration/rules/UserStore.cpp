/*
 * Reads and changes the Users table for the users window. add, modify and remove each test the
 * signed-in user's permission, then checkEntry's rules for name, position and password, and only
 * then write. Passwords are stored only as pl::PasswordHash hashes. modify rewrites a user by
 * deleting and reinserting the row under the same UserID in one transaction, carrying over the
 * full name and, unless a new password was typed, the old hash. modify and remove refuse to take
 * the exact "SUPER USER" spelling from its last holder.
 */
#include "administration/rules/UserStore.h"

#include "core/rules/session/RightsRow.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/CollectRows.h"

namespace pagelark {

namespace {

// The rights row entry that decides whether a position may add users.
const QString UserRightsEntry = QStringLiteral("User");

UserRefusal refuse(const char *message, UserField field = UserField::None)
{
    return {QString::fromLatin1(message), field};
}

// The full name and hash are QVariants so that modify can write back whatever the old row held,
// NULL included.
void insertUser(pl::Database &db, qint64 id, const QString &name, const QVariant &fullName, const QString &position,
                const QVariant &passwordHash)
{
    db.execute(QStringLiteral("INSERT INTO Users (UserID, UserName, UserFullName, UserPosition, Password) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {id, name, fullName, position, passwordHash});
}

// A super user's choice of the reserved position is stored in its one spelling, which is the one that counts.
QString storedPosition(const QString &position)
{
    return isReservedPositionName(position) ? SuperUserPosition : position;
}

} // namespace

std::vector<UserRow> UserStore::list(const QString &nameStart)
{
    // The typed text is matched as itself, never as a pattern.
    pl::Recordset rows = m_db.query(QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users "
                                                   "WHERE instr(UCase(UserName), UCase(?)) = 1 "
                                                   "ORDER BY UserName, UserID"),
                                    {nameStart});
    // Names are matched from their first character in any letter case and sorted by name, with the
    // key breaking ties between equal names.
    return pl::collectRows(std::move(rows), [](const pl::Recordset &row) {
        return UserRow{row.key(QStringLiteral("UserID")), row.text(QStringLiteral("UserName")),
                       row.text(QStringLiteral("UserPosition"))};
    });
}

std::optional<UserRow> UserStore::find(qint64 userId)
{
    pl::Recordset row = m_db.query(QStringLiteral("SELECT UserID, UserName, UserPosition FROM Users WHERE UserID = ?"),
                                   {userId});
    if (!row.next())
        return std::nullopt;
    return UserRow{row.key(QStringLiteral("UserID")), row.text(QStringLiteral("UserName")),
                   row.text(QStringLiteral("UserPosition"))};
}

qint64 UserStore::nextUserId()
{
    // An empty table gives NULL, which reads as 0, so the first user gets 1.
    return m_db.scalar(QStringLiteral("SELECT Max(UserID) FROM Users")).toLongLong() + 1;
}

std::vector<QString> UserStore::positionChoices(const SignedInUser &by)
{
    pl::Recordset rows = m_db.query(QStringLiteral("SELECT PositionName FROM Position "
                                                   "WHERE PositionName IS NOT NULL ORDER BY PositionName"));
    std::vector<QString> names;
    while (rows.next()) {
        const QString name = rows.text(QStringLiteral("PositionName"));
        // A reserved name written into Position by hand is offered to nobody through the table.
        if (!isReservedPositionName(name))
            names.push_back(name);
    }
    // The reserved position is offered last and only to a super user; the others come in
    // PositionName order.
    if (by.isSuperUser())
        names.push_back(SuperUserPosition);
    return names;
}

bool UserStore::mayAdd(const SignedInUser &by)
{
    const RightsRow rights = RightsRow::lookup(m_db, UserRightsEntry, by.position);
    // A position for which no User rights row is found may add users; otherwise its Add flag
    // decides.
    return !rights.found || rights.add;
}

// Spaces and tabs are trimmed from both sides of the comparison, and letter case is ignored.
// exceptUserId 0, as on add, excludes nobody.
bool UserStore::nameTaken(const QString &name, qint64 exceptUserId)
{
    // Names stored before they were trimmed are compared trimmed too.
    return m_db
        .query(QStringLiteral("SELECT 1 FROM Users WHERE UCase(trim(UserName, ' ' || char(9))) = UCase(?) "
                              "AND UserID <> ? LIMIT 1"),
               {name.trimmed(), exceptUserId})
        .next();
}

bool UserStore::positionExists(const QString &position)
{
    return m_db.query(QStringLiteral("SELECT 1 FROM Position WHERE UCase(PositionName) = UCase(?) LIMIT 1"), {position})
        .next();
}

qint64 UserStore::superUserCount()
{
    // COLLATE BINARY counts only the exact spelling, the same one isSuperUser accepts, whatever
    // collation the column has.
    return m_db
        .scalar(QStringLiteral("SELECT Count(*) FROM Users WHERE UserPosition = ? COLLATE BINARY"), {SuperUserPosition})
        .toLongLong();
}

std::optional<UserRefusal> UserStore::checkEntry(const UserEntry &entry, const SignedInUser &by,
                                                 const std::optional<UserRow> &stored)
{
    if (entry.name.trimmed().isEmpty())
        return refuse("Enter User Name", UserField::Name);
    if (entry.position.isEmpty())
        return refuse("Select a Position", UserField::Position);
    // A user may keep the position already stored, even one no longer in Position, or a reserved
    // spelling a super user gave earlier.
    const bool keepsPosition = stored && entry.position == stored->position;
    if (isReservedPositionName(entry.position)) {
        if (!by.isSuperUser() && !keepsPosition)
            return refuse("Only a SUPER USER can give the position SUPER USER", UserField::Position);
    } else if (!keepsPosition && !positionExists(entry.position)) {
        return refuse("Select a Position", UserField::Position);
    }
    // A new user must bring a non-empty password. An existing user may bring none, which keeps the
    // stored hash, but not an empty one.
    if (!stored ? !entry.password || entry.password->isEmpty() : entry.password && entry.password->isEmpty())
        return refuse("Enter Password", UserField::Password);
    // On modify the user's own row is excluded by its key, so keeping one's own name is no clash.
    if (nameTaken(entry.name, stored ? stored->id : 0))
        return refuse("User Name already exists", UserField::Name);
    return std::nullopt;
}

std::optional<UserRefusal> UserStore::add(UserEntry &entry, const SignedInUser &by)
{
    if (!mayAdd(by))
        return refuse("You are not allowed to add users");
    if (auto refusal = checkEntry(entry, by, std::nullopt))
        return refusal;
    // The password is hashed before anything is written. The row gets the trimmed name, a NULL
    // full name and the reserved position in its one spelling.
    const QString hash = pl::PasswordHash::hash(*entry.password);
    pl::Transaction transaction(m_db);
    const qint64 id = nextUserId();
    insertUser(m_db, id, entry.name.trimmed(), QVariant(), storedPosition(entry.position), hash);
    transaction.commit();
    entry.id = id;
    return std::nullopt;
}

std::optional<UserRefusal> UserStore::modify(const UserEntry &entry, const SignedInUser &by)
{
    if (!mayChange(by))
        return refuse("Only a SUPER USER can change or delete users");
    const std::optional<UserRow> stored = find(entry.id);
    if (!stored)
        return refuse("This user no longer exists");
    if (auto refusal = checkEntry(entry, by, stored))
        return refusal;
    const QString position = storedPosition(entry.position);
    // Only a move away from the exact spelling is guarded. With one super user, moving that user
    // to "Clerk" is refused; with two it goes through.
    if (stored->position == SuperUserPosition && position != SuperUserPosition && superUserCount() <= 1)
        return refuse("The last SUPER USER must keep that position", UserField::Position);
    const QString newHash = entry.password ? pl::PasswordHash::hash(*entry.password) : QString();

    pl::Transaction transaction(m_db);
    // The read below is scoped, so its recordset is gone before the row it read is deleted and
    // written again.
    QVariant fullName;
    QVariant hash = newHash;
    {
        pl::Recordset kept = m_db.query(QStringLiteral("SELECT UserFullName, Password FROM Users WHERE UserID = ?"),
                                        {entry.id});
        if (!kept.next())
            return refuse("This user no longer exists");
        fullName = kept.value(QStringLiteral("UserFullName"));
        // Without a typed password the stored hash is carried over, NULL or not.
        if (!entry.password)
            hash = kept.value(QStringLiteral("Password"));
    }
    // Delete and insert keep the same UserID, so rows elsewhere that hold the key still name this
    // user.
    m_db.execute(QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {entry.id});
    insertUser(m_db, entry.id, entry.name.trimmed(), fullName, position, hash);
    transaction.commit();
    return std::nullopt;
}

std::optional<UserRefusal> UserStore::remove(qint64 userId, const SignedInUser &by)
{
    if (!mayChange(by))
        return refuse("Only a SUPER USER can change or delete users");
    // Checked before the lookup: the signed-in user's own row is never deleted, whether or not
    // that user is a super user.
    if (userId == by.userId)
        return refuse("The user who is signed in cannot be deleted");
    const std::optional<UserRow> stored = find(userId);
    if (!stored)
        return refuse("This user no longer exists");
    if (stored->position == SuperUserPosition && superUserCount() <= 1)
        return refuse("The last SUPER USER cannot be deleted");
    m_db.execute(QStringLiteral("DELETE FROM Users WHERE UserID = ?"), {userId});
    return std::nullopt;
}

} // namespace pagelark

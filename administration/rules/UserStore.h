#pragma once
// Table Users: the sign-in accounts of the company. Passwords go in only as hashes and never come out;
// only a signed-in "SUPER USER" may change or delete a user or hand out that position.

#include "administration/rules/UserRights.h"
#include "platform/data/Database.h"

#include <QString>
#include <optional>
#include <vector>

namespace pagelark {

// A user as lists and the entry fields show it: no password.
struct UserRow
{
    qint64 id = 0;
    QString name;
    QString position;
};

struct UserEntry
{
    qint64 id = 0; // the user being changed; unused for a new one
    QString name;
    QString position;
    // A typed password. A change without one keeps the stored hash.
    std::optional<QString> password;
};

enum class UserField { Name, Position, Password, None };
using UserRefusal = Refusal<UserField>;

class UserStore
{
public:
    explicit UserStore(pl::Database &db) : m_db(db) {}

    // Users whose names begin with the typed text, compared as text in any letter case, by name.
    std::vector<UserRow> list(const QString &nameStart);
    std::optional<UserRow> find(qint64 userId);
    // One more than the largest UserID (1 for an empty table).
    qint64 nextUserId();

    // The positions a signed-in user may give: every Position row by name, and "SUPER USER" for a super user.
    std::vector<QString> positionChoices(const SignedInUser &by);
    // Whether the signed-in user may add users: the "User" rights row says so, or there is none.
    bool mayAdd(const SignedInUser &by);
    static bool mayChange(const SignedInUser &by) { return by.isSuperUser(); }

    // Each stores the user and returns nothing, or returns why it refused and changes nothing. Names are
    // stored without blanks around them and must differ from every other name in more than letter case.
    // A new user's key is put into entry.id.
    std::optional<UserRefusal> add(UserEntry &entry, const SignedInUser &by);
    // Writes the user again under its own key, keeping its full name and, unless a new one is
    // typed, its password hash: whole or not at all.
    std::optional<UserRefusal> modify(const UserEntry &entry, const SignedInUser &by);
    std::optional<UserRefusal> remove(qint64 userId, const SignedInUser &by);

private:
    std::optional<UserRefusal> checkEntry(const UserEntry &entry, const SignedInUser &by,
                                          const std::optional<UserRow> &stored);
    bool nameTaken(const QString &name, qint64 exceptUserId);
    bool positionExists(const QString &position);
    qint64 superUserCount();

    pl::Database &m_db;
};

} // namespace pagelark

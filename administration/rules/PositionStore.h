#pragma once
// Tables Position and UserProfile: the named positions of a company and, for each, its rights in every
// window that reads a rights row. Only a signed-in "SUPER USER" may change them.

#include "administration/rules/UserRights.h"
#include "platform/data/Database.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace pagelark {

// The entries of the rights rows, in the order they are written: the windows that read one.
inline const std::array<QString, 5> RightsEntries{QStringLiteral("Book"), QStringLiteral("Card"),
                                                  QStringLiteral("User"), QStringLiteral("Book Issue"),
                                                  QStringLiteral("Book Receipt")};
inline constexpr int RightsEntryCount = int(RightsEntries.size());

struct RightsFlags
{
    bool add = false;
    bool modify = false;
    bool remove = false;
    bool print = false;

    bool operator==(const RightsFlags &) const = default;
};

struct PositionRow
{
    qint64 id = 0;
    QString name;
};

struct PositionEntry
{
    qint64 id = 0; // the position being changed; unused for a new one
    QString name;
    // One per entry, in the order of RightsEntries.
    std::array<RightsFlags, RightsEntryCount> rights{};
};

enum class PositionField { Name, None };
using PositionRefusal = Refusal<PositionField>;

class PositionStore
{
public:
    explicit PositionStore(pl::Database &db) : m_db(db) {}

    // Positions whose names begin with the typed text (compared as text, in any letter case), by name,
    // "SUPER USER" left out. Rights rows whose Position row is missing are listed too, so they can be saved again.
    std::vector<PositionRow> list(const QString &nameStart);
    // The position with its rights; an entry without a row has every box cleared.
    std::optional<PositionEntry> find(qint64 positionId);
    // One more than the largest PositionID of either table (1 when both are empty).
    qint64 nextPositionId();
    // How many users hold the position of that name.
    qint64 holders(const QString &name);

    static bool mayChange(const SignedInUser &by) { return by.isSuperUser(); }

    // Each writes the Position row and one rights row per entry, whole or not at all, and returns nothing;
    // or returns why it refused and changes nothing. A new position's key is put into entry.id.
    std::optional<PositionRefusal> add(PositionEntry &entry, const SignedInUser &by);
    // Replaces the position's rows under its own key; a new name is carried to the users who hold it.
    std::optional<PositionRefusal> modify(const PositionEntry &entry, const SignedInUser &by);
    // Refused while any user holds the position.
    std::optional<PositionRefusal> remove(qint64 positionId, const SignedInUser &by);

private:
    std::optional<PositionRefusal> checkEntry(const PositionEntry &entry, const SignedInUser &by, qint64 exceptId);
    std::optional<QString> storedName(qint64 positionId);
    void write(const PositionEntry &entry);
    void erase(qint64 positionId);

    pl::Database &m_db;
};

} // namespace pagelark

#pragma once
// The rights row of a position for one entry window: table UserProfile, flags "Y" or "N".

#include "platform/data/Database.h"

#include <QString>

namespace pagelark {

struct RightsRow
{
    bool found = false;
    bool add = false;
    bool modify = false;
    bool remove = false;
    bool print = false;

    // The first row for the entry whose position is the given name in any letter case (a name holding
    // "*" or "?" finds only itself).
    // Without a row, found stays false and the window keeps its buttons as designed.
    static RightsRow lookup(pl::Database &db, const QString &entry, const QString &position);
    // The statement lookup() runs, for reading its query plan.
    static pl::BoundSql statement(const QString &entry, const QString &position);
};

} // namespace pagelark

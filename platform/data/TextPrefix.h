#pragma once
// Text a user types, matched as the text itself: the rows whose column starts with it, read from
// the column's NOCASE index as one range.

#include <QString>

namespace pl {

// "column >= lower AND column < upper" holds exactly for the texts that start with the typed text,
// compared as the NOCASE columns compare (letters A-Z without regard to case). Every character of the
// typed text is itself: "*", "?", "#", "[", "%" and "_" are no wildcards. A null column never matches.
struct PrefixRange
{
    QString lower;
    QString upper;
};

PrefixRange prefixRange(const QString &typed);

// The condition for one column, its two values to bind in this order.
QString prefixCondition(const QString &column);

} // namespace pl

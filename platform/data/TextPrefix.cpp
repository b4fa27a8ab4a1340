#include "platform/data/TextPrefix.h"

namespace pl {

PrefixRange prefixRange(const QString &typed)
{
    // Every text that starts with the typed one sorts below the typed text followed by the last code
    // point (U+10FFFF, UTF-8 F4 8F BF BF): no stored character sorts above it.
    static const QString last = QString::fromUcs4(U"\U0010FFFF");
    return {typed, typed + last};
}

QString prefixCondition(const QString &column)
{
    return QStringLiteral("%1 >= ? AND %1 < ?").arg(column);
}

} // namespace pl

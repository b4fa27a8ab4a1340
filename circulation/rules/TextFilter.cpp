#include "circulation/rules/TextFilter.h"

namespace pagelark {

void TextFilter::add(const QString &column, const QString &typed)
{
    if (typed.isEmpty())
        return;
    if (typed.startsWith(QLatin1Char('*'))) {
        const QString inner = typed.mid(1);
        if (inner.isEmpty())
            return;
        // instr is plain text; both sides folded, as the columns compare without case.
        m_conditions.append(QStringLiteral("instr(lower(%1), lower(?)) > 0").arg(column));
        m_parameters.append(inner);
        return;
    }
    // A range on the column's own collation reads the column's index; the upper bound is the prefix
    // followed by the largest character there is.
    m_conditions.append(QStringLiteral("%1 >= ? AND %1 < ?").arg(column));
    m_parameters.append(typed);
    m_parameters.append(typed + QString::fromUcs4(U"\U0010FFFF"));
}

QString TextFilter::conditions() const
{
    QString sql;
    for (const QString &condition : m_conditions)
        sql += QStringLiteral(" AND ") + condition;
    return sql;
}

} // namespace pagelark

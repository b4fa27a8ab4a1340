/*
 * Pages through a search in two stages: first the rows whose order column is NULL, then the rest,
 * and then it is done. statement() writes the SQL for the current stage. parameters() binds values
 * in the same order as its placeholders: the filter's texts, then the last row's values, then the
 * LIMIT. next() records the order value, tie values and key of the last row read, and moves on to
 * the next stage when a page comes back short.
 */
#include "circulation/rules/SearchPager.h"

namespace pagelark {

SearchPager::SearchPager(QString columns, QString from, QString order, QStringList ties, QString key, TextFilter filter)
    : m_columns(std::move(columns)), m_from(std::move(from)), m_order(std::move(order)), m_ties(std::move(ties)),
      m_key(std::move(key)), m_filter(std::move(filter))
{
}

QString SearchPager::statement() const
{
    // The row-value comparison runs over the tie columns and then the key, the same list the ORDER
    // BY ends with.
    const QStringList rest = m_ties + QStringList{m_key};
    const QString placeholders = QStringList(rest.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    QString after;
    if (m_stage == Stage::Nulls) {
        after = QStringLiteral(" AND %1 IS NULL").arg(m_order);
        // A stage's first page has no earlier row to seek past, so it only picks the stage's rows.
        if (!m_startOfStage) {
            // A key alone is written +key, so the key's own order does not draw the read off the index.
            after += m_ties.isEmpty()
                         ? QStringLiteral(" AND +%1 > ?").arg(m_key)
                         : QStringLiteral(" AND (%1) > (%2)").arg(rest.join(QStringLiteral(", ")), placeholders);
        }
    } else if (m_startOfStage) {
        // The first page of the Values stage takes every non-NULL row from the start.
        after = QStringLiteral(" AND %1 IS NOT NULL").arg(m_order);
    } else {
        // The lower bound is the seek; the row value goes on past the rows equal to the last one.
        after = QStringLiteral(" AND %1 >= ? AND (%1, %2) > (?, %3)")
                    .arg(m_order, rest.join(QStringLiteral(", ")), placeholders);
    }
    // WHERE 1 lets every filter condition and seek condition begin with " AND ".
    return QStringLiteral("SELECT %1 FROM %2 WHERE 1%3%4 ORDER BY %5, %6 LIMIT ?")
        .arg(m_columns, m_from, m_filter.conditions(), after, m_order, rest.join(QStringLiteral(", ")));
}

QVariantList SearchPager::parameters(int count) const
{
    QVariantList parameters = m_filter.parameters();
    if (!m_startOfStage) {
        if (m_stage == Stage::Values)
            parameters << m_lastOrder << m_lastOrder;
        // In the Nulls stage only the ties and the key are bound, because the order column is NULL
        // there.
        parameters << m_lastTies << m_lastKey;
    }
    parameters << count;
    return parameters;
}

bool SearchPager::next(pl::Database &db, int count, const std::function<void(const pl::Recordset &)> &row)
{
    int left = count;
    while (left > 0 && m_stage != Stage::Done) {
        pl::Recordset rs = db.query(statement(), parameters(left));
        int read = 0;
        while (rs.next()) {
            row(rs);
            m_lastOrder = rs.value(m_order);
            m_lastTies.clear();
            for (const QString &tie : m_ties)
                m_lastTies << rs.value(tie);
            m_lastKey = rs.key(m_key);
            ++read;
        }
        // The flag stays set only while a stage has read nothing yet.
        m_startOfStage = m_startOfStage && read == 0;
        left -= read;
        // A short page means the stage is used up. With count 50 and 30 NULL rows, left is 20, so
        // the loop moves to Values and asks for 20 more.
        if (left > 0) {
            // This stage is used up.
            m_stage = m_stage == Stage::Nulls ? Stage::Values : Stage::Done;
            m_startOfStage = true;
        }
    }
    return m_stage != Stage::Done;
}

} // namespace pagelark

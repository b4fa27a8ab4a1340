#pragma once
// Reads a search list a page at a time in the order of an index: a text column, the columns the index holds
// after it, then the row's key. Each page is a bound seek on that index from the last row read, never an
// offset counted from the top. Rows whose text column is NULL come first, as SQLite orders them.

#include "circulation/rules/TextFilter.h"
#include "platform/data/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace pagelark {

class SearchPager
{
public:
    // columns: what each row reads; from: the table; order: the text column; ties: the index's further columns
    // (never NULL); key: the row's whole-number key. All are names from the program, never from input.
    SearchPager(QString columns, QString from, QString order, QStringList ties, QString key, TextFilter filter);

    // Reads up to count rows after the last one read, calling row for each; false once no row is left.
    bool next(pl::Database &db, int count, const std::function<void(const pl::Recordset &)> &row);
    bool atEnd() const { return m_stage == Stage::Done; }

    // The statement of a page in the stage it is in, with its parameters (for the query plan).
    QString statement() const;
    QVariantList parameters(int count) const;

private:
    enum class Stage { Nulls, Values, Done };

    QString m_columns, m_from, m_order;
    QStringList m_ties;
    QString m_key;
    TextFilter m_filter;
    Stage m_stage = Stage::Nulls;
    bool m_startOfStage = true;
    QVariant m_lastOrder;
    QVariantList m_lastTies;
    qint64 m_lastKey = 0;
};

} // namespace pagelark

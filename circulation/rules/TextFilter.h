#pragma once
// What a librarian types into a filter box, matched as text: a prefix, or with a leading "*" a text found
// anywhere. Pattern characters are plain characters, an empty box filters nothing, and every text is bound.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace pagelark {

class TextFilter
{
public:
    // Adds the condition for one column (a name from the program, never from input).
    void add(const QString &column, const QString &typed);

    // "" when no box holds text, else " AND ..." conditions to append to a WHERE clause.
    QString conditions() const;
    const QVariantList &parameters() const { return m_parameters; }

private:
    QStringList m_conditions;
    QVariantList m_parameters;
};

} // namespace pagelark

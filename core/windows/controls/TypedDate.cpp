#include "core/windows/controls/TypedDate.h"

#include <QList>
#include <algorithm>

namespace pagelark {

namespace {

bool isNumber(QStringView part, qsizetype shortest, qsizetype longest)
{
    return part.size() >= shortest && part.size() <= longest
           && std::all_of(part.begin(), part.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

TypedDate::TypedDate(QStringView typed, const QDate &shown)
{
    QList<QStringView> parts = typed.split(u'-');
    for (QStringView &part : parts)
        part = part.trimmed();
    // The parts not reached yet are blank; a blank part before a typed one is no date.
    while (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    m_blank = parts.isEmpty();
    if (m_blank || parts.size() > 3)
        return;
    const bool monthTyped = parts.size() > 1;
    const bool yearTyped = parts.size() > 2;
    if (!isNumber(parts[0], 1, 2) || (monthTyped && !isNumber(parts[1], 1, 2)))
        return;
    int year = shown.year();
    if (yearTyped) {
        const QStringView typedYear = parts[2];
        if (isNumber(typedYear, 2, 2))
            year = year - year % 100 + typedYear.toInt();
        else if (isNumber(typedYear, 4, 4))
            year = typedYear.toInt();
        else
            return;
    }
    m_date = QDate(year, monthTyped ? parts[1].toInt() : shown.month(), parts[0].toInt());
}

} // namespace pagelark

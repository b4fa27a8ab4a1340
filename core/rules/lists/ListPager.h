#pragma once
// Splits a list's result into pages and works out the row of page links shown below it:
// up to one block of page numbers, "<<-" to the previous block, "->>" to the next one.
// Pages are numbered from 0 inside the program and shown from 1.

#include <QList>
#include <QString>
#include <QStringList>

namespace pagelark {

struct PageLink
{
    QString caption;
    bool current = false;
};

class ListPager
{
public:
    static inline const QString PreviousBlock = QStringLiteral("<<-");
    static inline const QString NextBlock = QStringLiteral("->>");

    explicit ListPager(int pageSize = 21, int blockSize = 5) : m_pageSize(pageSize), m_blockSize(blockSize) {}

    int pageSize() const { return m_pageSize; }
    long long firstRowOf(long long page) const { return page * m_pageSize; }
    long long pageCount(long long rows) const;
    // "first - last" (1-based) of the rows on the page, "0" for an empty result.
    QString showingText(long long page, long long rows) const;
    QList<PageLink> links(long long page, long long rows) const;
    // The page a click on link `index` of these captions loads.
    static long long pageOfLink(const QStringList &captions, int index);

private:
    int m_pageSize;
    int m_blockSize;
};

} // namespace pagelark

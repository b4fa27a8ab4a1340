/*
 * Works out list paging: page counts, the "first - last" shown range, the row of page links, and
 * the page a clicked link stands for.
 */
#include "core/rules/lists/ListPager.h"

#include "platform/data/ValueText.h"

#include <algorithm>

namespace pagelark {

long long ListPager::pageCount(long long rows) const
{
    // Rounds up: 43 rows in pages of 21 give 3 pages; 0 rows give 0.
    return (rows + m_pageSize - 1) / m_pageSize;
}

QString ListPager::showingText(long long page, long long rows) const
{
    if (rows == 0)
        return QStringLiteral("0");
    const long long first = firstRowOf(page) + 1;
    // The last page may be short: page 2 of 43 rows shows "43 - 43".
    const long long last = std::min(rows, firstRowOf(page) + m_pageSize);
    return QStringLiteral("%1 - %2").arg(QString::number(first), QString::number(last));
}

QList<PageLink> ListPager::links(long long page, long long rows) const
{
    const long long pages = pageCount(rows);
    const long long shown = page + 1;
    // The block holding the page; past the last page, the first block start above it.
    long long blockStart = 1;
    // With 12 pages and shown page 7, blocks of 5 stop at 6. The links are then "<<-", 6 to 10,
    // and "->>".
    while (blockStart <= pages && !(blockStart <= shown && shown <= blockStart + m_blockSize - 1))
        blockStart += m_blockSize;

    QList<PageLink> result;
    if (blockStart > 1)
        result.append({PreviousBlock, false});
    for (long long n = blockStart; n <= pages; ++n) {
        if (n == blockStart + m_blockSize) {
            result.append({NextBlock, false});
            break;
        }
        result.append({QString::number(n), n == shown});
    }
    return result;
}

long long ListPager::pageOfLink(const QStringList &captions, int index)
{
    const auto captionAt = [&captions](int i) { return i >= 0 && i < captions.size() ? captions[i] : QString(); };
    const QString caption = captionAt(index);
    long long page = 0;
    // For "->>" after "10", the page is 10, 0-based, which is shown page 11. For "<<-" before "6",
    // it is 6 - 2 = 4, shown page 5.
    if (caption == NextBlock)
        page = static_cast<long long>(pl::Val(captionAt(index - 1)));
    else if (caption == PreviousBlock)
        page = static_cast<long long>(pl::Val(captionAt(index + 1))) - 2;
    else
        page = static_cast<long long>(pl::Val(caption)) - 1;
    // A caption that reads as 0 or an index outside the list maps to page 0.
    return std::max(0LL, page);
}

} // namespace pagelark

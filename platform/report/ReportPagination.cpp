/*
 * Turns the records, in report order, into pages of placed bands. paginateReport walks the records
 * and detects group changes from groupEnds. Before each record it closes the footers of ending
 * groups, innermost first, then opens the headers of new groups and places the record. Paginator
 * stacks each band down the body area between the column header and the page footer and starts a
 * new page when a band does not fit. It also notes each page's first and last record. finish then
 * frames every page with the page header, column header and page footer, bound to those records.
 */
#include "platform/report/ReportPagination.h"

#include "platform/report/ReportTemplate.h"

namespace pl {

namespace {

// Lets a band that exactly fills the body stay on the page despite floating-point rounding.
constexpr double Tolerance = 1e-6;

class Paginator
{
public:
    Paginator(const ReportTemplate &report, int recordCount) : m_report(report), m_recordCount(recordCount)
    {
        const QSizeF page = report.pageSizeMm();
        const QMarginsF margins = report.marginsMm();
        m_left = margins.left();
        m_pageHeader = report.band(ReportBandKind::PageHeader);
        m_columnHeader = report.band(ReportBandKind::ColumnHeader);
        m_pageFooter = report.band(ReportBandKind::PageFooter);
        m_detail = report.band(ReportBandKind::Detail);
        m_bodyTop = margins.top() + height(m_pageHeader) + height(m_columnHeader);
        m_bodyBottom = page.height() - margins.bottom() - height(m_pageFooter);
        // The footer sits right under the body, so it ends at the bottom margin.
        m_footerTop = m_bodyBottom;
        // Opening the first page here means even zero records produce one page.
        startPage();
    }

    // A band across the page; reserve asks for room beyond the band itself (keeps a group header
    // with its first record).
    void place(const ReportBand *band, int position, int scopeBegin, int scopeEnd, double reserve = 0)
    {
        if (!band)
            return;
        // A full-width band ends any partly filled detail line. m_y is already below that line,
        // because a line's height is added when the line opens.
        closeDetailLine();
        // A page break happens only when the page already holds body bands, so a band taller than
        // the body goes onto an empty page instead of breaking forever. Example: body bottom 280,
        // m_y 270, a 5 mm group header with an 8 mm detail reserve gives 283 > 280, so the header
        // moves to the next page with its record.
        if (m_y + band->height + reserve > m_bodyBottom + Tolerance && m_pageHasBody)
            startPage();
        m_pages.back().bands.push_back({band, QPointF(m_left, m_y), position, scopeBegin, scopeEnd});
        m_y += band->height;
        m_pageHasBody = true;
        trackPosition(position);
    }

    // A record; with several detail columns records fill a line from left to right, and a record
    // that takes more columns than the line has left starts the next line.
    void placeDetail(int position, int span)
    {
        // With a single column the record is an ordinary full-width band whose scope is the whole
        // report.
        if (m_detail->columns <= 1) {
            place(m_detail, position, 0, m_recordCount);
            return;
        }
        // Example with 3 columns: a record with span 2 at column 2 needs 4 > 3 columns, so it
        // opens a new line at column 0.
        if (m_column == 0 || m_column + span > m_detail->columns) {
            closeDetailLine();
            if (m_y + m_detail->height > m_bodyBottom + Tolerance && m_pageHasBody)
                startPage();
            // The line's top is kept because m_y has already moved below the line.
            m_lineTop = m_y;
            m_y += m_detail->height;
            m_pageHasBody = true;
        }
        const QPointF origin(m_left + m_column * m_detail->columnWidth, m_lineTop);
        m_pages.back().bands.push_back({m_detail, origin, position, 0, m_recordCount, span});
        m_column += span;
        trackPosition(position);
    }

    std::vector<ReportPage> finish()
    {
        closeDetailLine();
        // Page headers and footers go on every page, bound to the page's first and last record.
        for (size_t i = 0; i < m_pages.size(); ++i) {
            auto &bands = m_pages[i].bands;
            // These are the carried-over values when the page holds no record of its own.
            const int first = m_firstPosition[i];
            const int last = m_lastPosition[i];
            std::vector<PlacedBand> framed;
            const QMarginsF margins = m_report.marginsMm();
            if (m_pageHeader)
                framed.push_back({m_pageHeader, QPointF(m_left, margins.top()), first, 0, m_recordCount});
            if (m_columnHeader)
                framed.push_back({m_columnHeader, QPointF(m_left, margins.top() + height(m_pageHeader)), first, 0,
                                  m_recordCount});
            // Body bands follow the headers, so headers come first in drawing order.
            framed.insert(framed.end(), bands.begin(), bands.end());
            if (m_pageFooter)
                framed.push_back({m_pageFooter, QPointF(m_left, m_footerTop), last, 0, m_recordCount});
            bands = std::move(framed);
        }
        // Moves the pages out, so finish is called once per Paginator.
        return std::move(m_pages);
    }

private:
    static double height(const ReportBand *band) { return band ? band->height : 0.0; }

    void startPage()
    {
        // The page starts where the previous one ended, so headers and footers that show no record
        // of their own take the record before.
        const int carried = m_lastPosition.empty() ? -1 : m_lastPosition.back();
        m_pages.emplace_back();
        m_firstPosition.push_back(carried);
        m_lastPosition.push_back(carried);
        m_firstOnPageSet = false;
        m_y = m_bodyTop;
        m_column = 0;
        m_pageHasBody = false;
    }

    void closeDetailLine() { m_column = 0; }

    void trackPosition(int position)
    {
        // Negative positions, such as the report footer's -1 with no records, do not mark a page's
        // records.
        if (position < 0)
            return;
        if (!m_firstOnPageSet) {
            m_firstPosition.back() = position;
            m_firstOnPageSet = true;
        }
        m_lastPosition.back() = position;
    }

    const ReportTemplate &m_report;
    int m_recordCount;
    const ReportBand *m_pageHeader = nullptr;
    const ReportBand *m_columnHeader = nullptr;
    const ReportBand *m_pageFooter = nullptr;
    const ReportBand *m_detail = nullptr;
    double m_left = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_footerTop = 0;
    double m_y = 0;
    double m_lineTop = 0;
    int m_column = 0;
    bool m_pageHasBody = false;
    bool m_firstOnPageSet = false;
    std::vector<ReportPage> m_pages;
    std::vector<int> m_firstPosition;
    std::vector<int> m_lastPosition;
};

// Where each group of each level ends: groupEnd[level][start] for the position a group starts at.
std::vector<std::vector<int>> groupEnds(const std::vector<QStringList> &keys, int count,
                                        std::vector<std::vector<bool>> &startsGroup)
{
    const size_t levels = keys.size();
    startsGroup.assign(levels, std::vector<bool>(static_cast<size_t>(count), false));
    for (int position = 0; position < count; ++position) {
        // Every level starts a group at position 0. Once an outer level changes, changed stays
        // true, so every inner level starts a new group too. Keys are compared case-insensitively.
        bool changed = position == 0;
        for (size_t level = 0; level < levels; ++level) {
            if (!changed)
                changed = keys[level][position].compare(keys[level][position - 1], Qt::CaseInsensitive) != 0;
            startsGroup[level][static_cast<size_t>(position)] = changed;
        }
    }
    // The default end, count, covers the last group of each level, which runs to the end.
    std::vector<std::vector<int>> ends(levels, std::vector<int>(static_cast<size_t>(count), count));
    for (size_t level = 0; level < levels; ++level) {
        // Backward pass: a position's group ends where the next position starts a new group, and
        // otherwise ends where the next position's group ends. With group starts at 0 and 3 and
        // count 5, the ends are 3,3,3,5,5.
        for (int position = count - 2; position >= 0; --position) {
            const auto next = static_cast<size_t>(position + 1);
            ends[level][static_cast<size_t>(position)] = startsGroup[level][next] ? position + 1 : ends[level][next];
        }
    }
    return ends;
}

} // namespace

std::vector<ReportPage> paginateReport(const ReportTemplate &report, int recordCount,
                                       const std::vector<QStringList> &groupKeys, const std::vector<int> &spans)
{
    Paginator paginator(report, recordCount);
    const auto &groups = report.groups();
    std::vector<std::vector<bool>> startsGroup;
    const auto ends = groupEnds(groupKeys, recordCount, startsGroup);
    std::vector<int> openedAt(groups.size(), 0);
    // Each group header reserves one detail band's height, so a header never ends a page without
    // its first record.
    const double detailHeight = report.band(ReportBandKind::Detail)->height;

    // Footers close from the deepest level up to fromLevel. Each footer covers [openedAt,
    // lastPosition + 1), with lastPosition the final record of its group.
    auto closeGroups = [&](size_t fromLevel, int lastPosition) {
        for (size_t level = groups.size(); level-- > fromLevel;)
            paginator.place(groups[level].footer, lastPosition, openedAt[level], lastPosition + 1);
    };

    for (int position = 0; position < recordCount; ++position) {
        // groups.size() means no group starts here, so only the detail band is placed. groupKeys
        // needs one list per group of the template.
        size_t changedLevel = groups.size();
        for (size_t level = 0; level < groups.size(); ++level) {
            if (startsGroup[level][static_cast<size_t>(position)]) {
                changedLevel = level;
                break;
            }
        }
        if (position > 0)
            closeGroups(changedLevel, position - 1);
        for (size_t level = changedLevel; level < groups.size(); ++level) {
            openedAt[level] = position;
            // A header's scope runs from this record to the group's end, so its sums can cover
            // records placed on later pages.
            paginator.place(groups[level].header, position, position, ends[level][static_cast<size_t>(position)],
                            detailHeight);
        }
        paginator.placeDetail(position, spans.empty() ? 1 : spans[static_cast<size_t>(position)]);
    }
    if (recordCount > 0)
        closeGroups(0, recordCount - 1);
    // The report footer follows every group footer. With zero records its position is -1 and its
    // scope is [0, 0).
    paginator.place(report.band(ReportBandKind::ReportFooter), recordCount - 1, 0, recordCount);
    return paginator.finish();
}

} // namespace pl

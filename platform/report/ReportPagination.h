#pragma once
// Lays the bands of a template out on pages: where each band goes and which records it stands for.

#include <QPointF>
#include <QStringList>

#include <vector>

namespace pl {

class ReportTemplate;
struct ReportBand;

struct PlacedBand
{
    const ReportBand *band = nullptr;
    QPointF origin;     // millimetres from the page's top left
    int position = -1;  // the record it shows (index into the report's record order), -1 for none
    int scopeBegin = 0; // records its sums and counts cover: [scopeBegin, scopeEnd)
    int scopeEnd = 0;
    int span = 1; // detail columns the record takes
};

struct ReportPage
{
    std::vector<PlacedBand> bands;
};

// groupKeys[level][position]: the text each record's group column holds, outermost group first.
// spans[position]: the detail columns each record takes (1 to the band's columns); empty: one each.
// Records are in report order. Always gives at least one page.
std::vector<ReportPage> paginateReport(const ReportTemplate &report, int recordCount,
                                       const std::vector<QStringList> &groupKeys, const std::vector<int> &spans = {});

} // namespace pl

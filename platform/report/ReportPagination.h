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
};

struct ReportPage
{
    std::vector<PlacedBand> bands;
};

// groupKeys[level][position]: the text each record's group column holds, outermost group first.
// Records are in report order. Always gives at least one page.
std::vector<ReportPage> paginateReport(const ReportTemplate &report, int recordCount,
                                       const std::vector<QStringList> &groupKeys);

} // namespace pl

#pragma once
// Draws the placed bands of one page with a painter: texts, lines, boxes, pictures and barcodes.

#include "platform/report/ReportExpression.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>

#include <memory>
#include <unordered_map>
#include <vector>

class QPainter;

namespace pl {

class ReportPictureCache;
struct PlacedBand;
struct ReportItem;

class ReportPageRenderer
{
public:
    // target: where the page goes, in the painter's coordinates; pageMm: the page's size.
    ReportPageRenderer(QPainter &painter, const QRectF &target, const QSizeF &pageMm,
                       const ReportPictureCache &pictures);

    void drawBand(const PlacedBand &placed, const ReportEvalContext &context);

private:
    QRectF toTarget(const QRectF &mm) const;
    QPointF toTarget(const QPointF &mm) const;
    const QFont &fontFor(const ReportItem &item);
    void usePen(const QColor &colour, double width);

    void drawText(const ReportItem &item, const QRectF &box, const ReportEvalContext &context);
    void drawLine(const ReportItem &item, const QPointF &origin, double wider);
    void drawBox(const ReportItem &item, const QRectF &box);
    void drawPicture(const ReportItem &item, const QRectF &box, const ReportEvalContext &context);

    QPainter &m_painter;
    QRectF m_target;
    double m_scale; // painter units per millimetre
    double m_fontScale;
    const ReportPictureCache &m_pictures;
    std::unordered_map<const ReportItem *, const QFont *> m_itemFonts;
    std::vector<std::unique_ptr<QFont>> m_fonts; // one per distinct font of the template
    const QFont *m_currentFont = nullptr;
};

} // namespace pl

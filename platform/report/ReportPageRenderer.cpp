#include "platform/report/ReportPageRenderer.h"

#include "platform/report/BarcodeDrawing.h"
#include "platform/report/ReportPagination.h"
#include "platform/report/ReportPictureCache.h"
#include "platform/report/ReportTemplate.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace pl {

namespace {

constexpr double MillimetresPerInch = 25.4;
// The resolution a PDF page is laid out at (printers lay out finer still).
constexpr double PrinterUnitsPerInch = 600.0;

} // namespace

ReportPageRenderer::ReportPageRenderer(QPainter &painter, const QRectF &target, const QSizeF &pageMm,
                                       const ReportPictureCache &pictures)
    : m_painter(painter), m_target(target), m_scale(target.width() / pageMm.width()), m_pictures(pictures)
{
    // A font's point size is turned into pixels with the device's resolution; scale it so that the
    // text keeps its size relative to the page however large the target is.
    const QPaintDevice *device = painter.device();
    const double dpi = device ? device->logicalDpiY() : 96.0;
    m_fontScale = m_scale * MillimetresPerInch / dpi;
}

QRectF ReportPageRenderer::toTarget(const QRectF &mm) const
{
    return QRectF(m_target.left() + mm.left() * m_scale, m_target.top() + mm.top() * m_scale, mm.width() * m_scale,
                  mm.height() * m_scale);
}

QPointF ReportPageRenderer::toTarget(const QPointF &mm) const
{
    return QPointF(m_target.left() + mm.x() * m_scale, m_target.top() + mm.y() * m_scale);
}

const QFont &ReportPageRenderer::fontFor(const ReportItem &item)
{
    const auto known = m_itemFonts.find(&item);
    if (known != m_itemFonts.end())
        return *known->second;
    QFont font(item.font.family);
    font.setPointSizeF(item.font.pointSize * m_fontScale);
    font.setBold(item.font.bold);
    font.setItalic(item.font.italic);
    font.setUnderline(item.font.underline);
    // Unhinted glyphs keep text widths the same on screen, printer and PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Ligatures ("fi", "ti") would come out of the PDF as odd characters or gaps when searched or copied.
    font.setStyleStrategy(QFont::PreferNoShaping);
    // Items with the same font share one, so the painter need not switch fonts between them.
    const QFont *shared = nullptr;
    for (const auto &existing : m_fonts) {
        if (*existing == font)
            shared = existing.get();
    }
    if (!shared) {
        m_fonts.push_back(std::make_unique<QFont>(font));
        shared = m_fonts.back().get();
    }
    m_itemFonts.emplace(&item, shared);
    return *shared;
}

void ReportPageRenderer::usePen(const QColor &colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    if (m_painter.pen() != pen) // the PDF engine writes every pen change into the page
        m_painter.setPen(pen);
}

void ReportPageRenderer::drawBand(const PlacedBand &placed, const ReportEvalContext &context)
{
    // A record that takes several detail columns widens its items by the columns it takes more.
    const double wider = (placed.span - 1) * placed.band->columnWidth;
    for (const ReportItem &item : placed.band->items) {
        const QRectF box = toTarget(item.rect.translated(placed.origin).adjusted(0, 0, wider, 0));
        switch (item.kind) {
        case ReportItem::Kind::Text:
            drawText(item, box, context);
            break;
        case ReportItem::Kind::Line:
            drawLine(item, placed.origin, wider);
            break;
        case ReportItem::Kind::Box:
            drawBox(item, box);
            break;
        case ReportItem::Kind::Picture:
            drawPicture(item, box, context);
            break;
        case ReportItem::Kind::Barcode:
            drawBarcode(m_painter, box, *item.symbology, item.value.evaluateText(context), item.color);
            break;
        }
    }
}

void ReportPageRenderer::drawText(const ReportItem &item, const QRectF &box, const ReportEvalContext &context)
{
    if (item.fill.isValid())
        m_painter.fillRect(box, item.fill);
    const QString text = item.value.evaluateText(context);
    if (text.isEmpty())
        return;
    const QFont &font = fontFor(item);
    if (&font != m_currentFont) {
        m_painter.setFont(font);
        m_currentFont = &font;
    }
    usePen(item.color, 0);
    int flags = static_cast<int>(item.alignment) | Qt::TextDontClip;
    if (item.wrap)
        flags |= Qt::TextWordWrap;
    // Clipped to the box, as a field is, with a device pixel to spare: on a screen a box edge falls
    // between pixels, and a clip rounded inwards would take the edge of a letter the PDF keeps.
    const double pixel = 1.0 / std::max(1e-9, std::abs(m_painter.deviceTransform().m11()));
    const QRectF allowed = box.adjusted(-pixel, -pixel, pixel, pixel);
    const double unitsPerInch = m_scale * MillimetresPerInch;
    const bool coarse = unitsPerInch < PrinterUnitsPerInch * 0.99;
    if (!coarse) {
        const QRectF needed = QFontMetricsF(font, m_painter.device()).boundingRect(box, flags, text);
        if (allowed.contains(needed)) {
            m_painter.drawText(box, flags, text);
            return;
        }
    }
    m_painter.save();
    m_painter.setClipRect(allowed, Qt::IntersectClip);
    if (coarse) {
        // A coarse device (a screen) lays the text out as the printer does, at the printer's
        // resolution, and draws it scaled down: widths and line breaks come out as in the PDF.
        const double layoutScale = PrinterUnitsPerInch / unitsPerInch;
        QFont fine = font;
        fine.setPointSizeF(font.pointSizeF() * layoutScale);
        m_painter.translate(box.topLeft());
        m_painter.scale(1 / layoutScale, 1 / layoutScale);
        m_painter.setFont(fine);
        m_painter.drawText(QRectF(QPointF(), box.size() * layoutScale), flags, text);
    } else {
        m_painter.drawText(box, flags, text);
    }
    m_painter.restore();
}

void ReportPageRenderer::drawLine(const ReportItem &item, const QPointF &origin, double wider)
{
    if (item.lineWidth <= 0)
        return;
    usePen(item.color, item.lineWidth * m_scale);
    // Only a line that runs to the right grows; an upright one stays where it is.
    const QPointF end = item.rect.bottomRight() + QPointF(item.rect.width() > 0 ? wider : 0, 0);
    m_painter.drawLine(toTarget(item.rect.topLeft() + origin), toTarget(end + origin));
}

void ReportPageRenderer::drawBox(const ReportItem &item, const QRectF &box)
{
    if (item.fill.isValid())
        m_painter.fillRect(box, item.fill);
    if (item.lineWidth <= 0)
        return;
    usePen(item.color, item.lineWidth * m_scale);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.drawRect(box);
}

void ReportPageRenderer::drawPicture(const ReportItem &item, const QRectF &box, const ReportEvalContext &context)
{
    const QString path = item.value.evaluateText(context);
    if (path.isEmpty())
        return;
    // A missing or unreadable picture leaves its place empty, without a message.
    const QImage image = m_pictures.picture(QDir(context.programFolder).absoluteFilePath(path));
    if (image.isNull())
        return;
    QRectF place = box;
    if (item.keepAspect) {
        const QSizeF fitted = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
        place = QRectF(QPointF(), fitted);
        place.moveCenter(box.center());
    }
    m_painter.drawImage(place, image);
}

} // namespace pl

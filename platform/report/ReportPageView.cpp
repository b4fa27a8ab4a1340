/*
 * Lays the document's pages out in one column inside a scroll area, each page taking one stride
 * (its on-screen height plus PageGap), so page index starts at content y = PageGap + index *
 * stride and the scroll bar values are offsets into that column. Painting picks only the pages
 * that meet the exposed rectangle and renders them at the zoomed DPI through the document. Up to 8
 * rendered images stay in a QCache keyed by page index. Changing the document or the zoom clears
 * that cache and recomputes the scroll ranges, because the cached images have the old size.
 */
#include "platform/report/ReportPageView.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace pl {

namespace {

constexpr double PageGap = 12.0; // pixels around and between the pages
constexpr double MillimetresPerInch = 25.4;

} // namespace

ReportPageView::ReportPageView(QWidget *parent) : QAbstractScrollArea(parent)
{
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
}

void ReportPageView::setDocument(const ReportDocument &document)
{
    m_document = document;
    m_pages.clear();
    updateScrollBars();
    // A new document starts at its first page.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void ReportPageView::setZoomPercent(int percent)
{
    // Out-of-range values are clamped rather than refused: 0 becomes 10 and 2000 becomes 800.
    percent = std::clamp(percent, 10, 800);
    if (percent == m_zoomPercent)
        return;
    // Keep the page at the top in sight.
    const int page = currentPage();
    m_zoomPercent = percent;
    m_pages.clear();
    updateScrollBars();
    scrollToPage(page);
    viewport()->update();
}

int ReportPageView::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

QSizeF ReportPageView::pageSizeOnScreen() const
{
    if (!m_document)
        return {};
    // At 96 logical DPI and 100 %, 96 / 25.4 ≈ 3.78 pixels per millimetre, so a 210 × 297 mm page
    // shows as about 794 × 1123 pixels.
    const double pixelsPerMm = logicalDpiX() / MillimetresPerInch * m_zoomPercent / 100.0;
    return m_document->pageSizeMm() * pixelsPerMm;
}

double ReportPageView::pageStride() const
{
    return pageSizeOnScreen().height() + PageGap;
}

int ReportPageView::currentPage() const
{
    if (pageCount() == 0)
        return 0;
    // Adding half a stride rounds to the nearest page top. With a stride of 1135 and a scroll
    // value of 600, (600 + 567.5) / 1135 ≈ 1.03 gives page 1.
    const int page = static_cast<int>((verticalScrollBar()->value() + pageStride() / 2) / pageStride());
    return std::clamp(page, 0, pageCount() - 1);
}

void ReportPageView::scrollToPage(int pageIndex)
{
    if (pageCount() == 0)
        return;
    pageIndex = std::clamp(pageIndex, 0, pageCount() - 1);
    // The page's top lies at PageGap + index * stride, so this value leaves the gap above the page
    // in sight.
    verticalScrollBar()->setValue(static_cast<int>(std::lround(pageIndex * pageStride())));
}

void ReportPageView::updateScrollBars()
{
    const QSizeF page = pageSizeOnScreen();
    const QSize area = viewport()->size();
    // One gap above each page, plus one more below the last page.
    const double contentHeight = pageCount() * pageStride() + PageGap;
    const double contentWidth = page.width() + 2 * PageGap;
    // max with 0 gives a 0..0 range when the viewport is taller than the content.
    verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(contentHeight)) - area.height()));
    verticalScrollBar()->setPageStep(area.height());
    horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(contentWidth)) - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
}

void ReportPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

QImage ReportPageView::renderedPage(int pageIndex)
{
    if (const QImage *cached = m_pages.object(pageIndex))
        return *cached;
    const double scale = devicePixelRatioF();
    // The image is rendered at the device pixel ratio so that it stays sharp on high-DPI screens.
    // setDevicePixelRatio then makes drawImage size it in logical pixels.
    const double dpi = logicalDpiX() * m_zoomPercent / 100.0 * scale;
    QImage image = m_document->pageImage(pageIndex, dpi);
    image.setDevicePixelRatio(scale);
    // The cache owns the heap copy and may evict older pages to stay within its 8 entries.
    m_pages.insert(pageIndex, new QImage(image));
    return image;
}

void ReportPageView::paintEvent(QPaintEvent *event)
{
    if (!m_document)
        return;
    QPainter painter(viewport());
    const QSizeF page = pageSizeOnScreen();
    const double stride = pageStride();
    // The page is centred when the viewport is wider than the page; otherwise it keeps a PageGap
    // margin and moves with the horizontal scroll bar.
    const double left = std::max(PageGap, (viewport()->width() - page.width()) / 2) - horizontalScrollBar()->value();
    const double scrolled = verticalScrollBar()->value();
    const QRectF exposed = event->rect();
    // The index range is rough and may include a page whose slot only shows the gap; the
    // intersects test below skips such pages.
    const int first = std::max(0, static_cast<int>((scrolled + exposed.top() - PageGap) / stride));
    const int last = std::min(pageCount() - 1, static_cast<int>((scrolled + exposed.bottom()) / stride));
    for (int index = first; index <= last; ++index) {
        const QRectF place(QPointF(left, PageGap + index * stride - scrolled), page);
        if (!place.intersects(exposed))
            continue;
        painter.drawImage(place, renderedPage(index));
        painter.setPen(palette().color(QPalette::Shadow));
        // The half-pixel outset puts the 1-pixel frame just outside the image instead of over its
        // edge.
        painter.drawRect(place.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}

} // namespace pl

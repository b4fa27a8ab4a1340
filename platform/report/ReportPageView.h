#pragma once
// Shows the pages of a report one under the other at a zoom, drawing only the pages in sight, so the first
// page of a long report shows at once (QPrintPreviewWidget draws every page before it shows one).

#include "platform/report/ReportDocument.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QImage>

#include <optional>

namespace pl {

class ReportPageView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit ReportPageView(QWidget *parent = nullptr);

    void setDocument(const ReportDocument &document);
    std::optional<ReportDocument> document() const { return m_document; }

    // 100 shows the page at its paper size on the screen.
    void setZoomPercent(int percent);
    int zoomPercent() const { return m_zoomPercent; }

    int pageCount() const;
    // The page at the top of the view (0-based).
    int currentPage() const;
    void scrollToPage(int pageIndex);

    // Size of one page on the screen at the current zoom, in device-independent pixels.
    QSizeF pageSizeOnScreen() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateScrollBars();
    double pageStride() const;
    QImage renderedPage(int pageIndex);

    std::optional<ReportDocument> m_document;
    int m_zoomPercent = 100;
    QCache<int, QImage> m_pages{8};
};

} // namespace pl

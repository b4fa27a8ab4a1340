#pragma once
// Giving a printer or PDF writer a page layout without margins.

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace pl {

// Sets the device to the layout. A printer with hardware margins refuses a layout without margins; the paper and
// its orientation are what matter then, since the pages are drawn on the whole paper.
inline void fitPageLayout(QPagedPaintDevice &device, const QPageLayout &layout)
{
    if (!device.setPageLayout(layout)) {
        device.setPageSize(layout.pageSize());
        device.setPageOrientation(layout.orientation());
    }
}

} // namespace pl

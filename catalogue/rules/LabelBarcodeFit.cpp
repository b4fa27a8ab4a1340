#include "catalogue/rules/LabelBarcodeFit.h"

#include <algorithm>

namespace pagelark {

double printedNarrowBarMm(const QSize &picture, int narrowPixels, const QSizeF &roomMm)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return 0.0;
    const double millimetresPerPixel = std::min(roomMm.width() / picture.width(), roomMm.height() / picture.height());
    return narrowPixels * millimetresPerPixel;
}

} // namespace pagelark

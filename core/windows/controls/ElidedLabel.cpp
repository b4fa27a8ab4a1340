/*
 * Paints the label's text through shownText, cut in the middle to the contents width, while the
 * frame, alignment and palette stay QLabel's own.
 */
#include "core/windows/controls/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace pagelark {

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace pagelark

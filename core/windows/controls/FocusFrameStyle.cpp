/*
 * Draws a dotted rectangle over focused push buttons after the base style has painted them, and
 * installs this style for the application.
 */
#include "core/windows/controls/FocusFrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace pagelark {

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                  const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    // Other elements, and buttons without the focus, get only the base drawing.
    if (element != CE_PushButton || !(option->state & State_HasFocus))
        return;
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // Inset 3 pixels from left and top and 4 from right and bottom.
    painter->drawRect(option->rect.adjusted(3, 3, -4, -4));
    painter->restore();
}

void useFocusFrameStyle()
{
    // The check stops a second call from installing the style again.
    if (!qobject_cast<FocusFrameStyle *>(QApplication::style()))
        QApplication::setStyle(new FocusFrameStyle);
}

} // namespace pagelark

#pragma once
// The program's widget style: the desktop's own, with a dotted frame inside every focused push button,
// so the button that Enter presses can be seen.

#include <QProxyStyle>

namespace pagelark {

class FocusFrameStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};

// Makes it the style of the whole program; called once at start.
void useFocusFrameStyle();

} // namespace pagelark

#pragma once
// Gives the focus back to a child window after a step that shows windows of its own (a progress bar,
// message boxes), which leave the main window without a focused control when they close.

#include <QPointer>

class QWidget;

namespace pagelark {

class ChildWindow;

class FocusReturn
{
public:
    // Remembers the control of the window holding this widget that has the focus now.
    explicit FocusReturn(QWidget *inWindow);
    // The focus goes back to that control or, when it is gone, hidden or disabled by then, to the
    // window's first control; the main window is made the active one again, so the window's keys work
    // at once.
    ~FocusReturn();

    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QPointer<ChildWindow> m_window;
    QPointer<QWidget> m_control;
};

} // namespace pagelark

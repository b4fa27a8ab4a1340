#include "core/windows/controls/FocusReturn.h"

#include "core/windows/controls/ChildWindow.h"

#include <QWidget>

namespace pagelark {

FocusReturn::FocusReturn(QWidget *inWindow) : m_window(childWindowOf(inWindow))
{
    if (m_window)
        m_control = m_window->focusWidget();
}

FocusReturn::~FocusReturn()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_window->focusControl(m_control);
    // The window system may hand the activation to no window, or back before the focus was set.
    m_window->activateWindow();
}

} // namespace pagelark

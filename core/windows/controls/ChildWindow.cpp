/*
 * Child windows see every key first through the key preview installed at construction. Show hands
 * the window to the main workspace, lays the tab chain, places the window and then puts the focus
 * inside it. The tab chain is kept as guarded pointers, so destroyed controls drop out. A position
 * is stored in twips and turned into pixels only when the QMdiSubWindow frame is moved. The free
 * helpers find a widget's child window, hide panels and show windows by their registry name.
 */
#include "core/windows/controls/ChildWindow.h"

#include "core/windows/controls/MainWorkspace.h"
#include "core/windows/controls/WindowHelpers.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/KeyPreview.h"
#include "platform/widgets/WindowRegistry.h"

#include <QLineEdit>
#include <QMdiSubWindow>

namespace pagelark {

ChildWindow::ChildWindow(QWidget *parent) : QWidget(parent)
{
    pl::KeyPreview::install(this, [this](QKeyEvent *event) { return previewKey(event); });
}

bool ChildWindow::previewKey(QKeyEvent *)
{
    return false;
}

void ChildWindow::Show()
{
    MainWorkspace &main = mainWorkspace();
    // A control the window gave the focus to while it was being made keeps it.
    QWidget *chosen = m_focused ? nullptr : focusWidget();
    QMdiSubWindow *frame = main.showChild(this);
    layTabChain();
    if (m_placement == Placement::Fill) {
        main.fillWorkspace(frame);
    } else {
        // The placement is chosen once. applyPosition still moves the frame back to the stored
        // twip position on every show, when one was set.
        if (!m_placed) {
            m_placed = true;
            if (m_placement == Placement::TopLeft)
                placeTopLeft();
            else if (m_placement == Placement::Centred)
                centreInMainWindow();
        }
        applyPosition();
        main.keepInWorkspace(frame);
    }
    // Esc and the window's other keys work at once: a window opens on its first control, and one
    // brought forward keeps the control it had.
    if (!m_focused) {
        m_focused = true;
        focusControl(chosen, Qt::TabFocusReason);
    } else {
        focusInside();
    }
}

void ChildWindow::setTabChain(QList<QWidget *> controls)
{
    m_tabChain.clear();
    for (QWidget *control : controls)
        m_tabChain.append(control);
    layTabChain();
}

void ChildWindow::layTabChain()
{
    // Links only neighbours that both still exist. With A, B, C where B is gone, neither A to B
    // nor B to C is set, and A is not joined to C either.
    for (qsizetype i = 0; i + 1 < m_tabChain.size(); ++i) {
        if (m_tabChain[i] && m_tabChain[i + 1])
            setTabOrder(m_tabChain[i], m_tabChain[i + 1]);
    }
}

namespace {

QWidget *firstTabControl(QWidget *window)
{
    // Walks the focus chain until it comes back round to the window, taking the first descendant
    // that is visible, enabled and accepts Tab.
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain()) {
        if (window->isAncestorOf(widget) && widget->isVisibleTo(window) && widget->isEnabled()
            && (widget->focusPolicy() & Qt::TabFocus))
            return widget;
    }
    return nullptr;
}

} // namespace

void ChildWindow::focusInside()
{
    const QWidget *current = window()->focusWidget();
    // The focus already on a control of this window stays there.
    if (current && current != this && isAncestorOf(current))
        return;
    focusFirstControl();
}

void ChildWindow::focusControl(QWidget *control, Qt::FocusReason reason)
{
    if (control && control != this && isAncestorOf(control) && control->isVisibleTo(this) && control->isEnabled())
        control->setFocus(reason);
    else
        focusFirstControl();
}

void ChildWindow::focusFirstControl()
{
    // With a focus proxy, focusing the window passes the focus on to the proxy.
    if (focusProxy()) {
        setFocus(Qt::TabFocusReason);
    } else if (QWidget *first = firstTabControl(this)) {
        first->setFocus(Qt::TabFocusReason);
    }
}

ChildWindow *childWindowOf(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget()) {
        if (auto *child = qobject_cast<ChildWindow *>(widget))
            return child;
    }
    return nullptr;
}

void hidePanel(QWidget *panel, QWidget *openedFrom)
{
    const QWidget *focus = panel->window()->focusWidget();
    const bool held = focus && (focus == panel || panel->isAncestorOf(focus));
    // The opener must lie outside the panel, since hiding the panel would hide it too, and it must
    // be able to take the focus.
    const bool goBack = openedFrom && !panel->isAncestorOf(openedFrom) && openedFrom->isVisible()
                        && openedFrom->isEnabled();
    if (goBack) {
        // Given before the panel hides: a hidden panel passes the focus on to the next control in the tab
        // order, which would then take what is typed next.
        openedFrom->setFocus(Qt::OtherFocusReason);
        if (auto *box = qobject_cast<QLineEdit *>(openedFrom))
            SelectAllText(box);
    }
    panel->hide();
    // Runs only when the panel held the focus and no opener took it back; Show then puts the focus
    // inside the window again.
    if (ChildWindow *window = childWindowOf(panel->parentWidget()); held && !goBack && window)
        window->Show();
}

void ChildWindow::Unload()
{
    // The registry keys windows by their object name.
    pl::WindowRegistry::instance().unload(objectName());
}

void ChildWindow::moveToTwips(int left, int top)
{
    m_positionTwips = QPoint(left, top);
    applyPosition();
}

const QWidget *ChildWindow::frame() const
{
    return parentWidget() ? parentWidget() : this;
}

QPoint ChildWindow::positionTwips() const
{
    const QWidget *frame = this->frame();
    return QPoint(int(pl::pixelsToTwips(frame->x())), int(pl::pixelsToTwips(frame->y())));
}

void ChildWindow::applyPosition()
{
    // Without a stored position nothing moves, and the frame stays where the workspace put it.
    if (!m_positionTwips)
        return;
    // Before the window sits in its frame, the position is only stored; Show applies it later.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->move(pl::twipsToPixels(m_positionTwips->x()), pl::twipsToPixels(m_positionTwips->y()));
}

int ChildWindow::widthTwips() const
{
    return int(pl::pixelsToTwips(frame()->width()));
}

int ChildWindow::heightTwips() const
{
    return int(pl::pixelsToTwips(frame()->height()));
}

void ChildWindow::centreInMainWindow()
{
    const MainWorkspace &main = mainWorkspace();
    // The distance left over is rounded to whole twips, then halved with truncation.
    const long long left = pl::roundHalfEven(double(main.ScaleWidth() - widthTwips())) / 2;
    const long long top = pl::roundHalfEven(double(main.ScaleHeight() - heightTwips())) / 2;
    moveToTwips(int(left), int(top));
}

QWidget *showWindow(const QString &name)
{
    QWidget *window = pl::WindowRegistry::instance().window(name);
    // Child windows go through Show for placement and focus. A name the registry does not know
    // gives nullptr and shows nothing.
    if (auto *child = qobject_cast<ChildWindow *>(window))
        child->Show();
    else if (window)
        window->show();
    return window;
}

} // namespace pagelark

/*
 * Base for windows shown inside the main workspace. A key preview hands each key to the virtual
 * previewKey first. Show puts the window in a workspace frame. It fills the workspace every time
 * for Fill, and places it once by its Placement. A position set in twips is kept and reapplied to
 * the frame. showWindow fetches a window from the registry by name and shows it.
 */
#include "core/controls/ChildWindow.h"

#include "platform/widgets/Geometry.h"
#include "platform/widgets/KeyPreview.h"
#include "core/controls/MainWorkspace.h"
#include "platform/widgets/WindowRegistry.h"

#include <QMdiSubWindow>

namespace pagelark {

ChildWindow::ChildWindow(QWidget *parent) : QWidget(parent)
{
    pl::KeyPreview::install(this, [this](QKeyEvent *event) { return previewKey(event); });
}

bool ChildWindow::previewKey(QKeyEvent *)
{
    // By default every key is passed on.
    return false;
}

void ChildWindow::Show()
{
    MainWorkspace &main = mainWorkspace();
    QMdiSubWindow *frame = main.showChild(this);
    // Fill returns before any stored position is applied.
    if (m_placement == Placement::Fill) {
        main.fillWorkspace(frame);
        return;
    }
    // The placement runs on the first Show only. Later shows reuse the stored position.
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

void ChildWindow::Unload()
{
    pl::WindowRegistry::instance().unload(objectName());
}

void ChildWindow::moveToTwips(int left, int top)
{
    m_positionTwips = QPoint(left, top);
    applyPosition();
}

const QWidget *ChildWindow::frame() const
{
    // When the window sits in a frame, sizes and positions are measured on the frame, borders
    // included.
    return parentWidget() ? parentWidget() : this;
}

QPoint ChildWindow::positionTwips() const
{
    const QWidget *frame = this->frame();
    return QPoint(int(pl::pixelsToTwips(frame->x())), int(pl::pixelsToTwips(frame->y())));
}

void ChildWindow::applyPosition()
{
    // Nothing moves until a position is set, and it moves only when the parent is an MDI frame.
    if (!m_positionTwips)
        return;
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
    // A null window, as for an unknown name, is returned without being shown.
    if (auto *child = qobject_cast<ChildWindow *>(window))
        child->Show();
    else if (window)
        window->show();
    return window;
}

} // namespace pagelark

/*
 * Sets up the main window with an MDI area as its central widget. showChild reuses a frame that
 * already holds the child, or wraps the child in a new frame that deletes itself on close.
 * mainWindow fetches the window from the registry by name.
 */
#include "MDIForm1.h"

#include "WindowRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace pagelark {

MDIForm1::MDIForm1(QWidget *parent) : QMainWindow(parent), m_workspace(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Pagelark"));
    setCentralWidget(m_workspace);
    resize(1280, 800);
}

QMdiSubWindow *MDIForm1::showChild(QWidget *child)
{
    // When a frame already holds the child, that frame is shown and activated, and no second frame
    // is made.
    for (QMdiSubWindow *sub : m_workspace->subWindowList()) {
        if (sub->widget() == child) {
            sub->show();
            m_workspace->setActiveSubWindow(sub);
            return sub;
        }
    }
    QMdiSubWindow *sub = m_workspace->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(child->windowTitle());
    // Closing the frame unloads the window it holds.
    QObject::connect(child, &QObject::destroyed, sub, [sub] { sub->close(); });
    sub->show();
    child->show();
    return sub;
}

MDIForm1 *mainWindow()
{
    return pl::WindowRegistry::instance().window<MDIForm1>(QStringLiteral("MDIForm1"));
}

} // namespace pagelark

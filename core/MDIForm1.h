#pragma once
// The main window: holds every child window of the program in its workspace.

#include <QMainWindow>

class QMdiArea;
class QMdiSubWindow;

namespace pagelark {

class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *parent = nullptr);

    QMdiArea *workspace() const { return m_workspace; }
    // Shows a child window inside the workspace, or brings it forward when it is already there.
    QMdiSubWindow *showChild(QWidget *child);

private:
    QMdiArea *m_workspace;
};

// The main window, created on first touch.
MDIForm1 *mainWindow();

} // namespace pagelark

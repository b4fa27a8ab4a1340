#pragma once
// The order the windows of the main window's workspace were last active in, each with the control that
// last had its focus. When the active window closes, the window that was active before it comes back in
// front with the focus where it was: not whichever window the workspace or the tab chain would pick.
// When the main window is active again after a message box (or another program), the window in front
// keeps the front and the focus, even when the control that had it was turned off or hidden meanwhile.

#include <QList>
#include <QObject>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace pagelark {

class WindowHistory : public QObject
{
    Q_OBJECT
public:
    // Keeps the history of this workspace for as long as the workspace lives.
    explicit WindowHistory(QMdiArea *workspace);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Visit
    {
        QPointer<QMdiSubWindow> frame;
        QPointer<QWidget> focus;
    };

    void activated(QMdiSubWindow *frame);
    void focusMoved(QWidget *now);
    // The window in this frame is going: it leaves the history, and when it was the active one the
    // window before it takes the front.
    void leaving(QMdiSubWindow *frame);
    // The main window is active again: a window in front that lost its focused control meanwhile (a save
    // turned its fields off behind a message box) takes the focus back, before the main window would give
    // it to its first control, in whatever window that lies.
    void mainWindowBack();
    void handFrontTo(const Visit &visit);
    qsizetype indexOf(const QMdiSubWindow *frame) const;
    QMdiSubWindow *frameHolding(QWidget *widget) const;

    QMdiArea *m_workspace;
    // The most recently active window last.
    QList<Visit> m_visits;
};

} // namespace pagelark

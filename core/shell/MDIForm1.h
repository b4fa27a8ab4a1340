#pragma once
// The main window: the ribbon menu along the top and the workspace that holds every child window.

#include <QIcon>
#include <QLatin1StringView>
#include <QList>
#include <QMainWindow>
#include <QPixmap>

class QMdiArea;
class QMdiSubWindow;

namespace pl::ribbon {
class KiteRibbon;
}

namespace pagelark {

class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName{"MDIForm1"};

    explicit MDIForm1(QWidget *parent = nullptr);

    pl::ribbon::KiteRibbon *KiteRibbon1() const { return m_ribbon; }
    QMdiArea *workspace() const { return m_workspace; }
    const QList<QIcon> &ImageList12() const { return m_images; }

    // The workspace below the ribbon, in twips: child windows centre themselves in it.
    int ScaleWidth() const;
    int ScaleHeight() const;
    // The window's outer size in twips.
    int WidthTwips() const;
    int HeightTwips() const;

    // Shows a child window inside the workspace, or brings it forward when it is already there.
    QMdiSubWindow *showChild(QWidget *child);
    // Shrinks a child's frame to the workspace where the child allows it, and moves it inside.
    void keepInWorkspace(QMdiSubWindow *frame) const;
    // Gives a child's frame the whole workspace.
    void fillWorkspace(QMdiSubWindow *frame) const;

    // The desktop session is ending: the close rule no longer holds the window open.
    void sessionEnding() { m_sessionEnding = true; }

    // The program's executable name without extension: the caption before sign-in and after the backup window.
    static QString executableName();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onButtonClick(const QString &key, const QString &caption);
    void unloadChildren();
    void fitBackground();

    pl::ribbon::KiteRibbon *m_ribbon;
    QMdiArea *m_workspace;
    QList<QIcon> m_images;
    QPixmap m_background;
    bool m_sessionEnding = false;
};

// The main window, created on first touch.
MDIForm1 *mainWindow();

// The close rule: the last loaded window that is still open decides. The company list and the
// backup window let the program end; any other window (the main window included) shows the backup window.
bool closeRuleAllowsUnload(const QStringList &loadOrder);

// Fills the ribbon with the menu after a sign-in. Throws when the company file cannot be read.
void BuildRibbonMenu();

} // namespace pagelark

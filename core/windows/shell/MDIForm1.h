#pragma once
// The main window: the ribbon menu along the top and the workspace that holds every child window.

#include "core/windows/controls/MainWorkspace.h"
#include "core/windows/controls/WindowNames.h"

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

class MDIForm1 : public QMainWindow, public MainWorkspace
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName = windowname::MainWindow;

    explicit MDIForm1(QWidget *parent = nullptr);

    pl::ribbon::KiteRibbon *KiteRibbon1() const { return m_ribbon; }
    QMdiArea *workspace() const { return m_workspace; }
    const QList<QIcon> &ImageList12() const { return m_images; }

    QWidget *frameWindow() override { return this; }
    void buildMenu() override;
    int ScaleWidth() const override;
    int ScaleHeight() const override;
    // The window's outer size in twips.
    int WidthTwips() const;
    int HeightTwips() const;

    QMdiSubWindow *showChild(QWidget *child) override;
    void keepInWorkspace(QMdiSubWindow *frame) const override;
    void fillWorkspace(QMdiSubWindow *frame) const override;

    // The desktop session is ending: the close rule no longer holds the window open.
    void sessionEnding() { m_sessionEnding = true; }

    // Closes the program from the backup window: the caption shows only the program's name and, when asked,
    // the ribbon is hidden while the window closes. When the close rule keeps the program running, caption
    // and ribbon come back as they were. False then.
    bool closeProgram(bool hideRibbon) override;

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

#include "core/windows/shell/MDIForm1.h"

#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmCompanyList.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHistory.h"
#include "core/windows/controls/WindowNames.h"
#include "core/windows/shell/MenuIcons.h"
#include "core/windows/shell/MenuModel.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/WindowRegistry.h"
#include "ribbon/KiteRibbon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace pagelark {

MDIForm1::MDIForm1(QWidget *parent)
    : QMainWindow(parent), m_ribbon(new pl::ribbon::KiteRibbon), m_workspace(new QMdiArea), m_images(menuIcons())
{
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_ribbon);
    layout->addWidget(m_workspace, 1);
    setCentralWidget(central);
    resize(1280, 800);

    m_ribbon->setTheme(1);
    fillColour(this, m_ribbon->backColor());
    m_background = m_ribbon->loadBackground();
    m_workspace->installEventFilter(this);
    new WindowHistory(m_workspace);
    fitBackground();
    m_ribbon->setImageList(&m_images);
    m_ribbon->setButtonCenter(false);
    setWindowTitle(programExecutableName());
    // No menu until somebody has signed in.
    m_ribbon->setVisible(false);

    connect(m_ribbon, &pl::ribbon::KiteRibbon::ButtonClick, this, &MDIForm1::onButtonClick);
    // The desktop session ending is never held up by the close rule.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, [this] { sessionEnding(); });
}

// The background picture is stretched over the whole workspace rather than tiled.
void MDIForm1::fitBackground()
{
    if (m_background.isNull() || m_workspace->size().isEmpty())
        return;
    m_workspace->setBackground(QBrush(m_background.scaled(m_workspace->size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation)));
}

namespace {

// A frame learns which of its title bar's buttons is under the pointer only when the pointer moves. A frame
// uncovered under a pointer that stays still (the window in front closed with its X) would take a press on
// its own X for a press on nothing, and the click would be lost. So the frame sees the move it missed first.
void pointerMovedTo(QMdiSubWindow *frame, const QMouseEvent &press)
{
    QMouseEvent move(QEvent::MouseMove, press.position(), press.scenePosition(), press.globalPosition(), Qt::NoButton,
                     Qt::NoButton, press.modifiers());
    QCoreApplication::sendEvent(frame, &move);
}

} // namespace

bool MDIForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_workspace && event->type() == QEvent::Resize)
        fitBackground();
    if (event->type() == QEvent::MouseButtonPress) {
        if (auto *frame = qobject_cast<QMdiSubWindow *>(watched))
            pointerMovedTo(frame, *static_cast<QMouseEvent *>(event));
    }
    return QMainWindow::eventFilter(watched, event);
}

void MDIForm1::buildMenu()
{
    BuildRibbonMenu();
}

int MDIForm1::ScaleWidth() const
{
    return int(pl::pixelsToTwips(m_workspace->width()));
}

int MDIForm1::ScaleHeight() const
{
    return int(pl::pixelsToTwips(m_workspace->height()));
}

int MDIForm1::WidthTwips() const
{
    return int(pl::pixelsToTwips(frameGeometry().width()));
}

int MDIForm1::HeightTwips() const
{
    return int(pl::pixelsToTwips(frameGeometry().height()));
}

QMdiSubWindow *MDIForm1::showChild(QWidget *child)
{
    // The main window opens maximised on the screen; the user may resize it afterwards.
    if (!isVisible())
        showMaximized();
    for (QMdiSubWindow *frame : m_workspace->subWindowList()) {
        if (frame->widget() == child) {
            frame->showNormal();
            m_workspace->setActiveSubWindow(frame);
            return frame;
        }
    }
    QMdiSubWindow *frame = m_workspace->addSubWindow(child);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->installEventFilter(this);
    frame->setWindowTitle(child->windowTitle());
    frame->setWindowIcon(QIcon(QPixmap(1, 1)));
    // A window that unloads itself takes its frame with it.
    connect(child, &QObject::destroyed, frame, [frame] { frame->close(); });
    frame->adjustSize();
    // adjustSize follows what the content would like; a window of fixed size gets a frame that fits it.
    const QSize decoration = frame->size() - frame->contentsRect().size();
    frame->resize(frame->size().boundedTo(child->maximumSize() + decoration));
    frame->show();
    keepInWorkspace(frame);
    m_workspace->setActiveSubWindow(frame);
    return frame;
}

void MDIForm1::keepInWorkspace(QMdiSubWindow *frame) const
{
    const QSize area = m_workspace->viewport()->size();
    if (area.isEmpty())
        return;
    frame->resize(frame->size().boundedTo(area));
    const int x = qMax(0, qMin(frame->x(), area.width() - frame->width()));
    const int y = qMax(0, qMin(frame->y(), area.height() - frame->height()));
    frame->move(x, y);
}

void MDIForm1::fillWorkspace(QMdiSubWindow *frame) const
{
    frame->setGeometry(QRect(QPoint(0, 0), m_workspace->viewport()->size()));
}

void MDIForm1::onButtonClick(const QString &key, const QString &)
{
    const QString window = MenuModel::library().windowForButtonKey(key);
    if (!window.isEmpty() && pl::WindowRegistry::instance().isRegistered(window))
        showWindow(window);
}

bool closeRuleAllowsUnload(const QStringList &loadOrder)
{
    if (loadOrder.isEmpty())
        return true;
    const QString &last = loadOrder.last();
    return last == frmCompanyList::WindowName || last == windowname::AutoBackup;
}

void MDIForm1::closeEvent(QCloseEvent *event)
{
    if (m_sessionEnding || closeRuleAllowsUnload(pl::WindowRegistry::instance().loadOrder())) {
        unloadChildren();
        event->accept();
        // The main window goes with its children; the program ends with the last window.
        deleteLater();
        return;
    }
    event->ignore();
    showWindow(windowname::AutoBackup);
}

void MDIForm1::unloadChildren()
{
    auto &registry = pl::WindowRegistry::instance();
    const QStringList order = registry.loadOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if (*it != MDIForm1::WindowName)
            registry.unload(*it);
    }
}

bool MDIForm1::closeProgram(bool hideRibbon)
{
    const QString caption = windowTitle();
    const bool ribbonShown = m_ribbon->isVisibleTo(this);
    setWindowTitle(programExecutableName());
    if (hideRibbon) {
        m_ribbon->setVisible(false);
        m_ribbon->Refresh();
    }
    if (close())
        return true;
    // The close rule kept the program running: the user goes on working with what was there.
    setWindowTitle(caption);
    if (hideRibbon && ribbonShown) {
        m_ribbon->setVisible(true);
        m_ribbon->Refresh();
    }
    return false;
}

MDIForm1 *mainWindow()
{
    return pl::WindowRegistry::instance().window<MDIForm1>();
}

void BuildRibbonMenu()
{
    // The options are read to the end, as the company file is checked here; none is used.
    pl::Recordset options = companyDatabase().query(QStringLiteral("SELECT * FROM Options"));
    while (options.next())
        options.value(QStringLiteral("OT10"));

    pl::ribbon::KiteRibbon *ribbon = mainWindow()->KiteRibbon1();
    ribbon->setVisible(false);
    ribbon->Refresh();
    const MenuModel &menu = MenuModel::library();
    for (const MenuTab &tab : menu.tabs)
        ribbon->AddTab(tab.key, tab.caption);
    for (const MenuGroup &group : menu.groups)
        ribbon->AddCat(group.key, group.tabKey, group.caption, group.dialogLauncher);
    for (const MenuButton &button : menu.buttons)
        ribbon->AddButton(button.key, button.groupKey, button.caption, button.picture);
    ribbon->setVisible(true);
    ribbon->Refresh();
}

} // namespace pagelark

// Shows the ribbon with the main window's menu in each theme on a real (X11) screen and saves a
// screenshot of it: ribbon-BLACK.png, ribbon-BLUE.png, ribbon-SILVER.png in the folder given.
// Run under Xvfb through scripts/ribbon-screenshots.

#include "core/windows/shell/MenuIcons.h"
#include "platform/widgets/Geometry.h"
#include "ribbon/KiteRibbon.h"
#include "ribbon/RibbonTheme.h"
#include "tests/ribbon/RibbonFixtures.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <cstdio>

using pl::ribbon::KiteRibbon;
using pl::ribbon::PieceSet;

namespace {

// Stands in for the main window's child-window area: its back colour and background picture.
class Backdrop : public QWidget
{
public:
    Backdrop(QColor back, QPixmap picture) : m_back(back), m_picture(std::move(picture)) {}

protected:
    // Fills with the back colour first, then draws the picture unscaled at the top-left, so any
    // area the picture does not cover shows the colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_back);
        painter.drawPixmap(0, 0, m_picture);
    }

private:
    QColor m_back;
    QPixmap m_picture;
};

// Aims at the centre of the pixel rectangle of the scene piece at `index` in `set`. The move event
// is sent straight to the ribbon, so the real pointer never moves.
void moveOver(KiteRibbon &ribbon, PieceSet set, int index)
{
    const QPoint at = pl::ribbon::RibbonScene::pixelRect(ribbon.scene().at(set, index)).center();
    QMouseEvent move(QEvent::MouseMove, at, ribbon.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&ribbon, &move);
}

// Grabs the screen area at the window's position and size, not the widget itself, so the shot
// shows what was actually composited on screen. On success it prints the saved path to stdout.
bool saveShot(const QWidget &window, const QString &file)
{
    const QPixmap shot = window.screen()->grabWindow(0, window.x(), window.y(), window.width(), window.height());
    if (!shot.save(file)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The output folder is the first argument or the current directory, and it is created when
    // missing.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    const QList<QIcon> images = pagelark::menuIcons();

    // Themes 0 to 2 each get a new window that is destroyed at the end of the iteration. The
    // layout reparents the ribbon and backdrop, so both go with it.
    for (int theme = 0; theme < 3; ++theme) {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Pagelark"));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto *ribbon = new KiteRibbon;
        ribbon->setTheme(theme);
        // The backdrop is built after setTheme, so it takes that theme's back colour and
        // background picture.
        auto *backdrop = new Backdrop(pl::vbColor(ribbon->backColor()), ribbon->loadBackground());
        ribbon->setImageList(&images);
        ribbon->setButtonCenter(false);
        layout->addWidget(ribbon);
        layout->addWidget(backdrop, 1);
        pl::ribbon::test::buildMainWindowMenu(*ribbon);
        // Refresh runs after the menu is built, before the window is shown.
        ribbon->Refresh();

        window.setGeometry(0, 0, 1100, 300);
        window.show();
        // The program exits with 1 if the window never becomes exposed or a shot cannot be saved.
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        const QString name = pl::ribbon::themeName(pl::ribbon::themeFromNumber(theme));

        // The pointer rests on "Book Issue".
        moveOver(*ribbon, PieceSet::ButMouse, 5);
        // The wait lets the hover repaint reach the screen before grabbing.
        QTest::qWait(300);
        if (!saveShot(window, QStringLiteral("%1/ribbon-%2.png").arg(folder, name)))
            return 1;

        // The "Ledger" button held down, pointer on the Transaction launcher before.
        moveOver(*ribbon, PieceSet::CatDlg, 1);
        // Moves over the launcher's two piece sets, then onto the Ledger button, so the ribbon
        // sees the pointer on Ledger before the press arrives.
        moveOver(*ribbon, PieceSet::CatDlgOn, 1);
        const QPoint ledger = pl::ribbon::RibbonScene::pixelRect(ribbon->scene().at(PieceSet::ButMouse, 9)).center();
        QMouseEvent press(QEvent::MouseButtonPress, ledger, ribbon->mapToGlobal(ledger), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        moveOver(*ribbon, PieceSet::ButMouse, 9);
        QApplication::sendEvent(ribbon, &press);
        QTest::qWait(300);
        if (!saveShot(window, QStringLiteral("%1/ribbon-%2-pressed.png").arg(folder, name)))
            return 1;
    }
    return 0;
}

// A bare Qt Widgets program: one empty window, the floor any Qt program's start stands on.
#include "bench/core/FirstPaint.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QuitAfterFirstPaint quit;
    app.installEventFilter(&quit);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}

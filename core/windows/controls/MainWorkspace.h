#pragma once
// What the child windows and the company windows need of the main window. The shell's main window
// provides it, so the kit and the company windows do not depend on the shell.

class QMdiSubWindow;
class QWidget;

namespace pagelark {

class MainWorkspace
{
public:
    virtual ~MainWorkspace() = default;

    // The main window itself, for its caption and for closing it.
    virtual QWidget *frameWindow() = 0;
    // Fills the menu after a sign-in; throws when the company file cannot be read.
    virtual void buildMenu() = 0;
    // Closes the main window and with it the program, the ribbon hidden meanwhile when asked; false when
    // the close rule keeps it open, caption and ribbon then as they were.
    virtual bool closeProgram(bool hideRibbon) = 0;

    // Shows a child window inside the workspace, or brings it forward when it is already there.
    virtual QMdiSubWindow *showChild(QWidget *child) = 0;
    // Shrinks a child's frame to the workspace where the child allows it, and moves it inside.
    virtual void keepInWorkspace(QMdiSubWindow *frame) const = 0;
    // Gives a child's frame the whole workspace.
    virtual void fillWorkspace(QMdiSubWindow *frame) const = 0;

    // The workspace below the ribbon, in twips: child windows centre themselves in it.
    virtual int ScaleWidth() const = 0;
    virtual int ScaleHeight() const = 0;

protected:
    MainWorkspace() = default;
    MainWorkspace(const MainWorkspace &) = default;
    MainWorkspace &operator=(const MainWorkspace &) = default;
};

// The main window, created on first touch through the window registry.
MainWorkspace &mainWorkspace();

} // namespace pagelark

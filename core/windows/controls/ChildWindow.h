#pragma once
// What every child window of the main window shares: showing itself inside the main window,
// placing itself in twips, seeing keys first, and unloading.

#include "platform/widgets/WindowRegistry.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

class QKeyEvent;

namespace pagelark {

class ChildWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ChildWindow(QWidget *parent = nullptr);

    // Where the window puts itself when it is first shown after loading.
    // Fill: the window takes the whole workspace each time it is shown.
    enum class Placement { AsIs, TopLeft, Centred, Fill };
    void setPlacement(Placement placement) { m_placement = placement; }

    // Shows the window modeless inside the main window, or brings it forward with its entries kept;
    // either way the focus is inside it.
    void Show();
    // Destroys the window; the next touch makes a fresh one.
    void Unload();

    // Where the window sits in the main window's client area, in twips.
    void moveToTwips(int left, int top);
    QPoint positionTwips() const;
    void placeTopLeft() { moveToTwips(0, 0); }
    void centreInMainWindow();
    int widthTwips() const;
    int heightTwips() const;

    // The order Tab walks these controls in. It is laid again each time the window is shown: moving the
    // window into its frame in the main window can break an order laid before.
    void setTabChain(QList<QWidget *> controls);

    // Puts the focus on the window's first control of the tab order (its focus proxy, when it has one).
    void focusFirstControl();
    // The same, unless the focus is inside the window already.
    void focusInside();
    // Puts the focus back on a control of the window, or on its first control when that one is gone,
    // hidden or disabled by now.
    void focusControl(QWidget *control, Qt::FocusReason reason = Qt::ActiveWindowFocusReason);

protected:
    // Sees every key pressed anywhere in the window before its controls; true keeps the key.
    virtual bool previewKey(QKeyEvent *event);

private:
    void applyPosition();
    void layTabChain();
    // The frame the window sits in inside the main window, or the window itself before it is shown.
    const QWidget *frame() const;

    QList<QPointer<QWidget>> m_tabChain;
    std::optional<QPoint> m_positionTwips;
    Placement m_placement = Placement::AsIs;
    bool m_placed = false;
    bool m_focused = false;
};

// The child window holding the widget, or nullptr.
ChildWindow *childWindowOf(QWidget *widget);
// Hides a panel of a window. The focus goes back to the control the panel was opened from, when one is
// given and can take it, with the text of an entry box selected so that what is typed next replaces it.
// Otherwise, when the panel held the focus, it goes to the window's first control instead of on to
// another window.
void hidePanel(QWidget *panel, QWidget *openedFrom = nullptr);

// Shows a window by name: a child window inside the main window, a top-level window on its own.
// Returns the window, or nullptr when no window of that name exists in this build.
QWidget *showWindow(const QString &name);
// Shows a window by its class: showWindow<frmBookList>().
template<pl::NamedWindow Window>
Window *showWindow()
{
    return qobject_cast<Window *>(showWindow(Window::WindowName));
}

} // namespace pagelark

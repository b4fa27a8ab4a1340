#pragma once
// Lets a window see key presses before its controls, wherever the focus is inside it.
// Keys pressed in a box the window opens (a message, question or input box) belong to that box
// alone, and Enter on a focused push button presses it in every window.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace pl {

class KeyPreview : public QObject
{
public:
    // Returns true when the window handled the key; the control then never sees it.
    using Handler = std::function<bool(QKeyEvent *)>;

    static KeyPreview *install(QWidget *window, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyPreview(QWidget *window, Handler handler);
    void watch(QObject *object);

    // True when the key was pressed in a window of its own (a box opened by this one).
    bool inOtherWindow(const QWidget *target) const;

    QPointer<QWidget> m_window;
    Handler m_handler;
    const QEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastTarget;
};

} // namespace pl

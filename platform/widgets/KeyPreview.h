#pragma once
// Lets a window see key presses before its controls, wherever the focus is inside it.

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

    Handler m_handler;
    const QEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastTarget;
};

} // namespace pl

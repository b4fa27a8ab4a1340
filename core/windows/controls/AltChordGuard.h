#pragma once
// An Alt chord is a command, never text. When nothing answers it (an access key of a button or a label,
// a menu, the window's own keys), the box with the focus would still type its letter: Alt+S in a title box
// would add an "s" that the next save stores. The guard keeps the letter out of every box and gives a beep.
// The window's keys still see the chord (without its letter), and AltGr characters type as before.

#include <QObject>
#include <QPointer>

namespace pagelark {

class AltChordGuard : public QObject
{
    Q_OBJECT
public:
    // Watches the keys of the whole program; called once at start (a second call changes nothing).
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    // The box a chord was just sent on to without its letter. Its shortcuts were tried as the chord arrived;
    // they are not tried a second time.
    QPointer<QObject> m_resentTo;
};

} // namespace pagelark

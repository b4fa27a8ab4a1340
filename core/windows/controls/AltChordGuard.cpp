#include "core/windows/controls/AltChordGuard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace pagelark {

namespace {

// A box whose value a key can change: entry and search boxes, the lines of combo boxes, number and
// date boxes, text areas. A combo box without a line would pick an item by the letter.
bool isBox(const QObject *object)
{
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
           || qobject_cast<const QComboBox *>(object) || qobject_cast<const QTextEdit *>(object)
           || qobject_cast<const QPlainTextEdit *>(object);
}

// An Alt or Alt+Shift chord that carries a printable character. AltGr (the group switch, as X reports it)
// and Ctrl+Alt, which some keyboards use for AltGr, type their characters.
bool isCommandChord(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (!(modifiers & Qt::AltModifier) || (modifiers & (Qt::ControlModifier | Qt::GroupSwitchModifier)))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

void AltChordGuard::install()
{
    auto *app = QCoreApplication::instance();
    if (!app || app->findChild<AltChordGuard *>(QString(), Qt::FindDirectChildrenOnly))
        return;
    app->installEventFilter(new AltChordGuard(app));
}

bool AltChordGuard::eventFilter(QObject *watched, QEvent *event)
{
    // A key sent on within the program is matched against the shortcuts again, first offered to the box as
    // a shortcut override: taking the override here keeps the box's own override handling from running twice.
    if (event->type() == QEvent::ShortcutOverride && m_resentTo && watched == m_resentTo) {
        m_resentTo = nullptr;
        event->accept();
        return true;
    }
    // Access keys, menus and label buddies were matched before the key is delivered; the key arriving here
    // at a box was answered by none of them.
    if (event->type() != QEvent::KeyPress || !isBox(watched))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isCommandChord(key))
        return false;
    // The same chord without its letter goes on its way: the window's key preview and the box's own key
    // handling see it as before, and only the typing is left out.
    QKeyEvent chord(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                    key->nativeModifiers(), QString(), key->isAutoRepeat(), key->count(), key->device());
    chord.setTimestamp(key->timestamp());
    m_resentTo = watched;
    QCoreApplication::sendEvent(watched, &chord);
    m_resentTo = nullptr;
    if (!chord.isAccepted())
        QApplication::beep();
    key->accept();
    return true;
}

} // namespace pagelark

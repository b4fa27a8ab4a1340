#include "core/windows/controls/DatePicker.h"

#include "core/windows/controls/Messages.h"
#include "core/windows/controls/TypedDate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <algorithm>

namespace pagelark {

namespace {

const QString Format = QStringLiteral("dd-MM-yyyy");

// The part of "dd-MM-yyyy" at a caret position.
QDateTimeEdit::Section partAt(int position)
{
    return position < 3   ? QDateTimeEdit::DaySection
           : position < 6 ? QDateTimeEdit::MonthSection
                          : QDateTimeEdit::YearSection;
}

bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_unknown:
    case 0:
        return true;
    default:
        return false;
    }
}

bool isCaretKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

bool isStepKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// F4 and Alt+Down drop the calendar down, as the picker's own keys do.
bool opensCalendar(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return (event->key() == Qt::Key_F4 && modifiers == Qt::NoModifier)
           || (event->key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// Keys that leave a typing open: a refused text is mended with the caret, or stepped from the date held.
bool keepsTypingOpen(int key)
{
    return isModifierKey(key) || key == Qt::Key_Escape || isCaretKey(key) || isStepKey(key);
}

} // namespace

// Installed again each time the focus arrives, so it sees the box's keys before the window's key preview.
class DatePicker::KeyGuard : public QObject
{
public:
    explicit KeyGuard(DatePicker *picker) : QObject(picker), m_picker(picker) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_picker && event->type() == QEvent::KeyPress)
            return m_picker->guardKey(static_cast<QKeyEvent *>(event));
        // An access key or a function key that saves must not act on a date refused: the box keeps the
        // key, and refuses the date when the key arrives.
        // The calendar's keys are the box's, whatever shortcut the window has.
        if (watched == m_picker && event->type() == QEvent::ShortcutOverride
            && (opensCalendar(static_cast<QKeyEvent *>(event))
                || m_picker->endsRefusedTyping(static_cast<QKeyEvent *>(event)))) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DatePicker *m_picker;
};

QDate DatePicker::firstPickable()
{
    return TypedDate::firstPickable();
}

QDate DatePicker::lastPickable()
{
    return TypedDate::lastPickable();
}

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent), m_guard(new KeyGuard(this))
{
    setDisplayFormat(Format);
    setCalendarPopup(true);
    setDateRange(firstPickable(), lastPickable());
    installEventFilter(m_guard);
    lineEdit()->installEventFilter(this);
    // A date set from elsewhere (the calendar, the window) ends the typing: the box shows that date.
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!m_holding) {
            m_typing = false;
            m_refusalDue = false;
            m_refused.clear();
        }
    });
}

void DatePicker::holdDate(const QDate &date)
{
    m_holding = true;
    setDate(date);
    m_holding = false;
}

bool DatePicker::allows(const QDate &date) const
{
    return date.isValid() && date >= minimumDate() && date <= maximumDate();
}

bool DatePicker::offer(const QDate &date)
{
    if (!allows(date))
        return false;
    setDate(date);
    return true;
}

QValidator::State DatePicker::validate(QString &input, int &pos) const
{
    // Half-typed text is judged when the typing ends, not digit by digit.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

bool DatePicker::isTypingKey(const QKeyEvent *event)
{
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier))
        return false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return true;
    // Letters and signs are typed too: the reading refuses them with the forms it takes.
    const QString key = event->text();
    return key.size() == 1 && key.at(0).isPrint();
}

bool DatePicker::type(const QKeyEvent *event)
{
    if (!isTypingKey(event))
        return false;
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool erase = backspace || event->key() == Qt::Key_Delete;

    QLineEdit *edit = lineEdit();
    QString text = edit->text();
    int cursor = edit->cursorPosition();
    m_refusalDue = false;
    if (!m_typing) {
        m_typing = true;
        m_kept = date();
    }
    if (m_fresh) {
        // The first key after the focus arrived, a click, a step or a refusal starts a new date, whichever
        // part was marked.
        m_fresh = false;
        text.clear();
        cursor = 0;
    } else if (edit->hasSelectedText()) {
        cursor = edit->selectionStart();
        text.remove(cursor, edit->selectedText().size());
    } else if (backspace) {
        if (cursor > 0)
            text.remove(--cursor, 1);
    } else if (erase) {
        text.remove(cursor, 1);
    }
    if (!erase) {
        text.insert(cursor, event->text());
        cursor += int(event->text().size());
    }

    // Whatever reads the box meanwhile gets the typed date once the box can take it, else the old one.
    m_typed = text;
    const QDate typed = reading().date();
    holdDate(typed.isValid() ? typed : m_kept);
    // The spin box must not read the half-typed text as a date and put its own back.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
    edit->setCursorPosition(cursor);
    return true;
}

void DatePicker::showTyped()
{
    // The spin box puts the date it holds back into the text at times (focus changes): while a typing is
    // open, what was typed stays in sight.
    if (!m_typing || lineEdit()->text() == m_typed)
        return;
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(m_typed);
}

TypedDate DatePicker::reading() const
{
    return TypedDate(m_typed, {m_kept, minimumDate(), maximumDate(), m_refused});
}

bool DatePicker::takeTypedDate()
{
    if (!m_typing)
        return true;
    showTyped();
    const TypedDate read = reading();
    if (read.isRefused()) {
        // Still typing: the box holds its old date underneath, and the typed text stays in sight.
        if (date() != m_kept) {
            holdDate(m_kept);
            showTyped();
        }
        return false;
    }
    m_typing = false;
    m_refusalDue = false;
    m_refused.clear();
    // A text erased and left is nothing typed: the box keeps its date.
    holdDate(read.isBlank() ? m_kept : read.date());
    lineEdit()->setText(textFromDateTime(dateTime()));
    return true;
}

void DatePicker::refuseTypedDate()
{
    m_refusalDue = false;
    const TypedDate read = reading();
    // The box shows the text as the message quotes it, and the next day typed takes the rest from it.
    m_typed = read.quoted();
    m_refused = m_typed;
    showTyped();
    tell(window(), read.refusal(), this);
    setFocus(Qt::OtherFocusReason);
    // Marked, so the next date typed replaces it; the focus is back as from a message box.
    m_fresh = true;
    m_stepped = DaySection;
    m_partMarked = false;
    markWhole();
}

void DatePicker::markWhole()
{
    // The caret at the start, where the spin box would step the day if it were asked.
    const int length = int(lineEdit()->text().size());
    lineEdit()->setSelection(length, -length);
}

void DatePicker::markStepped()
{
    if (!m_partMarked || m_typing) {
        markWhole();
        return;
    }
    const int start = m_stepped == DaySection ? 0 : m_stepped == MonthSection ? 3 : 6;
    const int length = m_stepped == YearSection ? 4 : 2;
    // The spin box would move its own section with the caret.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setSelection(start, length);
}

void DatePicker::markPartReached(int key)
{
    switch (key) {
    case Qt::Key_Home:
        m_stepped = DaySection;
        break;
    case Qt::Key_End:
        m_stepped = YearSection;
        break;
    case Qt::Key_Left:
        m_stepped = m_stepped == YearSection ? MonthSection : DaySection;
        break;
    default:
        m_stepped = m_stepped == DaySection ? MonthSection : YearSection;
        break;
    }
    m_partMarked = true;
    m_fresh = true;
    markStepped();
}

void DatePicker::openCalendar()
{
    // The spin box drops its calendar down only for a press on its arrow.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

bool DatePicker::takeDate()
{
    if (takeTypedDate())
        return true;
    refuseTypedDate();
    return false;
}

bool DatePicker::holdsRefusedText() const
{
    return m_typing && reading().isRefused();
}

bool DatePicker::endsRefusedTyping(const QKeyEvent *event)
{
    if (!m_typing || keepsTypingOpen(event->key()) || isTypingKey(event))
        return false;
    return !takeTypedDate();
}

bool DatePicker::guardKey(QKeyEvent *event)
{
    const int key = event->key();
    if (event->matches(QKeySequence::SelectAll)) {
        m_fresh = true;
        m_stepped = DaySection;
        m_partMarked = false;
        markWhole();
        return true;
    }
    if (opensCalendar(event)) {
        // A typed date is taken first, so the calendar opens on it.
        if (takeDate() && !isReadOnly())
            openCalendar();
        return true;
    }
    if (m_typing && isCaretKey(key))
        m_fresh = false;
    // Esc closes the window whatever is typed: nothing is saved by it. Characters and erasures are typed
    // by the box itself.
    if (!m_typing || keepsTypingOpen(key) || isTypingKey(event))
        return false;
    return !takeDate();
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        // A click anywhere in the box starts a new date, as the focus arriving does; the part clicked is
        // marked, and the steps change it.
        if (event->type() == QEvent::MouseButtonPress) {
            m_fresh = true;
            const auto *click = static_cast<QMouseEvent *>(event);
            if (click->button() == Qt::LeftButton) {
                m_stepped = m_typing ? DaySection : partAt(lineEdit()->cursorPositionAt(click->position().toPoint()));
                m_partMarked = !m_typing;
                m_partClicked = true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease)
            QTimer::singleShot(0, this, [this] {
                if (m_partMarked || !lineEdit()->hasSelectedText())
                    markStepped();
            });
    }
    return QDateEdit::eventFilter(watched, event);
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (type(event)) {
        event->accept();
        return;
    }
    const int key = event->key();
    if (!keepsTypingOpen(key) && !takeDate()) {
        event->accept();
        return;
    }
    if (isCaretKey(key)) {
        if (m_typing) {
            // The caret moves in the typed text; the spin box would put its own date back.
            const QSignalBlocker quiet(lineEdit());
            lineEdit()->event(event);
        } else {
            markPartReached(key);
        }
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    showTyped();
    // Ahead of the window's key preview, which was installed when the box was placed.
    installEventFilter(m_guard);
    if (event->reason() == Qt::PopupFocusReason) {
        // Back from the calendar: what it chose, or what the box held, is marked as before.
        if (!m_typing)
            markStepped();
        return;
    }
    m_fresh = true;
    // Back in its window, the click that brought the window in front may have come first.
    if (!m_partClicked) {
        m_stepped = DaySection;
        m_partMarked = false;
    }
    markStepped();
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    // The calendar dropping down, or another window coming in front, does not end the typing.
    const bool ends = event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
    const bool taken = !ends || takeTypedDate();
    m_partClicked = false;
    QDateEdit::focusOutEvent(event);
    showTyped();
    if (taken || m_refusalDue)
        return;
    // Told once the focus has settled; a save meanwhile asks takeDate() and is refused there.
    m_refusalDue = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refusalDue && isVisible() && holdsRefusedText())
            refuseTypedDate();
        m_refusalDue = false;
    });
}

bool DatePicker::focusNextPrevChild(bool next)
{
    if (!takeDate())
        return true;
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::stepBy(int steps)
{
    // Stepping picks a date of its own: it starts from the date the box holds.
    if (!takeTypedDate()) {
        m_typing = false;
        m_refusalDue = false;
        m_refused.clear();
        setDate(m_kept);
    }
    // A step passes the end of a month or a year, as the day before or after does; the range stops it.
    const QDate from = date();
    const QDate to = m_stepped == DaySection     ? from.addDays(steps)
                     : m_stepped == MonthSection ? from.addMonths(steps)
                                                 : from.addYears(steps);
    setDate(std::clamp(to, minimumDate(), maximumDate()));
    m_fresh = true;
    markStepped();
}

QAbstractSpinBox::StepEnabled DatePicker::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled enabled = StepNone;
    if (date() < maximumDate())
        enabled |= StepUpEnabled;
    if (date() > minimumDate())
        enabled |= StepDownEnabled;
    return enabled;
}

} // namespace pagelark

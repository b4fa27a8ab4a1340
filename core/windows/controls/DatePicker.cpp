#include "core/windows/controls/DatePicker.h"

#include "core/windows/controls/Messages.h"
#include "core/windows/controls/TypedDate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>

namespace pagelark {

namespace {

const QString Format = QStringLiteral("dd-MM-yyyy");
constexpr int TextLength = 10;
constexpr QChar Blank = QLatin1Char(' ');

bool isSeparatorAt(int position)
{
    return position == 2 || position == 5;
}

int sectionStart(int position)
{
    return position < 3 ? 0 : position < 6 ? 3 : 6;
}

// The part of "dd-MM-yyyy" at a caret position.
QDateTimeEdit::Section partAt(int position)
{
    return position < 3   ? QDateTimeEdit::DaySection
           : position < 6 ? QDateTimeEdit::MonthSection
                          : QDateTimeEdit::YearSection;
}

bool isSeparator(QChar character)
{
    return character == QLatin1Char('-') || character == QLatin1Char('/') || character == QLatin1Char('.');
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

// Keys that place the caret or select with it: from then on digits go over the part they reach.
bool isCaretKey(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
}

bool isStepKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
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
        if (watched == m_picker && event->type() == QEvent::ShortcutOverride
            && m_picker->endsRefusedTyping(static_cast<QKeyEvent *>(event))) {
            event->accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DatePicker *m_picker;
};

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
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const QString key = event->text();
    const bool digit = key.size() == 1 && key.at(0).isDigit() && key.at(0).unicode() < 128;
    const bool separator = key.size() == 1 && isSeparator(key.at(0));
    return digit || separator || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
}

bool DatePicker::type(const QKeyEvent *event)
{
    if (!isTypingKey(event))
        return false;
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool erase = backspace || event->key() == Qt::Key_Delete;
    const QString key = event->text();
    const bool digit = key.size() == 1 && key.at(0).isDigit();
    const bool separator = key.size() == 1 && isSeparator(key.at(0));

    QLineEdit *edit = lineEdit();
    QString text = edit->text().leftJustified(TextLength, Blank, true);
    int cursor = edit->cursorPosition();
    m_refusalDue = false;
    if (!m_typing) {
        m_typing = true;
        m_kept = date();
        // Typing into a section starts at its first digit, as over a selected section.
        if (!m_fresh && !edit->hasSelectedText())
            cursor = sectionStart(cursor);
    }
    if (m_fresh) {
        // The first key after the focus arrived starts a new date, whichever part was selected.
        m_fresh = false;
        text.fill(Blank);
        cursor = 0;
    } else if (edit->hasSelectedText()) {
        const int start = edit->selectionStart();
        const int end = std::min(start + int(edit->selectedText().size()), TextLength);
        for (int i = start; i < end; ++i)
            text[i] = Blank;
        cursor = start;
    } else if (backspace) {
        if (cursor > 0 && isSeparatorAt(cursor - 1))
            --cursor;
        if (cursor > 0)
            text[--cursor] = Blank;
    } else if (erase) {
        if (isSeparatorAt(cursor))
            ++cursor;
        if (cursor < TextLength)
            text[cursor] = Blank;
    }

    if (digit && cursor < TextLength) {
        if (isSeparatorAt(cursor))
            ++cursor;
        text[cursor++] = key.at(0);
        if (isSeparatorAt(cursor))
            ++cursor;
    } else if (separator) {
        if (cursor == 1 || cursor == 4) {
            // One digit then a separator: "5-1-2027" is 05-01-2027.
            text[cursor] = text[cursor - 1];
            text[cursor - 1] = QLatin1Char('0');
            cursor += 2;
        } else if (isSeparatorAt(cursor)) {
            ++cursor;
        }
    }
    text[2] = text[5] = QLatin1Char('-');

    // Whatever reads the box meanwhile gets the typed date once the box can take it, else the old one.
    m_typed = text;
    const QDate typed = typedDate().date();
    holdDate(allows(typed) ? typed : m_kept);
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

TypedDate DatePicker::typedDate() const
{
    return TypedDate(m_typed, m_kept);
}

bool DatePicker::takeTypedDate()
{
    if (!m_typing)
        return true;
    showTyped();
    // A text erased and left is nothing typed: the box keeps its date.
    const TypedDate read = typedDate();
    const QDate typed = read.isBlank() ? m_kept : read.date();
    if (!allows(typed)) {
        // Still typing: the box holds its old date underneath, and the typed text stays in sight.
        if (date() != m_kept) {
            holdDate(m_kept);
            showTyped();
        }
        return false;
    }
    m_typing = false;
    m_refusalDue = false;
    holdDate(typed);
    lineEdit()->setText(textFromDateTime(dateTime()));
    return true;
}

void DatePicker::refuseTypedDate()
{
    m_refusalDue = false;
    // What was typed, without the blanks and separators still waiting for digits.
    showTyped();
    QString shown = m_typed;
    while (!shown.isEmpty() && (shown.back() == Blank || shown.back() == QLatin1Char('-')))
        shown.chop(1);
    // Outside the range: the whole date read, for the parts taken from the date shown.
    const QDate typed = typedDate().date();
    const QString text =
        typed.isValid()
            ? QStringLiteral("Date Out Of Range: %1\r\nType a date from %2 to %3.")
                  .arg(typed.toString(Format), minimumDate().toString(Format), maximumDate().toString(Format))
            : QStringLiteral("Invalid Date: %1\r\nType the day, the day and month, or the whole date: 25, 25-11 or "
                             "25-11-2026.")
                  .arg(shown);
    tell(window(), text, this);
    setFocus(Qt::OtherFocusReason);
    // Marked, so the next date typed replaces it; the focus is back as from a message box.
    m_fresh = true;
    m_stepped = DaySection;
    markWhole();
}

void DatePicker::markWhole()
{
    // The caret at the start, where the spin box would step the day if it were asked.
    const int length = int(lineEdit()->text().size());
    lineEdit()->setSelection(length, -length);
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
    const TypedDate read = typedDate();
    return m_typing && !read.isBlank() && !allows(read.date());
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
        markWhole();
        return true;
    }
    if (isCaretKey(key))
        m_fresh = false;
    // Esc closes the window whatever is typed: nothing is saved by it. Digits, separators and erasures are
    // typed by the box itself.
    if (!m_typing || keepsTypingOpen(key) || isTypingKey(event))
        return false;
    if (takeTypedDate())
        return false;
    refuseTypedDate();
    return true;
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        // A click anywhere in the box starts a new date, as the focus arriving does, and the
        // steps change the part clicked.
        if (event->type() == QEvent::MouseButtonPress) {
            m_fresh = true;
            const auto *click = static_cast<QMouseEvent *>(event);
            if (click->button() == Qt::LeftButton) {
                m_stepped = partAt(lineEdit()->cursorPositionAt(click->position().toPoint()));
                m_partClicked = true;
            }
        }
        if (event->type() == QEvent::MouseButtonRelease && !lineEdit()->hasSelectedText())
            QTimer::singleShot(0, this, [this] {
                if (!lineEdit()->hasSelectedText())
                    markWhole();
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
    if (!keepsTypingOpen(key) && !takeTypedDate()) {
        refuseTypedDate();
        event->accept();
        return;
    }
    if (m_typing && isCaretKey(key)) {
        // The caret moves in the typed text; the spin box would put its own date back.
        const QSignalBlocker quiet(lineEdit());
        lineEdit()->event(event);
    } else {
        QDateEdit::keyPressEvent(event);
    }
    if (isCaretKey(key))
        m_stepped = partAt(lineEdit()->cursorPosition());
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    showTyped();
    // Ahead of the window's key preview, which was installed when the box was placed.
    installEventFilter(m_guard);
    if (event->reason() == Qt::PopupFocusReason)
        return;
    m_fresh = true;
    // Back in its window, the click that brought the window in front may have come first.
    if (!m_partClicked)
        m_stepped = DaySection;
    markWhole();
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
    if (!takeTypedDate()) {
        refuseTypedDate();
        return true;
    }
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::stepBy(int steps)
{
    // Stepping picks a date of its own: it starts from the date the box holds.
    if (!takeTypedDate()) {
        m_typing = false;
        m_refusalDue = false;
        setDate(m_kept);
    }
    // A step passes the end of a month or a year, as the day before or after does; the range stops it.
    const QDate from = date();
    const QDate to = m_stepped == DaySection     ? from.addDays(steps)
                     : m_stepped == MonthSection ? from.addMonths(steps)
                                                 : from.addYears(steps);
    setDate(std::clamp(to, minimumDate(), maximumDate()));
    m_fresh = true;
    markWhole();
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

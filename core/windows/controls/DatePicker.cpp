#include "core/windows/controls/DatePicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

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

bool isSeparator(QChar character)
{
    return character == QLatin1Char('-') || character == QLatin1Char('/') || character == QLatin1Char('.');
}

} // namespace

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setDisplayFormat(Format);
    setCalendarPopup(true);
    setDateRange(firstPickable(), lastPickable());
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

bool DatePicker::type(const QKeyEvent *event)
{
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool erase = backspace || event->key() == Qt::Key_Delete;
    const QString key = event->text();
    const bool digit = key.size() == 1 && key.at(0).isDigit() && key.at(0).unicode() < 128;
    const bool separator = key.size() == 1 && isSeparator(key.at(0));
    if (!erase && !digit && !separator)
        return false;

    QLineEdit *edit = lineEdit();
    QString text = edit->text().leftJustified(TextLength, Blank, true);
    int cursor = edit->cursorPosition();
    if (!m_typing) {
        m_typing = true;
        m_kept = date();
        // Typing into a section starts at its first digit, as over a selected section.
        if (!edit->hasSelectedText())
            cursor = sectionStart(cursor);
    }
    if (edit->hasSelectedText()) {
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

    // Whatever reads the box meanwhile gets the typed date once it is whole and allowed.
    const QDate typed = QDate::fromString(text, Format);
    if (allows(typed))
        setDate(typed);
    // The spin box must not read the half-typed text as a date and put its own back.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
    edit->setCursorPosition(cursor);
    return true;
}

void DatePicker::takeTypedDate()
{
    if (!m_typing)
        return;
    m_typing = false;
    const QDate typed = QDate::fromString(lineEdit()->text(), Format);
    setDate(allows(typed) ? typed : m_kept);
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (type(event)) {
        event->accept();
        return;
    }
    takeTypedDate();
    QDateEdit::keyPressEvent(event);
}

void DatePicker::focusOutEvent(QFocusEvent *event)
{
    takeTypedDate();
    QDateEdit::focusOutEvent(event);
}

bool DatePicker::focusNextPrevChild(bool next)
{
    takeTypedDate();
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::stepBy(int steps)
{
    takeTypedDate();
    QDateEdit::stepBy(steps);
}

} // namespace pagelark

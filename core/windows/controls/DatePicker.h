#pragma once
// The date box of every window: "dd-MM-yyyy", a calendar to drop down (F4, Alt+Down or its arrow), and a
// range of dates it takes (the picker's own, 1 January 1601 to 31 December 9999, unless a window narrows it).
// However the focus arrives (the window opening or setting it, Tab, Shift+Tab, Enter, a message box
// closing, a click), the first key typed starts a new date, which TypedDate reads whole when the typing
// ends: the day, the day and month, or the whole date, with or without separators.
// The focus arriving marks the whole date and Up, Down, PageUp and PageDown (ten at a time) and the wheel
// step the day; Left and Right move the mark between the day, month and year, Home and End to the day and
// the year, and a click marks the part clicked: the steps then change the part marked. A step crosses
// months and years and stops at the ends of the range; the mark stays, so typing after it starts a new date.
// While a typing is open the caret keys move in the typed text, to mend it.
// The typed date is taken when the typing ends (Enter, Tab, leaving the box, a step, the calendar). A date
// the box cannot take is refused where the librarian sees it: a message quoting it, the focus back in the
// box and the typed text marked, so the next typing replaces it (a day or a day and month typed then take
// the rest from the text refused); the caret keys still mend it, and a step starts from the date held. It
// is never dropped for the date the box had, and a window asks takeDate() before it saves or lists by the
// date. A text erased and left is nothing typed: the box keeps its date.
// Tab leaves the box, as it leaves any other box.

#include <QDateEdit>

namespace pagelark {

class TypedDate;

class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    static QDate firstPickable();
    static QDate lastPickable();

    explicit DatePicker(QWidget *parent = nullptr);

    // True when the date lies within the range.
    bool allows(const QDate &date) const;
    // Shows the date when the range allows it; otherwise the box keeps its date. True when taken.
    bool offer(const QDate &date);

    // Ends any typing. True when the box holds the date it shows; a typed date it cannot take is refused
    // (message, focus, typed text marked) and the answer is false, so nothing goes on with the old date.
    bool takeDate();
    // True while the box shows a typed date it has not taken.
    bool holdsRefusedText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    class KeyGuard;

    // A printable character or an erasure, which the box types itself.
    static bool isTypingKey(const QKeyEvent *event);
    // Types one character or erasure into the shown text; false for any other key.
    bool type(const QKeyEvent *event);
    // Ends the typing: true when the typed date is one the box can take (or nothing was typed). Otherwise
    // the box keeps its old date underneath, shows the typed text and answers false.
    bool takeTypedDate();
    // Tells the librarian why the typed text was refused, and gives the box the focus with the text marked.
    void refuseTypedDate();
    // Sees the keys of the box before the window does: a key that ends a refused typing stays here, and
    // the keys that open the calendar open it.
    bool guardKey(QKeyEvent *event);
    // True when the key ends a typing whose date the box cannot take.
    bool endsRefusedTyping(const QKeyEvent *event);
    // Drops the calendar down, as a click on the box's arrow does.
    void openCalendar();
    // Moves the mark to the part a caret key reaches.
    void markPartReached(int key);

    // The typed text read against the date the box held when the typing started.
    TypedDate reading() const;
    // Sets the date that lies under a typing.
    void holdDate(const QDate &date);
    // Marks the whole text, so the next key typed replaces it.
    void markWhole();
    // Marks the part the steps change, or the whole date when no part was chosen.
    void markStepped();
    // Puts the typed text back in sight while a typing is open.
    void showTyped();

    KeyGuard *m_guard;
    QDate m_kept;
    QString m_typed;
    // The text refused last, which a day or a day and month typed next take the rest from.
    QString m_refused;
    bool m_typing = false;
    // The next key typed starts a new date: the focus has just arrived, the box was clicked or stepped.
    bool m_fresh = true;
    // The part Up, Down and the wheel step: the day, or the part clicked or reached with the caret keys.
    Section m_stepped = DaySection;
    // That part is marked, rather than the whole date.
    bool m_partMarked = false;
    // A click chose the part to step since the focus last left the box.
    bool m_partClicked = false;
    // A refusal is yet to be shown for a typing that ended by the focus leaving.
    bool m_refusalDue = false;
    bool m_holding = false;
};

} // namespace pagelark

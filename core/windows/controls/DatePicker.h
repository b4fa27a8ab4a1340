#pragma once
// The date box of every window: "dd-MM-yyyy", a calendar to drop down, and a range of dates it takes
// (the picker's own, 1 January 1601 to 31 December 9999, unless a window narrows it).
// However the focus arrives (the window opening or setting it, Tab, Shift+Tab, Enter, a message box
// closing, a click), the whole date shows marked and the first key typed starts a new date; the separators
// may be typed or left out. A day typed alone keeps the month and year shown, a day and month keep the
// year, a two-digit year takes the century shown (TypedDate reads it). Once the caret is placed with the
// arrow keys, Home or End, digits are typed over what the box shows from there.
// Up, Down, PageUp and PageDown (ten at a time) and the wheel step the day; after a click, the part
// clicked, and after the caret keys, the part the caret is in. A step crosses months and years and stops
// at the ends of the range; the date stays marked, so typing after it starts a new date.
// The typed date is taken when the typing ends (Enter, Tab, leaving the box, a step). A date the box cannot
// take (no date, outside the range) is refused where the librarian sees it: a message, the focus back in
// the box and the typed text marked, so the next typing replaces it; the caret keys still mend it, and a
// step starts from the date held. It is never dropped for the date the box had, and a window asks
// takeDate() before it saves or lists by the date. A text erased and left is nothing typed: the box keeps
// its date.
// Tab leaves the box, as it leaves any other box: a typed date has no parts to step through.

#include <QDateEdit>

namespace pagelark {

class TypedDate;

class DatePicker : public QDateEdit
{
    Q_OBJECT
public:
    static QDate firstPickable() { return QDate(1601, 1, 1); }
    static QDate lastPickable() { return QDate(9999, 12, 31); }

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

    // A digit, separator or erasure, which the box types itself.
    static bool isTypingKey(const QKeyEvent *event);
    // Types one digit, separator or erasure into the shown text; false for any other key.
    bool type(const QKeyEvent *event);
    // Ends the typing: true when the typed date is one the box can take (or nothing was typed). Otherwise
    // the box keeps its old date underneath, shows the typed text and answers false.
    bool takeTypedDate();
    // Tells the librarian the shown text was refused, and gives the box the focus with the text marked.
    void refuseTypedDate();
    // Sees the keys of the box before the window does: a key that ends a refused typing stays here.
    bool guardKey(QKeyEvent *event);
    // True when the key ends a typing whose date the box cannot take.
    bool endsRefusedTyping(const QKeyEvent *event);

    // The date the typed text reads as, against the date the box showed when the typing started.
    TypedDate typedDate() const;
    // Sets the date that lies under a typing.
    void holdDate(const QDate &date);
    // Marks the whole text, so the next key typed replaces it.
    void markWhole();
    // Puts the typed text back in sight while a typing is open.
    void showTyped();

    KeyGuard *m_guard;
    QDate m_kept;
    QString m_typed;
    bool m_typing = false;
    // The next key typed starts a new date: the focus has just arrived, the box was clicked or stepped.
    bool m_fresh = true;
    // The part Up, Down and the wheel step: the day, or the part clicked or reached with the caret.
    Section m_stepped = DaySection;
    // A click chose the part to step since the focus last left the box.
    bool m_partClicked = false;
    // A refusal is yet to be shown for a typing that ended by the focus leaving.
    bool m_refusalDue = false;
    bool m_holding = false;
};

} // namespace pagelark

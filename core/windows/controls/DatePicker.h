#pragma once
// The date box of every window: "dd-MM-yyyy", a calendar to drop down, and a range of dates it takes
// (the picker's own, 1 January 1601 to 31 December 9999, unless a window narrows it).
// However the focus arrives (Tab, Shift+Tab, a click on any part, the window setting it), the whole date
// shows selected and the first key typed starts a new date from its first digit; the separators may be
// typed or left out. Once the caret is placed with the arrow keys, Home or End, digits are typed over
// what the box shows from there (or over the part selected with the keys).
// The typed date is taken when the typing ends (Enter, Tab, leaving the box, an arrow key). A typed date
// the box cannot take (not a whole date, outside the range) is refused where the librarian sees it: a
// message, the focus back in the box and the typed text left there marked. It is never dropped for the
// date the box had, and a window asks takeDate() before it saves or lists by the date.
// Tab leaves the box, as it leaves any other box: a date typed whole has no parts to step through.

#include <QDateEdit>

namespace pagelark {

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
    QValidator::State validate(QString &input, int &pos) const override;

private:
    class KeyGuard;

    // A digit, separator or erasure, which the box types itself.
    static bool isTypingKey(const QKeyEvent *event);
    // Types one digit, separator or erasure into the shown text; false for any other key.
    bool type(const QKeyEvent *event);
    // Ends the typing: true when the typed date is whole and allowed (or nothing was typed). Otherwise
    // the box keeps its old date underneath, shows the typed text and answers false.
    bool takeTypedDate();
    // Tells the librarian the shown text was refused, and gives the box the focus with the text marked.
    void refuseTypedDate();
    // Sees the keys of the box before the window does: a key that ends a refused typing stays here.
    bool guardKey(QKeyEvent *event);
    // True when the key ends a typing whose date the box cannot take.
    bool endsRefusedTyping(const QKeyEvent *event);

    // Sets the date that lies under a typing.
    void holdDate(const QDate &date);
    // Puts the typed text back in sight while a typing is open.
    void showTyped();

    KeyGuard *m_guard;
    QDate m_kept;
    QString m_typed;
    bool m_typing = false;
    // The next key typed starts a whole date: the focus has just arrived or the box was clicked.
    bool m_fresh = true;
    // A refusal is yet to be shown for a typing that ended by the focus leaving.
    bool m_refusalDue = false;
    bool m_holding = false;
};

} // namespace pagelark

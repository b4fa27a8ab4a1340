#pragma once
// The date box of every window: "dd-MM-yyyy", a calendar to drop down, and a range of dates it takes
// (the picker's own, 1 January 1601 to 31 December 9999, unless a window narrows it).
// A date is typed whole, digit by digit over what the box shows (or over the selected part); the
// separators may be typed or left out. The typed date is taken when the typing ends (Enter, leaving the
// box, an arrow key): outside the range, or not a whole date, it is refused and the box keeps the date it had.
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

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void stepBy(int steps) override;
    QValidator::State validate(QString &input, int &pos) const override;

private:
    // Types one digit, separator or erasure into the shown text; false for any other key.
    bool type(const QKeyEvent *event);
    // Ends the typing: the typed date when it is whole and allowed, else the date from before.
    void takeTypedDate();

    QDate m_kept;
    bool m_typing = false;
};

} // namespace pagelark

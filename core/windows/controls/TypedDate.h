#pragma once
// The date a librarian typed into a date box, read whole: the day, the day and month, or the day, month
// and year, apart by "-", "/", "." or a space, or digits alone two to a part ("2511", "101226",
// "25112026"). Anything else, or a fourth part, is no date. What was left out comes from the date the box
// showed: a day alone keeps its month and year; a day and month take the year that puts the date nearest
// the date shown (within the box's range where one of them lies there). A two-digit year falls in the
// shown date's century; a four-digit year is taken when it lies within a century of the date shown, or in
// a range a window narrowed the box to. After a refusal, a day or a day and month typed next take what
// they leave out from the text refused where its month and year can be read.

#include <QDate>
#include <QString>
#include <QStringView>

namespace pagelark {

class TypedDate
{
public:
    // The dates a box takes unless a window narrows them.
    static QDate firstPickable() { return QDate(1601, 1, 1); }
    static QDate lastPickable() { return QDate(9999, 12, 31); }

    // The box the text was typed into: the date it showed, the dates it takes, and the text it refused
    // last (empty when the typing follows no refusal).
    struct Box
    {
        QDate shown;
        QDate first = firstPickable();
        QDate last = lastPickable();
        QString refused;
    };

    TypedDate(QStringView typed, const Box &box);

    // Nothing typed: blanks only.
    bool isBlank() const { return m_blank; }
    // The date taken; invalid when the text is blank or refused.
    QDate date() const { return m_date; }
    bool isRefused() const { return !m_blank && !m_date.isValid(); }
    // What was typed as a refusal quotes it and the box shows it: digits alone apart by "-".
    QString quoted() const { return m_quoted; }
    // The whole message of a refusal; empty when the date is taken.
    QString refusal() const { return m_refusal; }

private:
    bool m_blank = false;
    QDate m_date;
    QString m_quoted;
    QString m_refusal;
};

} // namespace pagelark

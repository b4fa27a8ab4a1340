#pragma once
// The date a librarian typed into a date box, read from the text the box shows while the typing is open:
// day, month and year where "dd-MM-yyyy" puts them, blanks where nothing was typed. Digits fill the day
// first, two to a part, so "2511" shows as 25-11 and "101226" as 10-12-26; a part of one digit ends at the
// separator typed after it ("5-1" shows as 05-01). What was left out comes from the date the box showed:
// a day alone keeps its month and year, a day and month keep its year, and a two-digit year falls in its
// century.

#include <QDate>
#include <QStringView>

namespace pagelark {

class TypedDate
{
public:
    TypedDate(QStringView typed, const QDate &shown);

    // Nothing typed: blanks and separators only.
    bool isBlank() const { return m_blank; }
    // The date read; invalid when the text is blank or no date in the forms taken (a day; a day and month;
    // a day, month and year of two or four digits).
    QDate date() const { return m_date; }

private:
    bool m_blank = false;
    QDate m_date;
};

} // namespace pagelark

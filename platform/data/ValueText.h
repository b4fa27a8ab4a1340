#pragma once
// How the program reads numbers and dates from text and writes them back. The windows, the stores, the SQL
// functions and the report engine all use these rules, so a value reads and prints the same everywhere.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cmath>
#include <optional>

namespace pl {

// ---- Numbers

// The number at the start of a text after leading blanks; 0 when there is none. An exponent ("e" or "d")
// counts only when digits follow it: "12.50" -> 12.5, "1,200" -> 1, "1e3" -> 1000, "4e" -> 4, "abc" -> 0,
// "  7x" -> 7. Numbers too large for a double read as 0.
double Val(QStringView text);
// The same rule on UTF-8 bytes (only ASCII characters can be part of a number).
double Val(const char *text, qsizetype length);

// The number when the text, blanks around it aside, is nothing but a number by Val's rule.
std::optional<double> numberFromText(QStringView text);

// Rounds half to even, as the program's integer conversions do.
inline long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value));
}

// A number as the program shows it: up to 15 significant digits, no trailing zeros,
// so 2.3 * 3 shows "6.9"; very large or small numbers take the "1E+15" and "1E-05" form.
QString numberText(double value);

// A number by a pattern of "0" and "#" digits, an optional "," for thousands grouping and an optional "."
// followed by the decimals: "0", "0.00", "#,##0.00". Halves round away from zero.
QString formatNumber(double number, const QString &pattern);

// ---- Values as they come from a data file or the report rows

// "" for null, numbers by numberText, dates in the stored form, anything else as its text.
QString valueText(const QVariant &value);
// 0 for null, numbers as they are, text by Val.
double valueNumber(const QVariant &value);
// Dates as they are, text by parseDate.
std::optional<QDate> valueDate(const QVariant &value);

// ---- Dates

// The whole year of a two-digit year (0 to 99) as dates are stored ("01-Apr-30"): the one nearest today,
// from 50 years before this year to 49 after. In 2026 "30" is 2030, "75" is 2075, "76" is 1976 and
// "99" is 1999.
int yearOfTwoDigits(int twoDigits);

// The program's own short-date format. It is set once at start; the desktop's settings are never touched.
void setShortDateFormat(const QString &format);

// Dates by a Qt date pattern: "dd-MMM-yy", "dd-MM-yyyy", "ddMMhhmmss" ... Month names are always English.
QString formatDate(const QDate &date, const QString &format);
QString formatDateTime(const QDateTime &dateTime, const QString &format);
QString shortDate(const QDate &date);           // in the program's short-date format
QString generalDate(const QDateTime &dateTime); // short date and "h:mm:ss AM/PM" time, each only when set

// Reads a date in one of these forms (blanks around it aside):
//   "yyyy-MM-dd"                the stored form
//   "dd-MMM-yy", "dd-MMM-yyyy"  the short-date form; English month abbreviations in any letter case
//   "dd-MM-yyyy", "dd-MM-yy"
// "/" may stand for "-" in the forms that start with the day; day and month may have one digit;
// two-digit years by yearOfTwoDigits. A time of day may follow after a blank, as parseDateTime reads it.
std::optional<QDate> parseDate(QStringView text);
// A date as parseDate reads it, optionally followed by a blank and a time of day, "HH:mm:ss" (the stored form)
// or "h:mm:ss AM" / "h:mm:ss PM". Without a time the moment is midnight.
std::optional<QDateTime> parseDateTime(QStringView text);

// The stored form of date and date-time columns.
QString isoDate(const QDate &date);
QString isoDateTime(const QDateTime &dateTime);

} // namespace pl

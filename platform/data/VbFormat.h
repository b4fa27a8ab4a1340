#pragma once
// How the program writes numbers and dates as text, and reads dates back.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cmath>
#include <optional>

namespace pl {

// Rounds half to even, as the original's integer conversions did.
inline long long roundHalfEven(double value)
{
    return static_cast<long long>(std::nearbyint(value));
}

// A number as the program shows it: up to 15 significant digits, no trailing zeros,
// so 2.3 * 3 shows "6.9"; very large or small numbers take the "1E+16" form.
QString numberText(double value);

// The program's own short-date format. It is set once at start; the desktop's settings are never touched.
QString shortDateFormat();
void setShortDateFormat(const QString &format);

// Dates in the forms the windows type and show. Month names are always English.
QString formatDate(const QDate &date, const QString &format); // "dd-MMM-yy", "dd-MM-yyyy", "ddmmhhmmss" ...
QString formatDateTime(const QDateTime &dateTime, const QString &format);
QString shortDate(const QDate &date);             // in the program's short-date format
QString generalDate(const QDateTime &dateTime);   // short date and "h:mm:ss AM/PM" time, each only when set

// Reads a date typed or stored as "dd-MMM-yy", "dd-MM-yyyy", "dd/MM/yyyy" or ISO "yyyy-MM-dd".
// Two-digit years are 1930-2029.
std::optional<QDate> parseDate(const QString &text);
std::optional<QDateTime> parseDateTime(const QString &text);

// The stored form of date and date-time columns.
QString isoDate(const QDate &date);
QString isoDateTime(const QDateTime &dateTime);

} // namespace pl

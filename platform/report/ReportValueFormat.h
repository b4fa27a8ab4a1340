#pragma once
// How report values become text: plain values, numbers by pattern, dates by pattern.

#include <QDate>
#include <QString>
#include <QVariant>

namespace pl::reportformat {

// The text of a value as a field shows it: empty for null, numbers without trailing zeros.
QString plainText(const QVariant &value);

// The number a value stands for: numbers as they are, text by its leading number (" 12.5 kg" is 12.5,
// "abc" is 0), as the staging texts were written.
double toNumber(const QVariant &value);

// Formats a number with a pattern of '0' and '#' digits, an optional ',' for thousands grouping and
// an optional '.' followed by the decimals: "0", "0.00", "#,##0.00".
QString formatNumber(double number, const QString &pattern);

// Reads a date from a value: a QDate or QDateTime, or text in "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss",
// "dd-MMM-yy", "dd-MMM-yyyy", "dd-MM-yyyy" or "dd/MM/yyyy"; two-digit years read as 1930-2029.
// Returns an invalid date when the value is no date.
QDate toDate(const QVariant &value);

// Formats a date with a Qt date pattern and English month names: "dd-MM-yyyy", "dd-MMM-yy".
QString formatDate(const QDate &date, const QString &pattern);

} // namespace pl::reportformat

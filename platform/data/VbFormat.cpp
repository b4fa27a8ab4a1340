/*
 * Writes numbers and dates in fixed English forms and reads dates back from a few typed or stored
 * layouts. Formatting goes through one shared US English locale, and g_shortDateFormat holds the
 * pattern setShortDateFormat writes and shortDate and generalDate read. parseDate tries the
 * year-first form, then day with month name, then an all-numeric day-month-year, each by regular
 * expression, and widens two-digit years with expandTwoDigitYear. parseDateTime tries the stored
 * date-time form first, then splits at the first space, reads the date with parseDate and the time
 * in 12-hour or 24-hour form.
 */
#include "platform/data/VbFormat.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>


namespace pl {

namespace {

const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString g_shortDateFormat = QStringLiteral("dd-MMM-yy");

int expandTwoDigitYear(int year)
{
    // A fixed window that does not move with today's date: "29" gives 2029 and "30" gives 1930.
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

QString numberText(double value)
{
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    // 15 significant digits with the same switch to the exponent form (below 1E-05, from 1E+15).
    QString text = QString::number(value, 'g', 15);
    const int e = int(text.indexOf(u'e'));
    if (e < 0)
        return text;
    // Qt writes "1e+15"; the program's own form is "1E+15".
    return text.left(e) + u'E' + text.mid(e + 1);
}

QString shortDateFormat()
{
    return g_shortDateFormat;
}

void setShortDateFormat(const QString &format)
{
    g_shortDateFormat = format;
}

QString formatDate(const QDate &date, const QString &format)
{
    return english().toString(date, format);
}

QString formatDateTime(const QDateTime &dateTime, const QString &format)
{
    return english().toString(dateTime, format);
}

QString shortDate(const QDate &date)
{
    return formatDate(date, g_shortDateFormat);
}

QString generalDate(const QDateTime &dateTime)
{
    // 30 December 1899 stands for "no date" and midnight for "no time"; with both absent the date
    // is still written.
    const bool hasDate = dateTime.date() != QDate(1899, 12, 30);
    const bool hasTime = dateTime.time() != QTime(0, 0);
    QStringList parts;
    if (hasDate || !hasTime)
        parts << shortDate(dateTime.date());
    if (hasTime)
        parts << english().toString(dateTime.time(), QStringLiteral("h:mm:ss AP"));
    return parts.join(u' ');
}

std::optional<QDate> parseDate(const QString &input)
{
    const QString text = input.trimmed();
    // The two separators may differ from each other, and names of three to nine letters are
    // allowed, but only the first three letters are compared. An unknown name leaves month 0,
    // which QDate rejects.
    static const QRegularExpression monthForm(QStringLiteral("^(\\d{1,2})[-/ ]([A-Za-z]{3,9})[-/ ](\\d{2}|\\d{4})$"));
    static const QRegularExpression numericForm(QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})[-/.](\\d{2}|\\d{4})$"));
    // Anchored only at the start, so text after the day, such as a time, is ignored.
    static const QRegularExpression isoForm(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    QRegularExpressionMatch m = isoForm.match(text);
    if (m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    int day = 0;
    int month = 0;
    QString yearText;
    if ((m = monthForm.match(text)).hasMatch()) {
        const QString name = m.captured(2).left(3).toLower();
        for (int i = 1; i <= 12; ++i) {
            if (english().monthName(i, QLocale::ShortFormat).toLower() == name)
                month = i;
        }
        day = m.captured(1).toInt();
        yearText = m.captured(3);
    } else if ((m = numericForm.match(text)).hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        yearText = m.captured(3);
    } else {
        return std::nullopt;
    }
    // A two-digit year text goes through the fixed window; a four-digit one is used as written.
    int year = yearText.toInt();
    if (yearText.size() == 2)
        year = expandTwoDigitYear(year);
    const QDate date(year, month, day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<QDateTime> parseDateTime(const QString &input)
{
    const QString text = input.trimmed();
    const QDateTime iso = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (iso.isValid())
        return iso;
    // Only the first space splits date from time, so the date part must not itself contain a
    // space.
    const int space = int(text.indexOf(u' '));
    const auto date = parseDate(space < 0 ? text : text.left(space));
    if (!date)
        return std::nullopt;
    if (space < 0)
        return QDateTime(*date, QTime(0, 0));
    const QString timeText = text.mid(space + 1).trimmed();
    // The 12-hour form is tried first; the 24-hour "H:mm:ss" only when it fails.
    QTime time = english().toTime(timeText, QStringLiteral("h:mm:ss AP"));
    if (!time.isValid())
        time = QTime::fromString(timeText, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(*date, time);
}

QString isoDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime &dateTime)
{
    return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace pl

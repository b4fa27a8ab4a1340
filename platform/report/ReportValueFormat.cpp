/*
 * Turns report values held in QVariants into text, numbers and dates for printing. plainText and
 * toNumber branch on the variant's type, and both treat null and invalid values as empty text or
 * zero. formatNumber takes its decimals and grouping from a pattern string. toDate takes QDate and
 * QDateTime values as they are and reads text by hand through parseDate, which builds on digits
 * and monthFromAbbreviation. The functions keep no state apart from two locales that are built
 * once.
 */
#include "platform/report/ReportValueFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace pl::reportformat {

QString plainText(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // 'g' with 15 significant digits drops trailing zeros: 12.0 prints "12" and 2.50 prints
        // "2.5".
        return QString::number(number, 'g', 15);
    }
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        // Milliseconds and the time zone are left out.
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    default:
        return value.toString();
    }
}

double toNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        // A bool gives 1 or 0.
        return value.toDouble();
    default:
        break;
    }
    // The leading number of the text: blanks skipped, an optional sign, digits and one decimal point.
    const QString text = value.toString();
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    bool seenPoint = false;
    bool seenDigit = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // QChar::isDigit also accepts non-ASCII digits, so the extra check makes those end the
        // number.
        if (c.isDigit() && c.unicode() < 128) {
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    // Text that holds only a sign, a point or blanks gives 0.
    if (!seenDigit)
        return 0.0;
    // Example: for " -12.5kg", start is 1 and i stops at 'k', so the slice is "-12.5" and the
    // result is -12.5.
    return text.mid(start, i - start).toDouble();
}

QString formatNumber(double number, const QString &pattern)
{
    const int point = pattern.indexOf(QLatin1Char('.'));
    // Every character after the first point counts as a decimal. For "#,##0.00" the point is at 5
    // and the size is 8, which gives 2 decimals. The '0' and '#' digits before the point set no
    // minimum width.
    const int decimals = point < 0 ? 0 : static_cast<int>(pattern.size()) - point - 1;
    // Only the presence of a comma matters, not where it stands.
    const bool grouped = pattern.contains(QLatin1Char(','));
    // US English fixes the separators as ',' and '.' whatever the system locale is.
    static const QLocale groupedLocale(QLocale::English, QLocale::UnitedStates);
    static const QLocale plainLocale = [] {
        QLocale locale(QLocale::English, QLocale::UnitedStates);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    const QLocale &locale = grouped ? groupedLocale : plainLocale;
    // std::round rounds halves away from zero: 0.125 with 2 decimals becomes round(12.5) / 100,
    // which is 0.13.
    const double rounded = std::round(number * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    // Avoid "-0" for values that round to zero.
    return locale.toString(rounded == 0.0 ? 0.0 : rounded, 'f', decimals);
}


namespace {

// The index plus one is the month number.
const char *const MonthAbbreviations[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};

// Digits of text[from, from + count) as a number; -1 when one of them is no digit.
int digits(QStringView text, qsizetype from, qsizetype count)
{
    // Callers check the text's length before calling, so every index read here lies inside the
    // text.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

int monthFromAbbreviation(QStringView text)
{
    for (int month = 0; month < 12; ++month) {
        if (text.compare(QLatin1String(MonthAbbreviations[month]), Qt::CaseInsensitive) == 0)
            return month + 1;
    }
    return -1;
}

// Read by hand rather than with QLocale::toDate: registers format thousands of dates.
QDate parseDate(QStringView text)
{
    // yyyy-MM-dd, optionally followed by " HH:mm:ss"
    if ((text.size() == 10 || (text.size() == 19 && text[10] == u' ')) && text[4] == u'-' && text[7] == u'-')
        return QDate(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    // The remaining forms are 9 to 11 characters long.
    if (text.size() < 9)
        return {};
    // The day is read before the form is known. A non-digit gives -1, which QDate rejects as a
    // day.
    const int day = digits(text, 0, 2);
    if (text.size() == 10 && (text[2] == u'-' || text[2] == u'/') && text[5] == text[2]) // dd-MM-yyyy, dd/MM/yyyy
        return QDate(digits(text, 6, 4), digits(text, 3, 2), day);
    if ((text.size() == 9 || text.size() == 11) && text[2] == u'-' && text[6] == u'-') { // dd-MMM-yy, dd-MMM-yyyy
        // An unknown abbreviation gives -1, which makes the date invalid.
        const int month = monthFromAbbreviation(text.mid(3, 3));
        if (text.size() == 11)
            return QDate(digits(text, 7, 4), month, day);
        const int year = digits(text, 7, 2);
        // This check is needed because -1 would pass year < 30 and turn into the real year 1999.
        if (year < 0)
            return {};
        // Example: "05-Mar-29" reads as 2029 and "05-Mar-30" as 1930.
        return QDate(year < 30 ? 2000 + year : 1900 + year, month, day); // two-digit years read as 1930-2029
    }
    return {};
}

} // namespace

QDate toDate(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Trimming keeps surrounding blanks from breaking the fixed-length checks in parseDate.
    const QString text = value.toString().trimmed();
    const QDate date = parseDate(text);
    return date.isValid() ? date : QDate();
}

QString formatDate(const QDate &date, const QString &pattern)
{
    // The C locale gives English month names whatever the system locale is.
    return QLocale::c().toString(date, pattern);
}

} // namespace pl::reportformat

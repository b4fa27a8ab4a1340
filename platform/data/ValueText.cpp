/*
 * Reads numbers and dates out of text and writes them back in fixed English forms that do not
 * follow the desktop's locale. Numbers go through findNumber, which finds the span of a leading
 * number, and numberOf, which converts only that ASCII span; Val, numberFromText and valueNumber
 * differ only in what they demand around the span. Dates are read by readDateAndTime with a Reader
 * cursor that moves left to right and gives up at the first mismatch, and both parseDate and
 * parseDateTime wrap it. Writing uses one shared US English locale, with hand-built paths for the
 * two busiest date patterns, and g_shortDateFormat is the state setShortDateFormat writes and
 * shortDate reads.
 */
#include "platform/data/ValueText.h"

#include "platform/data/Today.h"

#include <QLocale>
#include <QStringList>
#include <QVarLengthArray>

#include <charconv>

namespace pl {

namespace {

// Built once on first call and shared by every formatter here, so month names, AM/PM and digit
// grouping stay English whatever the desktop uses.
const QLocale &english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Starts as the pattern formatDate writes by hand, so shortDate takes the fast path until
// setShortDateFormat replaces it.
QString g_shortDateFormat = QStringLiteral("dd-MMM-yy");

// ---- Numbers

bool isBlank(char16_t c)
{
    // Only these four count, so a no-break space or other Unicode space before a number ends the
    // blanks and the text reads as 0.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Where Val's number lies in a run of characters (char or char16_t): [start, end), or an empty range.
struct NumberSpan
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// Worked trace: "  -12.5e3x" skips two blanks, so start is 2 at the "-", takes three digits,
// accepts "e3" and ends before the "x". For "-" or "." alone no digit is found and the span is
// empty. The sign stays inside the span so numberOf can read it.
template<typename Char>
NumberSpan findNumber(const Char *text, qsizetype length)
{
    // Past the end this gives 0, which is no blank, sign, digit, point or exponent letter, so
    // every loop below stops there without its own bounds check.
    auto at = [&](qsizetype i) { return i < length ? char16_t(text[i]) : char16_t(0); };
    qsizetype i = 0;
    while (i < length && isBlank(at(i)))
        ++i;
    const qsizetype start = i;
    if (at(i) == u'+' || at(i) == u'-')
        ++i;
    int digits = 0;
    for (; isAsciiDigit(at(i)); ++i)
        ++digits;
    if (at(i) == u'.') {
        for (++i; isAsciiDigit(at(i)); ++i)
            ++digits;
    }
    if (digits == 0)
        return {start, start};
    qsizetype end = i;
    const char16_t e = at(i);
    // "d" and "D" are taken as exponent letters just like "e", and numberOf rewrites them to "e"
    // for from_chars.
    if (e == u'e' || e == u'E' || e == u'd' || e == u'D') {
        qsizetype j = i + 1;
        if (at(j) == u'+' || at(j) == u'-')
            ++j;
        const qsizetype exponentStart = j;
        while (isAsciiDigit(at(j)))
            ++j;
        // The exponent is kept only when it has digits: "4e" and "1e+" both end right after the
        // mantissa, so the letter is left out of the number.
        if (j > exponentStart)
            end = j;
    }
    return {start, end};
}

// The characters of a span found by findNumber are all ASCII. from_chars reads them whatever the process's
// C locale says a decimal point is.
template<typename Char>
double numberOf(const Char *text, NumberSpan span)
{
    if (span.end == span.start)
        return 0.0;
    // Up to 64 characters stay on the stack; a longer span makes the array allocate.
    QVarLengthArray<char, 64> number;
    qsizetype i = span.start;
    if (text[i] == '+')
        ++i; // from_chars takes no plus sign
    for (; i < span.end; ++i) {
        // Narrowing to char loses nothing because findNumber only puts ASCII characters in a span.
        const char c = char(text[i]);
        number.append(c == 'd' || c == 'D' ? 'e' : c);
    }
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // A value too large for a double, such as "1e400", makes from_chars report out of range, so it
    // reads as 0 and never as an infinity.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// ---- Dates

const char *const MonthAbbreviations[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};

// Reads the parts of a date or time from left to right; every read fails softly with -1.
class Reader
{
public:
    explicit Reader(QStringView text) : m_text(text) {}

    // True only when every character has been used, which readDateAndTime and readTime need to
    // reject trailing text.
    bool atEnd() const { return m_pos == m_text.size(); }

    // min to max ASCII digits as a number; -1 when fewer than min come. lastCount() says how many were read.
    int digits(int min, int max)
    {
        int value = 0;
        m_lastCount = 0;
        while (m_lastCount < max && m_pos < m_text.size() && isAsciiDigit(m_text[m_pos].unicode())) {
            value = value * 10 + (m_text[m_pos].unicode() - u'0');
            ++m_pos;
            ++m_lastCount;
        }
        // On -1 the position still stays past the digits that were read; every caller gives up at
        // once on -1, so that position is never used again.
        return m_lastCount >= min ? value : -1;
    }
    int lastCount() const { return m_lastCount; }
    // Two or four digits; two-digit years by yearOfTwoDigits.
    int year()
    {
        const int value = digits(2, 4);
        // Three digits are refused. A fifth digit is left unread, so "01-04-20251" reads 2025 here
        // and the caller then fails because the text has not ended.
        if (value < 0 || m_lastCount == 3)
            return -1;
        return m_lastCount == 2 ? yearOfTwoDigits(value) : value;
    }
    int monthAbbreviation()
    {
        // It needs three characters and compares them without regard to case, so "APR" and "apr"
        // both give 4. In "April" the "il" stays unread and the following separator check fails.
        if (m_pos + 3 > m_text.size())
            return -1;
        const QStringView name = m_text.mid(m_pos, 3);
        for (int month = 0; month < 12; ++month) {
            if (name.compare(QLatin1String(MonthAbbreviations[month]), Qt::CaseInsensitive) == 0) {
                m_pos += 3;
                return month + 1;
            }
        }
        return -1;
    }
    // A Unicode letter at the cursor makes readDayFirst read a month name instead of month digits.
    bool isLetter() const { return m_pos < m_text.size() && m_text[m_pos].isLetter(); }
    bool skip(QChar c)
    {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // "-" or "/"; the same one must come again between month and year.
    QChar separator()
    {
        // The null QChar means neither separator came, and readDayFirst treats that as failure.
        if (m_pos < m_text.size() && (m_text[m_pos] == u'-' || m_text[m_pos] == u'/'))
            return m_text[m_pos++];
        return QChar();
    }
    // It reports whether anything was skipped, because a date and a time, or a time and AM/PM,
    // need at least one blank between them.
    bool skipBlanks()
    {
        const qsizetype from = m_pos;
        while (m_pos < m_text.size() && isBlank(m_text[m_pos].unicode()))
            ++m_pos;
        return m_pos > from;
    }
    bool skipWord(QLatin1String word)
    {
        // The match is a case-insensitive prefix, so "am" and "Pm" match. Anything left after the
        // word is caught by the caller's end check.
        if (m_text.mid(m_pos).startsWith(word, Qt::CaseInsensitive)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }

private:
    // A view only: the text it was built on must outlive the reader.
    QStringView m_text;
    qsizetype m_pos = 0;
    int m_lastCount = 0;
};

// Day-first forms; the reader stands after the day.
QDate readDayFirst(Reader &in, int day)
{
    // Worked trace: "5/apr/26" gives day 5, separator "/", a letter so month 4, the same "/"
    // again, then year 26 through yearOfTwoDigits. "5-04/26" fails because the second separator
    // differs from the first.
    const QChar separator = in.separator();
    if (separator.isNull())
        return {};
    const int month = in.isLetter() ? in.monthAbbreviation() : in.digits(1, 2);
    if (month < 0 || !in.skip(separator))
        return {};
    const int year = in.year();
    if (year < 0)
        return {};
    // A date such as 31-02 makes an invalid QDate, and readDateAndTime rejects it.
    return QDate(year, month, day);
}

QTime readTime(Reader &in)
{
    // The hour takes one or two digits, while minutes and seconds take exactly two, so "9:05:07"
    // reads and "9:5:07" fails.
    const int hour = in.digits(1, 2);
    if (hour < 0 || !in.skip(u':'))
        return {};
    const int minute = in.digits(2, 2);
    if (minute < 0 || !in.skip(u':'))
        return {};
    const int second = in.digits(2, 2);
    if (second < 0)
        return {};
    if (!in.skipBlanks())
        return QTime(hour, minute, second);
    const bool am = in.skipWord(QLatin1String("AM"));
    if (!am && !in.skipWord(QLatin1String("PM")))
        return {};
    if (hour < 1 || hour > 12)
        return {};
    // "12:05:00 AM" gives 12 % 12 + 0 = 0, that is 00:05; "12:05:00 PM" gives 0 + 12 = 12;
    // "1:00:00 PM" gives 13.
    return QTime(hour % 12 + (am ? 0 : 12), minute, second);
}

} // namespace

// Both overloads share findNumber and numberOf; only the character type differs.
double Val(QStringView text)
{
    const char16_t *chars = text.utf16();
    return numberOf(chars, findNumber(chars, text.size()));
}

double Val(const char *text, qsizetype length)
{
    // UTF-8 bytes of 0x80 and above are never blanks or digits, so a number always stops before
    // them.
    return numberOf(text, findNumber(text, length));
}

std::optional<double> numberFromText(QStringView text)
{
    const char16_t *chars = text.utf16();
    const NumberSpan span = findNumber(chars, text.size());
    if (span.end == span.start)
        return std::nullopt;
    // Anything but blanks after the number refuses the text: "12abc" and "4e" give no value, while
    // "  12 " gives 12.
    for (qsizetype i = span.end; i < text.size(); ++i) {
        if (!isBlank(chars[i]))
            return std::nullopt;
    }
    // A number the span holds but a double cannot, such as "1e400", still gives 0 here rather than
    // no value.
    return numberOf(chars, span);
}

QString numberText(double value)
{
    // Zero, NaN and both infinities all print "0"; -0.0 compares equal to 0.0, so "-0" is never
    // written.
    if (value == 0.0 || !std::isfinite(value))
        return QStringLiteral("0");
    // 15 significant digits with the switch to the exponent form below 1E-05 and from 1E+15.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e >= 0)
        text[e] = u'E'; // Qt writes "1e+15"; the program's form is "1E+15"
    return text;
}

QString formatNumber(double number, const QString &pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    // Decimals are the characters after the first point: "#,##0.00" gives 2 and "0" gives 0. Apart
    // from "," and ".", the digit characters themselves are not read.
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    const bool grouped = pattern.contains(u',');
    // The same locale as english() but with grouping turned off, since US English inserts ","
    // separators by default.
    static const QLocale plain = [] {
        QLocale locale(QLocale::English, QLocale::UnitedStates);
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    const QLocale &locale = grouped ? english() : plain;
    const double scale = std::pow(10.0, decimals);
    // Worked example: -0.004 with "0.00" rounds -0.4 to -0, and -0 / 100 is -0.0; the check below
    // turns it into 0.0, so the result is "0.00".
    const double rounded = std::round(number * scale) / scale;
    return locale.toString(rounded == 0.0 ? 0.0 : rounded, 'f', decimals); // no "-0"
}

QString valueText(const QVariant &value)
{
    // A null QVariant of any type counts as null here, not only an invalid one.
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QDate:
        return isoDate(value.toDate());
    case QMetaType::QDateTime:
        return isoDateTime(value.toDateTime());
    default:
        // Integers, text and every other type go through QVariant's own toString.
        return value.toString();
    }
}

double valueNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0.0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return Val(value.toString());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return Val(bytes.constData(), bytes.size());
    }
    default:
        return value.toDouble();
    }
}

std::optional<QDate> valueDate(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::QDate:
        // A stored but invalid QDate gives no date, rather than an invalid one.
        return value.toDate().isValid() ? std::optional<QDate>(value.toDate()) : std::nullopt;
    case QMetaType::QDateTime: {
        // Only the date part of a date-time is kept; its time is dropped.
        const QDate date = value.toDateTime().date();
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }
    default:
        // Every other type is read as text, so a string in any form parseDate accepts gives a
        // date.
        return parseDate(value.toString());
    }
}

int yearOfTwoDigits(int twoDigits)
{
    const int earliest = thisYear() - 50;
    // The century is the start of the hundred that earliest falls in; the double modulo keeps the
    // remainder from going negative for a negative earliest. If thisYear() gives 2050, earliest is
    // 2000 and the century is 2000, so 0 gives 2000 and 99 gives 2099.
    const int century = earliest - (earliest % 100 + 100) % 100;
    const int year = century + twoDigits;
    // Years that land before the window move up a century, so each two-digit value maps to exactly
    // one year in the 100 years from earliest.
    return year < earliest ? year + 100 : year;
}

void setShortDateFormat(const QString &format)
{
    // Every later shortDate and generalDate call reads the new pattern.
    g_shortDateFormat = format;
}

QString formatDate(const QDate &date, const QString &format)
{
    // Lists show thousands of short dates: that form is written without the locale.
    if (format == QLatin1String("dd-MMM-yy") && date.isValid() && date.year() > 0) {
        static const QLatin1String Months[] = {QLatin1String("Jan"), QLatin1String("Feb"), QLatin1String("Mar"),
                                               QLatin1String("Apr"), QLatin1String("May"), QLatin1String("Jun"),
                                               QLatin1String("Jul"), QLatin1String("Aug"), QLatin1String("Sep"),
                                               QLatin1String("Oct"), QLatin1String("Nov"), QLatin1String("Dec")};
        QString text;
        text.reserve(9);
        text += QChar(u'0' + date.day() / 10);
        text += QChar(u'0' + date.day() % 10);
        text += u'-';
        text += Months[date.month() - 1];
        text += u'-';
        text += QChar(u'0' + date.year() % 100 / 10);
        text += QChar(u'0' + date.year() % 10);
        return text;
    }
    // The registers' and the ledger's form, likewise.
    if (format == QLatin1String("dd-MM-yyyy") && date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
        const char16_t text[] = {char16_t(u'0' + date.day() / 10),
                                 char16_t(u'0' + date.day() % 10),
                                 u'-',
                                 char16_t(u'0' + date.month() / 10),
                                 char16_t(u'0' + date.month() % 10),
                                 u'-',
                                 char16_t(u'0' + date.year() / 1000),
                                 char16_t(u'0' + date.year() / 100 % 10),
                                 char16_t(u'0' + date.year() / 10 % 10),
                                 char16_t(u'0' + date.year() % 10)};
        // char16_t and QChar are both one UTF-16 unit, so the ten units read as ten characters.
        return QString(reinterpret_cast<const QChar *>(text), 10);
    }
    // Every other pattern, and dates that fail the checks above, are formatted by the English
    // locale.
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
    // 30 December 1899 stands for "no date" and midnight for "no time". With both absent the date
    // is still written, so the result is never empty. A date-time of 1899-12-30 14:05:00 gives
    // "2:05:00 PM".
    const bool hasDate = dateTime.date() != QDate(1899, 12, 30);
    const bool hasTime = dateTime.time() != QTime(0, 0);
    QStringList parts;
    if (hasDate || !hasTime)
        parts << shortDate(dateTime.date());
    if (hasTime)
        parts << english().toString(dateTime.time(), QStringLiteral("h:mm:ss AP"));
    return parts.join(u' ');
}

namespace {

struct DateAndTime
{
    QDate date;
    QTime time;
};

// Read without making a QDateTime: that looks up the time zone, which lists of thousands of dates pay per row.
std::optional<DateAndTime> readDateAndTime(QStringView text)
{
    // Four leading digits choose the year-first form, one or two the day-first form; three digits,
    // or none, leave the date invalid.
    Reader in(text.trimmed());
    const int first = in.digits(1, 4);
    QDate date;
    if (first >= 0 && in.lastCount() == 4) {
        // yyyy-MM-dd
        if (!in.skip(u'-'))
            return std::nullopt;
        const int month = in.digits(1, 2);
        if (month < 0 || !in.skip(u'-'))
            return std::nullopt;
        // The day may also have one digit, so "2025-4-1" reads. A missing day gives -1 and makes
        // the date invalid.
        date = QDate(first, month, in.digits(1, 2));
    } else if (first >= 0 && in.lastCount() <= 2) {
        date = readDayFirst(in, first);
    }
    // Calendar checks happen here: "2025-02-30" and "30-02-25" are both refused.
    if (!date.isValid())
        return std::nullopt;
    if (in.atEnd())
        return DateAndTime{date, QTime(0, 0)};
    // At least one blank must come before the time, so "2025-04-01T10:00:00" is refused.
    if (!in.skipBlanks())
        return std::nullopt;
    const QTime time = readTime(in);
    // The time must end the text, so "01-Apr-25 10:00:00 PMX" is refused.
    if (!time.isValid() || !in.atEnd())
        return std::nullopt;
    return DateAndTime{date, time};
}

} // namespace

std::optional<QDateTime> parseDateTime(QStringView text)
{
    const std::optional<DateAndTime> moment = readDateAndTime(text);
    return moment ? std::optional<QDateTime>(QDateTime(moment->date, moment->time)) : std::nullopt;
}

std::optional<QDate> parseDate(QStringView text)
{
    // The time is checked even though it is dropped, so "01-Apr-25 junk" gives no date.
    const std::optional<DateAndTime> moment = readDateAndTime(text);
    return moment ? std::optional<QDate>(moment->date) : std::nullopt;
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

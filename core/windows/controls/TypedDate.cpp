#include "core/windows/controls/TypedDate.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

namespace pagelark {

namespace {

const QString Format = QStringLiteral("dd-MM-yyyy");
constexpr int Century = 100;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isSeparator(QChar c)
{
    return c == u'-' || c == u'/' || c == u'.';
}

bool digitsOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// The parts of a typed date, day first, or nothing when the text is in none of the forms taken.
std::optional<QStringList> partsOf(QStringView text)
{
    QStringList parts;
    bool between = false;
    bool separated = false;
    for (const QChar c : text) {
        if (isDigit(c)) {
            if (parts.isEmpty() || between)
                parts.append(QString());
            between = separated = false;
            parts.back().append(c);
        } else if (isSeparator(c)) {
            // A separator with no part before it, or two between the same parts.
            if (parts.isEmpty() || separated)
                return std::nullopt;
            between = separated = true;
        } else if (c == u' ' && !parts.isEmpty()) {
            between = true;
        } else {
            return std::nullopt;
        }
    }
    if (parts.size() == 1) {
        // Digits alone, two to a part.
        const QString digits = parts.front();
        switch (digits.size()) {
        case 1:
        case 2:
            break;
        case 4:
            parts = {digits.left(2), digits.mid(2)};
            break;
        case 6:
        case 8:
            parts = {digits.left(2), digits.mid(2, 2), digits.mid(4)};
            break;
        default:
            return std::nullopt;
        }
    }
    if (parts.size() > 3)
        return std::nullopt;
    const auto shortPart = [](const QString &part) { return part.size() <= 2; };
    if (!shortPart(parts[0]) || (parts.size() > 1 && !shortPart(parts[1])))
        return std::nullopt;
    if (parts.size() == 3 && parts[2].size() != 2 && parts[2].size() != 4)
        return std::nullopt;
    return parts;
}

QString monthName(int month)
{
    static const std::array<const char *, 12> names{"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};
    return QString::fromLatin1(names[std::size_t(month - 1)]);
}

bool narrowed(const TypedDate::Box &box)
{
    return box.first != TypedDate::firstPickable() || box.last != TypedDate::lastPickable();
}

// The year a typed year names: two digits in the shown date's century, four as typed.
int yearOf(const QString &typed, const QDate &shown)
{
    const int year = typed.toInt();
    return typed.size() == 2 ? shown.year() - shown.year() % Century + year : year;
}

// A four-digit year far from the date shown is a slip of the keys, unless a window narrowed the box to
// a range that holds it.
bool farYear(const QString &typed, const TypedDate::Box &box)
{
    return typed.size() == 4 && !narrowed(box) && std::abs(typed.toInt() - box.shown.year()) > Century;
}

// The year that puts a day and month nearest the date shown, preferring one the box's range holds.
int nearestYear(int day, int month, const TypedDate::Box &box)
{
    const int shownYear = box.shown.year();
    int best = shownYear;
    qint64 bestDistance = -1;
    bool bestInRange = false;
    for (const int year : {shownYear - 1, shownYear, shownYear + 1}) {
        // A day the month lacks in that year is ranked by the month's last day, and refused later.
        const QDate date(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
        const bool inRange = date >= box.first && date <= box.last;
        const qint64 distance = std::abs(box.shown.daysTo(date));
        if (bestDistance < 0 || (inRange && !bestInRange) || (inRange == bestInRange && distance < bestDistance)) {
            best = year;
            bestDistance = distance;
            bestInRange = inRange;
        }
    }
    return best;
}

// Fills the parts left out from the text refused before, where its month (and year) can be read.
void takeFromRefused(QStringList &parts, const TypedDate::Box &box)
{
    const std::optional<QStringList> refused = partsOf(QStringView(box.refused).trimmed());
    if (!refused || refused->size() < 2)
        return;
    const int month = refused->at(1).toInt();
    if (month < 1 || month > 12)
        return;
    const bool yearRead = refused->size() == 3 && !farYear(refused->at(2), box);
    if (parts.size() == 1)
        parts.append(refused->at(1));
    if (parts.size() == 2 && yearRead)
        parts.append(refused->at(2));
}

} // namespace

TypedDate::TypedDate(QStringView typed, const Box &box)
{
    const QStringView text = typed.trimmed();
    m_blank = text.isEmpty();
    if (m_blank)
        return;
    std::optional<QStringList> parts = partsOf(text);
    m_quoted = parts && digitsOnly(text) ? parts->join(u'-') : text.toString();
    if (!parts) {
        m_refusal = QStringLiteral(
                        "Invalid Date: %1\r\nType the day, the day and month, or the whole date: 25, 25-11 or "
                        "25-11-2026, the parts apart by -, /, . or a space, or none.")
                        .arg(m_quoted);
        return;
    }
    if (parts->size() < 3 && !box.refused.isEmpty())
        takeFromRefused(*parts, box);

    const int day = parts->at(0).toInt();
    const int month = parts->size() > 1 ? parts->at(1).toInt() : box.shown.month();
    if (month < 1 || month > 12) {
        m_refusal = QStringLiteral("Invalid Date: %1\r\nType a month from 1 to 12.").arg(m_quoted);
        return;
    }
    const int year = parts->size() == 3   ? yearOf(parts->at(2), box.shown)
                     : parts->size() == 2 ? nearestYear(day, month, box)
                                          : box.shown.year();
    const int days = QDate(year, month, 1).daysInMonth();
    if (day < 1 || day > days) {
        m_refusal = QStringLiteral("Invalid Date: %1\r\nType a day from 1 to %2: %3 %4 has %2 days.")
                        .arg(m_quoted, QString::number(days), monthName(month), QString::number(year));
        return;
    }
    const QDate date(year, month, day);
    const QString read = date.toString(Format);
    const QString quotedRead = m_quoted == read ? read : QStringLiteral("%1 (%2)").arg(m_quoted, read);
    if (parts->size() == 3 && farYear(parts->at(2), box)) {
        const int from = std::max(box.shown.year() - Century, firstPickable().year());
        const int to = std::min(box.shown.year() + Century, lastPickable().year());
        m_refusal = QStringLiteral("Date Out Of Range: %1\r\nType a year from %2 to %3.")
                        .arg(quotedRead, QString::number(from), QString::number(to));
        return;
    }
    if (date < box.first || date > box.last) {
        m_refusal = QStringLiteral("Date Out Of Range: %1\r\nType a date from %2 to %3.")
                        .arg(quotedRead, box.first.toString(Format), box.last.toString(Format));
        return;
    }
    m_date = date;
}

} // namespace pagelark

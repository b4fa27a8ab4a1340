#include "platform/data/Today.h"

#include <atomic>
#include <ctime>
#include <limits>

namespace pl {

namespace {

constexpr qint64 ClockRuns = std::numeric_limits<qint64>::min();

// The fixed day as a Julian day, or ClockRuns.
std::atomic<qint64> g_fixedDay{ClockRuns};

} // namespace

QDate today()
{
    const qint64 fixed = g_fixedDay.load();
    return fixed == ClockRuns ? QDate::currentDate() : QDate::fromJulianDay(fixed);
}

int thisYear()
{
    const qint64 fixed = g_fixedDay.load();
    if (fixed != ClockRuns)
        return QDate::fromJulianDay(fixed).year();
    // The local date costs about a microsecond, a list or an export reads a date per row: the year is
    // asked again after a minute, or at once when the clock goes back.
    thread_local int year = 0;
    thread_local std::time_t askedAt = 0;
    const std::time_t now = std::time(nullptr);
    if (year == 0 || now < askedAt || now - askedAt >= 60) {
        year = QDate::currentDate().year();
        askedAt = now;
    }
    return year;
}

FixedToday::FixedToday(const QDate &day) : m_previous(g_fixedDay.exchange(day.toJulianDay())) {}

FixedToday::~FixedToday()
{
    g_fixedDay.store(m_previous);
}

} // namespace pl

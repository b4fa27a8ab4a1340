#pragma once
// Today's date as the value rules read it. Tests fix the day with FixedToday, so a rule that depends on the
// day (the century of a two-digit year) reads the same whatever day the test runs.

#include <QDate>

namespace pl {

QDate today();
// today()'s year; cheap enough to ask for every date of a long list.
int thisYear();

// While it lives, today() is the given day.
class FixedToday
{
public:
    explicit FixedToday(const QDate &day);
    ~FixedToday();
    FixedToday(const FixedToday &) = delete;
    FixedToday &operator=(const FixedToday &) = delete;

private:
    qint64 m_previous;
};

} // namespace pl

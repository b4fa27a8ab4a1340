#pragma once
// Days a returned book was kept and the fine for them.

#include <QDate>
#include <optional>

namespace pagelark {

// Whole days from the issue date to the return date, never below 0; 0 when the issue date is unknown.
qint64 daysDelayed(const QDate &issueDate, const QDate &returnDate);

// Days times the group's fine per day; no group row gives no fine.
double lateFine(qint64 days, std::optional<double> finePerDay);

} // namespace pagelark

/*
 * Works out the days a book was kept and the late fine it owes.
 */
#include "circulation/rules/Fines.h"

#include <algorithm>

namespace pagelark {

qint64 daysDelayed(const QDate &issueDate, const QDate &returnDate)
{
    if (!issueDate.isValid() || !returnDate.isValid())
        return 0;
    // daysTo is negative when the return date comes before the issue date; a return two days early
    // gives -2, which is clamped to 0.
    return std::max<qint64>(0, issueDate.daysTo(returnDate));
}

double lateFine(qint64 days, std::optional<double> finePerDay)
{
    return finePerDay ? double(days) * *finePerDay : 0.0;
}

} // namespace pagelark

#pragma once
// The state names offered when a company is created, and the GST state codes looked up by name.

#include <QString>
#include <QStringList>
#include <optional>

namespace pagelark {

// The names offered in the state box, in their order (two of them appear twice).
const QStringList &stateList();
// The first entry of the state list that begins with the text, compared without regard to case.
std::optional<QString> completeStateName(const QString &typed);
// The two-digit GST state code of a name, matched exactly; every name of the state list has one,
// and so do the code table's older spellings.
std::optional<QString> gstStateCode(const QString &stateName);

} // namespace pagelark

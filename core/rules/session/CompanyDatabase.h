#pragma once
// The open company's data file for windows that work on it.

#include "platform/data/Database.h"

namespace pagelark {

// The company database; a run-time error (91) when no company is open.
pl::Database &companyDatabase();

} // namespace pagelark

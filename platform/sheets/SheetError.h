#pragma once
// Failures of reading or writing a spreadsheet file, as the error boxes show them.

#include "platform/errors/RuntimeError.h"

namespace pl::sheets {

inline RuntimeError sheetError(const QString &description)
{
    return RuntimeError(ErrorNumber::Spreadsheet, description);
}

} // namespace pl::sheets

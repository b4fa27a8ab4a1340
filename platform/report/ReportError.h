#pragma once
// Failures of the report engine: a template that cannot be read or parsed, a missing column or function
// library, an output that cannot be written. Carries the number and text the program's error box shows.

#include "platform/data/RuntimeError.h"

namespace pl {

namespace ReportErrorNumber {
inline constexpr long FileNotFound = ErrorNumber::FileNotFound;
inline constexpr long FileAccess = 75;        // the output file cannot be written
inline constexpr long TemplateSyntax = 20515; // a template line the engine does not understand
inline constexpr long UnknownColumn = 20532;  // a field the bound rows do not have
inline constexpr long FunctionLibrary = 20599; // the barcode function library cannot be loaded or failed
inline constexpr long Printer = 20527;        // the printer refused the job
} // namespace ReportErrorNumber

class ReportError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
};

} // namespace pl

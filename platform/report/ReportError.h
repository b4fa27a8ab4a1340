#pragma once
// Failures of the report engine: a template that cannot be read or parsed, a missing column or function
// library, an output that cannot be written. Carries the number and text the program's error box shows.

#include "platform/errors/RuntimeError.h"

namespace pl {

namespace ReportErrorNumber {
inline constexpr long FileNotFound = ErrorNumber::FileNotFound;
inline constexpr long FileAccess = ErrorNumber::PathFileAccess;
inline constexpr long TemplateSyntax = ErrorNumber::TemplateSyntax;
inline constexpr long UnknownColumn = ErrorNumber::UnknownColumn;
inline constexpr long FunctionLibrary = ErrorNumber::FunctionLibrary;
inline constexpr long Printer = ErrorNumber::Printer;
} // namespace ReportErrorNumber

class ReportError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
};

} // namespace pl

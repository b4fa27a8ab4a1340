#pragma once
// Every run-time error number the program raises itself, in one place. The numbers are the ones the
// program's error boxes have always shown ("Error 3021 ..."), so users and support can match them.

namespace pl::ErrorNumber {

// Language run-time errors.
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long OutOfMemory = 7;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long DivisionByZero = 11;
inline constexpr long TypeMismatch = 13;
inline constexpr long FileNotFound = 53;
inline constexpr long DiskFull = 61;
inline constexpr long PathFileAccess = 75;
inline constexpr long PathNotFound = 76;
inline constexpr long ObjectNotSet = 91;

// Pictures and controls.
inline constexpr long ResourceNotFound = 326;
inline constexpr long InvalidPicture = 481;
inline constexpr long ImageIndexOutOfBounds = 35600;

// Data engine errors beyond the engine's own result codes.
inline constexpr long NoCurrentRecord = 3021;
inline constexpr long ItemNotFound = 3265;

// Spreadsheet files that cannot be written or read.
inline constexpr long Spreadsheet = 1004;

// Report engine.
inline constexpr long TemplateSyntax = 20515;  // a template line the engine does not understand
inline constexpr long Printer = 20527;         // the printer refused the job
inline constexpr long UnknownColumn = 20532;   // a field the bound rows do not have
inline constexpr long FunctionLibrary = 20599; // the barcode function library cannot be loaded or failed

} // namespace pl::ErrorNumber

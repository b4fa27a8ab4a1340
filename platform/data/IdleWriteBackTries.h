#pragma once
// What tests ask the idle write-back while they follow it; the program itself never asks.

#include <QString>

#include <optional>

namespace pl::idleWriteBack {

// How many tries of the file's waiting write-back have failed so far; none once no write-back waits for the
// file (done, or given up).
std::optional<int> failedTries(const QString &path);

} // namespace pl::idleWriteBack

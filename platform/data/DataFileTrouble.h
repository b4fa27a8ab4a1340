#pragma once
// A change the data file itself turned away, told in the same plain words wherever it happens (a window's save,
// update or delete, an import), instead of the engine's: another program held the file longer than the change
// waits, or the file was moved or replaced while open.

#include "platform/errors/RuntimeError.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pl {

// nothingDone says what did not happen: "nothing was saved", "no book was imported". No value when the error
// is of another kind.
std::optional<QString> dataFileTroubleText(const RuntimeError &error, const QString &nothingDone);

// What did not happen to a data file moved or replaced while open, and what to do: the error's own description
// and the message every window shows say the same.
QStringList movedFileSentences(const QString &nothingDone);

} // namespace pl

#pragma once
// The caption of an entry window's main button is the window's mode.

#include <QString>

namespace pagelark {

enum class EntryMode {
    Idle,     // "&New": nothing in the window yet
    Adding,   // "&Save": a new record
    Updating, // "&Update": a record opened by a loader
};

QString entryModeCaption(EntryMode mode);
// "&New" and "&Save" name their modes; any other caption counts as a modification.
EntryMode entryModeOf(const QString &caption);

} // namespace pagelark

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

} // namespace pagelark

/*
 * Maps each entry-window mode to its button caption; the '&' marks the accelerator letter.
 */
#include "core/rules/lists/EntryFormMode.h"

namespace pagelark {

namespace {
const QString IdleCaption = QStringLiteral("&New");
const QString AddingCaption = QStringLiteral("&Save");
const QString UpdatingCaption = QStringLiteral("&Update");
} // namespace

QString entryModeCaption(EntryMode mode)
{
    switch (mode) {
    case EntryMode::Idle:
        return IdleCaption;
    case EntryMode::Adding:
        return AddingCaption;
    case EntryMode::Updating:
        return UpdatingCaption;
    }
    // Reached only for a value outside the enum; it then shows the Update caption.
    return UpdatingCaption;
}

} // namespace pagelark

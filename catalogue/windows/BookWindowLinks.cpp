#include "catalogue/windows/BookWindowLinks.h"

#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/EntryWindow.h"
#include "platform/widgets/WindowRegistry.h"

namespace pagelark {

void LoadBookForEdit()
{
    // Touching the window loads it (placement and the Add right) before anything is filled.
    if (auto *form = pl::WindowRegistry::instance().window<EntryWindow>(windowname::BookEntry))
        form->openForUpdate(program().EditRecordID);
}

} // namespace pagelark

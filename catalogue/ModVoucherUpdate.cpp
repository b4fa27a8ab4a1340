#include "catalogue/ModVoucherUpdate.h"

#include "catalogue/BookStore.h"
#include "core/controls/EntryFormMode.h"
#include "core/shell/ProgramState.h"
#include "platform/widgets/Prompts.h"
#include "platform/widgets/WindowRegistry.h"
#include "catalogue/frmBook.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

void LoadBookForEdit()
{
    // Touching the window loads it (placement and the Add right) before anything is filled.
    auto *form = pl::WindowRegistry::instance().window<frmBook>(QStringLiteral("frmBook"));
    if (!form)
        return;
    form->Show();
    try {
        const std::optional<BookRecord> book = BookStore::ofCompany().find(program().EditRecordID);
        // A key that matches no book leaves the window as it was.
        if (!book)
            return;
        form->showRecord(*book);
        form->cmdNew->setText(entryModeCaption(EntryMode::Updating));
        form->cmdDelete->setEnabled(true);
        form->fraForm->setEnabled(true);
        form->txtAccessionNo->setFocus();
        form->GetUserPositionModify();
    } catch (const pl::RuntimeError &error) {
        pl::showMessage(form, error.messageText());
    }
}

} // namespace pagelark

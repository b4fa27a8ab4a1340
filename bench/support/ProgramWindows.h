#pragma once
// The program's windows on a benchmark's company file: the company open, a user with every right, scripted
// answers to the windows' questions. Closed before the application ends (the cipher library is gone by the
// time static objects go).

#include "app/Windows.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/ChildWindow.h"
#include "platform/data/Database.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>

namespace benchwin {

class ProgramWindows
{
public:
    explicit ProgramWindows(pl::DatabasePtr companyDb)
    {
        prompts = pltest::ScriptedPrompts::install();
        pagelark::resetProgramState();
        pl::WindowRegistry::instance().reset();
        pagelark::registerProgramWindows();
        pagelark::program().CompanyDb = std::move(companyDb);
        pagelark::program().CurrentUserPosition = QStringLiteral("SUPER USER");
    }
    ~ProgramWindows()
    {
        pl::WindowRegistry::instance().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        pagelark::resetProgramState();
    }
    ProgramWindows(const ProgramWindows &) = delete;
    ProgramWindows &operator=(const ProgramWindows &) = delete;

    // Closes the window and lets it go, so the next repetition of a case opens it anew.
    static void close(pagelark::ChildWindow *window)
    {
        window->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    pltest::ScriptedPrompts *prompts;
};

// One session per program run, on the company that makeCompany() gives the first time.
inline ProgramWindows &programWindows(const std::function<pl::DatabasePtr()> &makeCompany)
{
    static ProgramWindows *open = nullptr;
    if (!open) {
        open = new ProgramWindows(makeCompany());
        qAddPostRoutine([] {
            delete open;
            open = nullptr;
        });
    }
    return *open;
}

} // namespace benchwin

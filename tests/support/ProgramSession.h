#pragma once
// A started program for a window test: a fresh program folder, scripted prompts, the font
// substitutions, every window registered and the system data files open. Make one in init() and
// drop it in cleanup().

#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProgramFolder.h"

#include <QString>
#include <functional>

namespace pltest {

class ProgramSession
{
public:
    // registerWindows registers the program's windows (the program's own registerProgramWindows).
    explicit ProgramSession(const std::function<void()> &registerWindows);
    ~ProgramSession();

    TestProgramFolder &home() { return m_home; }
    ScriptedPrompts &prompts() { return *m_prompts; }

    // A child window under this name that only holds an entry box, for windows built elsewhere.
    static void registerStandIn(const QString &name);
    // Opens a fresh copy of the company template as the open company, in "Data/Data 1".
    void openTemplateCompany(const QString &companyName = QStringLiteral("Test Library"));
    // Deletes the windows that were unloaded, as the event loop would.
    static void flushDeletes();

private:
    TestProgramFolder m_home;
    ScriptedPrompts *m_prompts;
};

} // namespace pltest

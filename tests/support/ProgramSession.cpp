/*
 * Sets up and tears down the program's global state around one window test. The constructor
 * installs scripted prompts and repeats the program's start-up steps, then clears and refills the
 * window registry and opens the system data files. The destructor empties the registry and resets
 * the program state again.
 */
#include "tests/support/ProgramSession.h"

#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/AltChordGuard.h"
#include "core/windows/controls/BusyWaitCursor.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/FocusFrameStyle.h"
#include "core/windows/shell/MDIForm1.h"
#include "core/windows/shell/Startup.h"
#include "platform/data/Settings.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/WindowRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pltest {

namespace {

// A child window holding only a line edit in a vertical layout; registerStandIn makes a new one
// each time the registry asks for the window.
class StandInWindow : public pagelark::ChildWindow
{
public:
    StandInWindow() : entry(new QLineEdit(this)) { (new QVBoxLayout(this))->addWidget(entry); }
    QLineEdit *entry;
};

} // namespace

ProgramSession::ProgramSession(const std::function<void()> &registerWindows) : m_prompts(ScriptedPrompts::install())
{
    // As the program's main() does before any window is made.
    pl::substituteWindowsFonts();
    pagelark::useFocusFrameStyle();
    pagelark::AltChordGuard::install();
    pagelark::showWaitCursorWhileBusy();
    pagelark::resetProgramState();
    pl::WindowRegistry::instance().reset();
    // Windows unloaded by the registry reset are deleted before new ones are registered, so none
    // left from an earlier test is still around.
    flushDeletes();
    registerWindows();
    pagelark::openSystemDataFiles(pagelark::program());
}

ProgramSession::~ProgramSession()
{
    pl::WindowRegistry::instance().reset();
    flushDeletes();
    pagelark::resetProgramState();
}

void ProgramSession::registerStandIn(const QString &name)
{
    pl::WindowRegistry::instance().registerWindow(
        name, [] { return new StandInWindow; }, [] { pagelark::mainWindow(); });
}

void ProgramSession::openTemplateCompany(const QString &companyName)
{
    const QString folder = m_home.file(QStringLiteral("Data/Data 1"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Quillon12.mdb");
    // The old copy is removed first because QFile::copy does not overwrite a file that already
    // exists.
    QFile::remove(file);
    QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), file);
    auto &state = pagelark::program();
    state.CompanyFolder = folder;
    state.CurrentCompanyName = companyName;
    state.CompanyDb = pl::Database::open(file, pl::Settings::dataPassword());
}

void ProgramSession::flushDeletes()
{
    // Only deferred-delete events are sent, for every object; other posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace pltest

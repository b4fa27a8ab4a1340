#include "core/shell/Startup.h"

#include "core/shell/frmSplash.h"
#include "platform/data/ProgramFolder.h"
#include "platform/widgets/Prompts.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/WindowRegistry.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QWindow>
#include <QWidget>

#include <future>
#include <system_error>

namespace pagelark {

const std::vector<DataFileSpec> &systemDataFiles()
{
    static const std::vector<DataFileSpec> files = {
        {QStringLiteral("\\Companies12.mdb"), true, &ProgramState::RegistryDb},
        {QStringLiteral("\\Package.mdb"), true, &ProgramState::PackageDb},
        {QStringLiteral("\\BarDb\\dbCake.mdb"), true, &ProgramState::LabelDb},
        {QStringLiteral("\\SMS.mdb"), false, &ProgramState::SmsDb},
        {QStringLiteral("\\wa\\WaDB.mdb"), false, &ProgramState::MessageDb},
    };
    return files;
}

namespace {

// The splash's data file while a thread of its own opens it, from before the application object is made.
std::future<pl::DatabasePtr> &splashFileOpening()
{
    static std::future<pl::DatabasePtr> opening;
    return opening;
}

bool isSplashDataFile(const DataFileSpec &file)
{
    return file.slot == &ProgramState::PackageDb;
}

void releaseSystemDataFiles(ProgramState &state)
{
    for (const DataFileSpec &file : systemDataFiles())
        (state.*file.slot).reset();
}

// Opens the files of the list that are not open yet, for which only() holds.
template<typename Which>
void openDataFiles(ProgramState &state, Which only)
{
    const QString password = pl::Settings::dataPassword();
    try {
        for (const DataFileSpec &file : systemDataFiles()) {
            if (state.*file.slot || !only(file))
                continue;
            const QString path = pl::programPath(file.relativeName);
            if (!file.mandatory && !QFileInfo::exists(path))
                continue;
            state.*file.slot = pl::Database::open(path, password);
        }
    } catch (const pl::DbError &) {
        releaseSystemDataFiles(state);
        throw;
    }
}

} // namespace

void openSystemDataFiles(ProgramState &state)
{
    openDataFiles(state, [](const DataFileSpec &) { return true; });
}

void startOpeningSplashDataFile()
{
    for (const DataFileSpec &file : systemDataFiles()) {
        if (!isSplashDataFile(file))
            continue;
        try {
            splashFileOpening() = std::async(std::launch::async, [path = pl::programPath(file.relativeName),
                                                                  password = pl::Settings::dataPassword()] {
                return pl::Database::open(path, password);
            });
        } catch (const pl::DbError &) {
            // No password to open it with: Main() meets the same failure and shows it.
        } catch (const std::system_error &) {
            // No thread to be had: Main() opens the file itself.
        }
    }
}

void openSplashDataFile(ProgramState &state)
{
    if (std::future<pl::DatabasePtr> &opening = splashFileOpening(); opening.valid()) {
        // Taken over as it is, failure included (get() throws it), as if it had been opened here.
        pl::DatabasePtr opened = opening.get();
        if (!state.PackageDb)
            state.PackageDb = std::move(opened);
    }
    openDataFiles(state, isSplashDataFile);
}

void SetShortDateFormat()
{
    pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
}

QString startupFailureText(const pl::DbError &error)
{
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(error.number()).arg(error.description());
}

bool Main()
{
    ProgramState &state = program();
    try {
        openSplashDataFile(state);
    } catch (const pl::DbError &error) {
        pl::showMessage(nullptr, startupFailureText(error), pl::MessageIcon::Critical);
        return false;
    }
    SetShortDateFormat();
    // The splash shows first; each other file costs a key derivation, paid while the splash is on screen.
    QWidget *splash = pl::WindowRegistry::instance().window<frmSplash>();
    if (splash) {
        splash->show();
        // A window system maps the window in its own time: wait for that (briefly), so the picture is
        // on screen before the files open.
        QElapsedTimer waited;
        waited.start();
        while (splash->windowHandle() && !splash->windowHandle()->isExposed() && waited.elapsed() < 250)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        splash->repaint();
    }
    try {
        openSystemDataFiles(state);
    } catch (const pl::DbError &error) {
        pl::WindowRegistry::instance().unload<frmSplash>();
        pl::showMessage(nullptr, startupFailureText(error), pl::MessageIcon::Critical);
        return false;
    }
    return true;
}

} // namespace pagelark

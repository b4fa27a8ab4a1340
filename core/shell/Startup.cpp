#include "core/shell/Startup.h"

#include "core/shell/frmSplash.h"
#include "platform/data/ProgramFolder.h"
#include "platform/widgets/Prompts.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/WindowRegistry.h"

#include <QFileInfo>
#include <QWidget>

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

void openSystemDataFiles(ProgramState &state)
{
    const QString password = pl::Settings::dataPassword();
    try {
        for (const DataFileSpec &file : systemDataFiles()) {
            const QString path = pl::programPath(file.relativeName);
            if (!file.mandatory && !QFileInfo::exists(path))
                continue;
            state.*file.slot = pl::Database::open(path, password);
        }
    } catch (const pl::DbError &) {
        for (const DataFileSpec &file : systemDataFiles())
            (state.*file.slot).reset();
        throw;
    }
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
    try {
        openSystemDataFiles(program());
    } catch (const pl::DbError &error) {
        pl::showMessage(nullptr, startupFailureText(error), pl::MessageIcon::Critical);
        return false;
    }
    // From here on nothing stops the start.
    SetShortDateFormat();
    if (QWidget *splash = pl::WindowRegistry::instance().window<frmSplash>())
        splash->show();
    return true;
}

} // namespace pagelark

#include "core/rules/company/CompanyOpener.h"

#include "core/rules/company/CompanyFolders.h"
#include "core/rules/company/OdbcDataSource.h"
#include "core/rules/session/ProgramState.h"
#include "platform/data/DataLog.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"

#include <QFile>
#include <QRegularExpression>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initSchemaResources()
{
    Q_INIT_RESOURCE(schema_upgrades);
}

namespace pagelark {

namespace {

QString schemaScript(const QString &name)
{
    initSchemaResources();
    QFile file(QStringLiteral(":/schema/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void upgrade(const pl::DatabasePtr &db, const QString &scriptName)
{
    if (db)
        runEachStatement(*db, schemaStatements(schemaScript(scriptName)));
}

} // namespace

QStringList schemaStatements(const QString &script)
{
    static const QRegularExpression comment(QStringLiteral("--[^\n]*"));
    QString text = script;
    text.remove(comment);
    QStringList statements;
    QString pending;
    for (const QString &part : text.split(QLatin1Char(';'))) {
        pending += part;
        // A trigger's body holds semicolons of its own: it ends at the one after its END.
        if (!pl::isCompleteStatement(pending + QLatin1Char(';'))) {
            pending += QLatin1Char(';');
            continue;
        }
        const QString statement = pending.trimmed();
        if (!statement.isEmpty())
            statements.append(statement);
        pending.clear();
    }
    if (!pending.trimmed().isEmpty())
        statements.append(pending.trimmed());
    return statements;
}

int runEachStatement(pl::Database &db, const QStringList &statements)
{
    int succeeded = 0;
    for (const QString &statement : statements) {
        try {
            // A statement that does not fit the file can only fail: the column it adds is already there, or
            // the file, older or written by another program, lacks the table or column it works on. That is
            // what an upgrade expects, not a failure to log.
            const QString mismatch = db.schemaMismatch(statement);
            if (!mismatch.isEmpty()) {
                qCDebug(pl::dataLog).noquote().nospace()
                    << "upgrade passed over: " << mismatch << " | SQL: " << statement;
                continue;
            }
            db.execute(statement);
            ++succeeded;
        } catch (const pl::DbError &) {
            // Logged by the data layer; the other statements still run.
        }
    }
    return succeeded;
}

void RegisterCompanyDsn(const QString &folder)
{
    const QString dataFile = companyDataFile(folder).trimmed();
    OdbcDataSource::writeUserDataSource(CompanyDataSourceName, CompanyDataSourceDriver,
                                        {{QStringLiteral("UID"), QStringLiteral("Admin")},
                                         {QStringLiteral("DBQ"), dataFile},
                                         {QStringLiteral("OemToAnsi"), QStringLiteral("No")},
                                         {QStringLiteral("Database"), dataFile}});
}

void UpgradeDatabaseSchema()
{
    upgrade(program().CompanyDb, QStringLiteral("upgrade-company.sql"));
    upgrade(program().PackageDb, QStringLiteral("upgrade-package.sql"));
}

void openCompany(const QString &folder, const QString &companyName)
{
    ProgramState &state = program();
    state.CompanyFolder = folder;
    try {
        state.CompanyDb = pl::Database::open(companyDataFile(folder), pl::Settings::dataPassword());
    } catch (const pl::DbError &error) {
        // Say which company another program holds, so the user knows what to wait for or close.
        constexpr long EngineBusy = 5;
        constexpr long EngineLocked = 6;
        if (error.number() != EngineBusy && error.number() != EngineLocked)
            throw;
        const QString which = companyName.isEmpty() ? folder : QStringLiteral("%1 (%2)").arg(companyName, folder);
        throw pl::DbError(error.number(), QStringLiteral("%1: company %2").arg(error.description(), which));
    }
    // Registered only once the data file has opened: a file that cannot be opened is never registered.
    RegisterCompanyDsn(folder);
    UpgradeDatabaseSchema();
}

} // namespace pagelark

#include "administration/rules/CompanyCreation.h"

#include "core/rules/company/CompanyFolders.h"
#include "core/rules/session/ProgramState.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/data/ProgramFolder.h"
#include "platform/data/SafeFiles.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/errors/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QUuid>

namespace pagelark {

namespace {

const QString FirstUserId = QStringLiteral("2");
const QString SuperUser = QStringLiteral("SUPER USER");

QString companyFolderName(long long number)
{
    return QStringLiteral("Data %1").arg(number);
}

bool folderExists(const QString &parent, long long number)
{
    return !parent.isEmpty() && QFileInfo(QDir(parent).filePath(companyFolderName(number))).exists();
}

QString yearDate(const QDate &date)
{
    return pl::formatDate(date, QStringLiteral("dd-MMM-yy"));
}

// Empties the template's company rows and writes the new company's own, all in one go.
// The company's details as both the registry and the company file keep them.
pl::ColumnValues detailColumns(const NewCompany &company)
{
    return {
        {QStringLiteral("CompanyName"), company.name}, {QStringLiteral("DealsIn"), company.dealsIn},
        {QStringLiteral("Address"), company.address},  {QStringLiteral("Address2"), company.address2},
        {QStringLiteral("city"), company.city},        {QStringLiteral("phone"), company.phone},
        {QStringLiteral("mobile"), company.mobile},    {QStringLiteral("email"), company.email},
        {QStringLiteral("Website"), company.website},  {QStringLiteral("TINNo"), company.vatNo},
        {QStringLiteral("CSTNo"), company.cstNo},      {QStringLiteral("ITPan"), company.panNo},
    };
}

void writeCompanyFile(pl::Database &db, const NewCompany &company)
{
    pl::Transaction change(db);
    db.execute(QStringLiteral("DELETE FROM FinancialYear"));
    db.execute(QStringLiteral("DELETE FROM Company"));
    db.insert(QStringLiteral("FinancialYear"), {{QStringLiteral("StartDate"), yearDate(company.yearStart)},
                                                {QStringLiteral("EndDate"), yearDate(company.yearEnd)}});
    pl::ColumnValues companyRow = detailColumns(company);
    companyRow.insert(companyRow.end(), {
                                            {QStringLiteral("DLNo1"), company.dlNo1},
                                            {QStringLiteral("DLNo2"), company.dlNo2},
                                            {QStringLiteral("SubName"), company.stateCode},
                                            {QStringLiteral("EnableSED"), company.state},
                                            {QStringLiteral("DutyType"), company.gstNo},
                                        });
    db.insert(QStringLiteral("Company"), companyRow);
    db.insert(QStringLiteral("Users"), {
                                           {QStringLiteral("UserID"), FirstUserId},
                                           {QStringLiteral("UserName"), company.userName},
                                           {QStringLiteral("UserFullName"), company.userName},
                                           {QStringLiteral("UserPosition"), SuperUser},
                                           {QStringLiteral("Password"), pl::PasswordHash::hash(company.password)},
                                       });
    db.execute(QStringLiteral("UPDATE Account SET State = ?, OT23 = ? WHERE AccountID IN (1)"),
               {company.state, company.stateCode});
    change.commit();
}

void addRegistryRow(pl::Database &registry, long long number, const QString &folder, const NewCompany &company)
{
    pl::ColumnValues registryRow{{QStringLiteral("CompanyID"), number}};
    const pl::ColumnValues details = detailColumns(company);
    registryRow.insert(registryRow.end(), details.begin(), details.end());
    registryRow.insert(registryRow.end(), {
                                              {QStringLiteral("path"), folder},
                                              {QStringLiteral("StartDate"), company.yearStart},
                                              {QStringLiteral("EndDate"), company.yearEnd},
                                          });
    registry.insert(QStringLiteral("Company"), registryRow);
}

// The template is copied byte for byte and never opened: a connection would write a log and its index
// beside it, and leave them there read-only where the program's files are read-only. A log that a writer
// killed before writing it back left beside the template is copied too: opening the copy reads its rows in.
bool copyTemplate(const QString &templateFile, const QString &copy)
{
    if (!QFile::copy(templateFile, copy) || !pl::makePrivate(copy))
        return false;
    const QString log = templateFile + QStringLiteral("-wal");
    if (QFileInfo(log).size() == 0)
        return true;
    const QString copiedLog = copy + QStringLiteral("-wal");
    return QFile::copy(log, copiedLog) && pl::makePrivate(copiedLog);
}

} // namespace

std::optional<CreationRefusal> checkNewCompany(const NewCompany &company)
{
    if (company.name.isEmpty())
        return CreationRefusal{QStringLiteral("Pls Enter CompanyName First"), CompanyField::Name};
    if (company.name.size() > MaxCompanyNameLength)
        return CreationRefusal{QStringLiteral("The company name can have at most %1 characters")
                                   .arg(MaxCompanyNameLength),
                               CompanyField::Name};
    if (company.state.isEmpty())
        return CreationRefusal{QStringLiteral("Pls Enter State Name"), CompanyField::State};
    if (company.stateCode.isEmpty())
        return CreationRefusal{QStringLiteral("Pls Enter Proper State Name"), CompanyField::StateCode};
    if (company.mobile.isEmpty())
        return CreationRefusal{QStringLiteral("Pls Enter Mobile No."), CompanyField::Mobile};
    if (company.mobile.size() != 10)
        return CreationRefusal{QStringLiteral("Pls Enter 10 Digit Mobile No."), CompanyField::Mobile};
    // The first user must not sign in without a password.
    if (company.password.isEmpty())
        return CreationRefusal{QStringLiteral("Pls Enter Password for the first user"), CompanyField::Password};
    return std::nullopt;
}

YearRange defaultFinancialYear(const QDate &today)
{
    const int firstYear = today.month() >= 4 ? today.year() : today.year() - 1;
    return {QDate(firstYear, 4, 1), QDate(firstYear + 1, 3, 31)};
}

QDate financialYearEnd(const QDate &start)
{
    QDate yearLater = start.addYears(1);
    // 29 February has no same date a year later: the year then ends on the last day of February.
    if (yearLater.day() != start.day())
        yearLater = yearLater.addDays(1);
    return yearLater.addDays(-1);
}

QString properCaseName(const QString &name)
{
    if (name == name.toUpper())
        return name;
    QString result = name;
    bool wordStart = true;
    for (QChar &c : result) {
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = c.isSpace();
    }
    return result;
}

QString panFromGst(const QString &gstNo)
{
    return gstNo.mid(2, 10);
}

bool mobileAccepts(const QString &text, QChar typed)
{
    if (typed == QChar(8))
        return true;
    const QString candidate = (text + typed).trimmed();
    bool isNumber = false;
    QLocale().toDouble(candidate, &isNumber);
    return isNumber;
}

CompanyCreation::CompanyCreation(ProgramState &state) : m_state(state) {}

long long CompanyCreation::nextCompanyNumber() const
{
    const QVariant largest = pl::required(m_state.RegistryDb)
                                 .scalar(QStringLiteral("SELECT Max(CompanyID) FROM Company"));
    return (largest.isNull() ? 0 : largest.toLongLong()) + 1;
}

long long CompanyCreation::chooseCompanyNumber(const QString &rootText) const
{
    long long number = nextCompanyNumber();
    const QString programData = pl::programPath(QStringLiteral("\\Data"));
    if (!QFileInfo(programData).isDir())
        throw pl::RuntimeError(pl::ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    const QString root = companyRootFolder(rootText);
    while (folderExists(programData, number) || folderExists(root, number))
        ++number;
    return number;
}

CreatedCompany CompanyCreation::create(const NewCompany &company, const QString &rootText) const
{
    const long long number = chooseCompanyNumber(rootText);
    const QString root = companyRootFolder(rootText);
    if (root.isEmpty() || !QFileInfo(root).isDir())
        throw pl::RuntimeError(pl::ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    removeUnfinishedCompanies(root);
    const QString folder = QDir::cleanPath(QDir(root).absoluteFilePath(companyFolderName(number)));
    const QString templateFile = pl::programPath(QStringLiteral("\\DB\\Quillon12_Backup.mdb"));
    if (!QFileInfo(templateFile).isFile())
        throw pl::RuntimeError(pl::ErrorNumber::FileNotFound, QStringLiteral("File not found"));

    // Built whole under a name the company list skips, then renamed into place: a kill leaves
    // either no company or a whole one.
    // The lock beside it tells another instance's clean-up that this one is still being built.
    const QString buildingPath = QDir(root).filePath(UnfinishedCompanyPrefix
                                                     + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QLockFile buildingLock(buildingPath + QStringLiteral(".lock"));
    if (!buildingLock.tryLock(0) || !QDir().mkdir(buildingPath))
        throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    struct Building
    {
        QString path;
        bool autoRemove = true;
        ~Building()
        {
            if (autoRemove)
                QDir(path).removeRecursively();
        }
        void setAutoRemove(bool remove) { autoRemove = remove; }
    } building{buildingPath};
    const QString buildingFile = companyDataFile(building.path);
    if (!copyTemplate(templateFile, buildingFile))
        throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    {
        const pl::DatabasePtr db = pl::Database::open(buildingFile, pl::Settings::dataPassword());
        writeCompanyFile(*db, company);
        // The file renamed into place must hold the new company, and the rows of the template's log, without
        // its log.
        db->checkpoint();
    }
    if (!pl::syncToDisk(buildingFile) || !pl::syncToDisk(building.path))
        throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    // rename() would replace an empty folder of the same name; a folder that appeared meanwhile stays.
    if (QFileInfo::exists(folder) || !pl::renameOver(building.path, folder))
        throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    building.setAutoRemove(false);

    try {
        pl::Transaction registryChange(*m_state.RegistryDb);
        addRegistryRow(*m_state.RegistryDb, number, folder, company);
        registryChange.commit();
        return CreatedCompany{number, folder,
                              pl::Database::open(companyDataFile(folder), pl::Settings::dataPassword())};
    } catch (...) {
        QDir(folder).removeRecursively();
        throw;
    }
}

namespace {

// Takes the lock of a leftover. A lock file without its owner's details was cut short by a kill
// while being made (a live creation writes them at once), so it is taken too.
bool claimLeftover(QLockFile &lock)
{
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return true;
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock.getLockInfo(&pid, &host, &application))
        return false;
    return lock.removeStaleLockFile() && lock.tryLock(0);
}

} // namespace

void removeUnfinishedCompanies(const QString &root)
{
    const QDir dir(root);
    const QStringList names = dir.entryList({UnfinishedCompanyPrefix + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QString &name : names) {
        // A lock still held belongs to a creation running in another instance.
        QLockFile lock(dir.filePath(name + QStringLiteral(".lock")));
        if (claimLeftover(lock))
            QDir(dir.filePath(name)).removeRecursively();
    }
    // Locks whose folder is gone (a kill between the two steps) are removed once free, and so are the
    // helper locks a kill during the clean-up of a stale lock leaves behind.
    const QStringList locks = dir.entryList({UnfinishedCompanyPrefix + QStringLiteral("*.lock"),
                                             UnfinishedCompanyPrefix + QStringLiteral("*.rmlock")},
                                            QDir::Files | QDir::Hidden);
    for (const QString &name : locks) {
        if (name.endsWith(QLatin1String(".lock")) && QFileInfo(dir.filePath(name.chopped(5))).isDir())
            continue;
        QLockFile lock(dir.filePath(name));
        claimLeftover(lock);
    }
}

} // namespace pagelark

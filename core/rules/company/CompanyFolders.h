#pragma once
// Company folders on disk: where the root is, which folders lie below it, and the company rows of
// the data file a folder holds. The company list and company creation share these rules.

#include "platform/data/Database.h"
#include "platform/errors/RuntimeError.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pagelark {

// The one data file of a company folder; only this exact name counts.
inline const QString CompanyDataFileName = QStringLiteral("Quillon12.mdb");

// The folder a root text stands for: exactly "Data" is the program folder's Data folder,
// any other text is a path as it stands.
QString companyRootFolder(const QString &rootText);
QString companyDataFile(const QString &folder);

// A company being made is built in a folder of this prefix inside the root and renamed into place
// when whole; such a folder left by an interrupted creation is never listed and is removed later.
inline const QString UnfinishedCompanyPrefix = QStringLiteral(".pagelark-new-");
bool isUnfinishedCompanyFolder(const QString &folderName);
// Defaultpath of the registry's Path table, the last row winning; "" when there is none.
QString defaultCompanyRoot(pl::Database &registry);

struct FolderWalk
{
    // The root first, then each level of sub-folders below the one above.
    QStringList folders;
    // Folders below the root that could not be listed; they are skipped.
    QList<pl::RuntimeError> errors;
};

// Every folder from the root down, breadth first, each once (symbolic links are not followed).
// Throws pl::RuntimeError when the root itself does not exist or cannot be listed.
FolderWalk walkCompanyFolders(const QString &root);

struct CompanyListRow
{
    QString name;
    QString dataFile;
    QString folder;
    QString city;
};

struct FolderReading
{
    QString folder;
    // The opened data file; empty when the folder holds none or it could not be read.
    pl::DatabasePtr database;
    // Rows whose name begins with the filter, in name order.
    QList<CompanyListRow> rows;
    std::optional<pl::RuntimeError> error;
};

// Reads the Company rows of the folder's data file whose names start with nameFilter (as text, without
// regard to case). A folder without the data file gives nothing;
// a file that cannot be opened or read gives its error. Safe to run on a worker thread.
FolderReading readCompanyFolder(const QString &folder, const QString &nameFilter, const QString &password);

// The date of the newest voucher in the folder's company file; nothing when there is none or the
// file cannot be read.
std::optional<QDate> lastEntryDate(const QString &folder, const QString &password);

} // namespace pagelark

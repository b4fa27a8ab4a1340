/*
 * Finds companies on disk. The root text resolves to a folder, and the walk lists that folder and
 * every level of sub-folders below it, breadth first. It leaves out symbolic links and folders
 * left by an unfinished creation. Each folder's data file is then opened, and its Company rows are
 * read by name prefix. The default root comes from the registry's Path table.
 */
#include "core/rules/company/CompanyFolders.h"

#include "platform/data/ProgramFolder.h"
#include "platform/data/TextPrefix.h"
#include "platform/data/ValueText.h"

#include <QDir>
#include <QFileInfo>

namespace pagelark {

namespace {

// The sub-folders of one folder, in name order; throws when the folder cannot be listed.
QStringList subFolders(const QString &folder)
{
    // A missing folder throws PathNotFound. A folder that cannot be read or entered throws an
    // access error, so it is not taken as one without sub-folders.
    const QFileInfo info(folder);
    if (!info.isDir())
        throw pl::RuntimeError(pl::ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    if (!info.isReadable() || !info.isExecutable())
        throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    const QDir dir(folder);
    QStringList paths;
    // Symbolic links are left out so that a link pointing back up the tree cannot send the walk
    // round for ever.
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                            QDir::Name | QDir::IgnoreCase);
    paths.reserve(names.size());
    // Folders named with the unfinished prefix are dropped, so nothing below them is walked
    // either.
    for (const QString &name : names) {
        if (!isUnfinishedCompanyFolder(name))
            paths.append(dir.filePath(name));
    }
    return paths;
}

} // namespace

QString companyRootFolder(const QString &rootText)
{
    // The match is exact and case-sensitive: "data" is taken as a path.
    if (rootText == QLatin1String("Data"))
        return pl::programPath(QStringLiteral("\\Data"));
    return rootText;
}

QString companyDataFile(const QString &folder)
{
    return QDir(folder).filePath(CompanyDataFileName);
}

bool isUnfinishedCompanyFolder(const QString &folderName)
{
    return folderName.startsWith(UnfinishedCompanyPrefix);
}

QString defaultCompanyRoot(pl::Database &registry)
{
    QString root;
    pl::Recordset rows = registry.query(QStringLiteral("SELECT Defaultpath FROM Path"));
    // Every row is read. A later non-null value replaces an earlier one, and null rows change
    // nothing.
    while (rows.next()) {
        if (!rows.isNull(QStringLiteral("Defaultpath")))
            root = rows.text(QStringLiteral("Defaultpath"));
    }
    return root;
}

FolderWalk walkCompanyFolders(const QString &root)
{
    FolderWalk walk;
    // The root is made absolute and cleaned so that it and the paths built from it share one form.
    const QString start = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    QStringList level = {start};
    walk.folders.append(start);
    // Throws for the root itself: nothing is listed then.
    QStringList below = subFolders(start);
    // Each pass appends one whole level and gathers the next one. A sub-folder that cannot be
    // listed is recorded in errors, and only its own branch is lost. The loop ends when a level
    // has no sub-folders.
    while (!below.isEmpty()) {
        walk.folders.append(below);
        level = below;
        below.clear();
        for (const QString &folder : std::as_const(level)) {
            try {
                below.append(subFolders(folder));
            } catch (const pl::RuntimeError &error) {
                walk.errors.append(error);
            }
        }
    }
    return walk;
}

FolderReading readCompanyFolder(const QString &folder, const QString &nameFilter, const QString &password)
{
    FolderReading reading;
    reading.folder = folder;
    const QString file = companyDataFile(folder);
    // With no data file the reading has no rows, no database and no error.
    if (!QFileInfo(file).isFile())
        return reading;
    try {
        pl::DatabasePtr db = pl::Database::open(file, password);
        // The filter becomes a lower and an upper bound, passed as the two parameters of the
        // prefix condition.
        const pl::PrefixRange range = pl::prefixRange(nameFilter);
        pl::Recordset rows = db->query(
            QStringLiteral("SELECT CompanyName, city FROM Company WHERE %1 ORDER BY CompanyName")
                .arg(pl::prefixCondition(QStringLiteral("CompanyName"))),
            {range.lower, range.upper});
        while (rows.next()) {
            reading.rows.append({rows.text(QStringLiteral("CompanyName")), file, folder,
                                 rows.text(QStringLiteral("city"))});
        }
        // The database is handed over only after every row has been read. On an error the rows
        // gathered so far are cleared, so an error never comes with a partial list.
        reading.database = std::move(db);
    } catch (const pl::RuntimeError &error) {
        reading.rows.clear();
        reading.error = error;
    }
    return reading;
}

std::optional<QDate> lastEntryDate(const QString &folder, const QString &password)
{
    try {
        const pl::DatabasePtr db = pl::Database::open(companyDataFile(folder), password);
        // The newest voucher is the one with the highest VoucherID, whatever its date.
        const QVariant date = db->scalar(QStringLiteral("SELECT Date FROM Voucher ORDER BY VoucherID DESC LIMIT 1"));
        // No voucher row, or a null date, gives nothing; otherwise pl::parseDate decides the
        // result.
        if (!date.isValid() || date.isNull())
            return std::nullopt;
        return pl::parseDate(date.toString());
    } catch (const pl::RuntimeError &) {
        return std::nullopt;
    }
}

} // namespace pagelark

#include "administration/rules/CompanyBackup.h"

#include "administration/rules/ArchiveLibrary.h"

#include "platform/data/SafeFiles.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/errors/RuntimeError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace pagelark {

namespace {

[[noreturn]] void fail(long number, const QString &description)
{
    throw pl::RuntimeError(number, description);
}

// A file that could not be written: said plainly when the disk has no room left.
[[noreturn]] void failWriting(const QString &folder, const QString &description)
{
    throw pl::writeFailure(folder, pl::RuntimeError(pl::ErrorNumber::PathFileAccess, description));
}

void ensureFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(path));
}

// A copy taken through the open connection, so it is consistent even while the program writes.
void exportCopy(pl::Database &company, const QString &target)
{
    QFile::remove(target);
    // The company file is open without the right to create files, so the empty copy is made first.
    pl::Database::create(target, pl::Settings::dataPassword());
    pl::makePrivate(target);
    company.execute(QStringLiteral("ATTACH DATABASE ? AS backupcopy KEY ?"), {target, pl::Settings::dataPassword()});
    try {
        company.execute(QStringLiteral("SELECT sqlcipher_export('backupcopy')"));
    } catch (...) {
        company.execute(QStringLiteral("DETACH DATABASE backupcopy"));
        QFile::remove(target);
        throw;
    }
    company.execute(QStringLiteral("DETACH DATABASE backupcopy"));
    // The archive takes the file alone: nothing may stay behind in its write-ahead log.
    pl::checkpointFile(target, pl::Settings::dataPassword());
}

using ArchivePtr = std::unique_ptr<struct archive, int (*)(struct archive *)>;

void writeZip(const QString &source, const QString &entryName, const QString &archivePath)
{
    const ArchiveApi &zip = archiveLibrary();
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        fail(pl::ErrorNumber::FileNotFound, QStringLiteral("File not found: %1").arg(source));
    const QString partial = archivePath + QStringLiteral(".part");
    // Opened here rather than by the archive library so that it is private from the start and can be
    // flushed to disk before it takes the archive's name.
    const int fd = ::open(QFile::encodeName(partial).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(partial));
    const std::unique_ptr<int, void (*)(int *)> closer(new int(fd), [](int *handle) {
        ::close(*handle);
        delete handle;
    });
    ArchivePtr writer(zip.write_new(), zip.write_free);
    zip.write_set_format_zip(writer.get());
    if (zip.write_open_fd(writer.get(), fd) != ARCHIVE_OK)
        fail(pl::ErrorNumber::PathFileAccess, QString::fromUtf8(zip.error_string(writer.get())));
    std::unique_ptr<archive_entry, void (*)(archive_entry *)> entry(zip.entry_new(), zip.entry_free);
    zip.entry_set_pathname_utf8(entry.get(), entryName.toUtf8().constData());
    zip.entry_set_size(entry.get(), input.size());
    zip.entry_set_filetype(entry.get(), AE_IFREG);
    zip.entry_set_perm(entry.get(), 0600);
    zip.entry_set_mtime(entry.get(), QFileInfo(source).lastModified().toSecsSinceEpoch(), 0);
    bool ok = zip.write_header(writer.get(), entry.get()) == ARCHIVE_OK;
    while (ok && !input.atEnd()) {
        const QByteArray block = input.read(1 << 16);
        ok = zip.write_data(writer.get(), block.constData(), size_t(block.size())) == block.size();
    }
    ok = ok && zip.write_close(writer.get()) == ARCHIVE_OK && ::fsync(fd) == 0;
    if (!ok) {
        const QString message = QString::fromUtf8(zip.error_string(writer.get()));
        QFile::remove(partial);
        failWriting(QFileInfo(archivePath).absolutePath(), QStringLiteral("Archive not written: %1").arg(message));
    }
    // Renamed over an archive of the same name: a kill leaves the old one or the new one.
    if (!pl::renameOver(partial, archivePath)) {
        QFile::remove(partial);
        fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(archivePath));
    }
}

QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return hash.result();
}

// A file name holds 255 bytes; the stamp and ".mdb-journal" or ".zip.part" take at most 21.
constexpr qsizetype MaxCompanyPartBytes = 200;

} // namespace

CompanyBackup::CompanyBackup(QString root) : m_root(std::move(root)) {}

QString CompanyBackup::companyPart(const QString &companyName)
{
    QString part = companyName;
    part.replace(u' ', u'_').replace(u'/', u'_');
    // Anything else that could change where the file goes, or that file systems refuse, becomes "_" too.
    for (QChar &c : part) {
        if (c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'-' || c == u'.')
            continue;
        c = u'_';
    }
    if (part.startsWith(u'.'))
        part[0] = u'_';
    // File names hold at most 255 bytes: keep room for the stamp and the endings of every file made.
    while (part.toUtf8().size() > MaxCompanyPartBytes) {
        part.chop(1);
        if (!part.isEmpty() && part.back().isHighSurrogate())
            part.chop(1);
    }
    return part;
}

QString CompanyBackup::stamp(const QDateTime &moment)
{
    return pl::formatDateTime(moment, QStringLiteral("dd_HHmm"));
}

BackupNames CompanyBackup::names(const QString &companyName, const QDateTime &moment) const
{
    BackupNames names;
    names.base = companyPart(companyName) + u'_' + stamp(moment);
    names.temporaryCopy = QDir(m_root).filePath(QStringLiteral("Temp/") + names.base + QStringLiteral(".mdb"));
    names.archive = QDir(m_root).filePath(QStringLiteral("AutoBKP/") + names.base + QStringLiteral(".zip"));
    return names;
}

QString CompanyBackup::makeArchive(CompanyFile company, RegistryFile registry, const QString &companyName,
                                   const QDateTime &moment) const
{
    const BackupNames backup = names(companyName, moment);
    ensureFolder(QFileInfo(backup.temporaryCopy).absolutePath());
    ensureFolder(QFileInfo(backup.archive).absolutePath());
    // One backup at a time, so that clearing what an interrupted one left never takes a running one's files.
    const QString lockPath = QDir(m_root).filePath(QStringLiteral("AutoBKP/.backup.lock"));
    QLockFile lock(lockPath);
    if (!lock.tryLock(30000)) {
        // Only a lock held by another backup means one is running; a lock file that cannot be written
        // (a full disk above all) is said as what it is.
        if (lock.error() == QLockFile::LockFailedError)
            fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("Another backup is running"));
        failWriting(QFileInfo(lockPath).absolutePath(), QStringLiteral("Path/File access error: %1").arg(lockPath));
    }
    removeLeftovers();

    exportCopy(company.db(), backup.temporaryCopy);
    try {
        writeZip(backup.temporaryCopy, backup.base + QStringLiteral(".mdb"), backup.archive);
        // The archive must give back exactly the copy before the backup counts as made.
        QString entry;
        const QByteArray packed = readSingleEntry(backup.archive, &entry);
        if (QCryptographicHash::hash(packed, QCryptographicHash::Sha256) != fileDigest(backup.temporaryCopy))
            fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("The archive does not match the data file"));
    } catch (...) {
        QFile::remove(backup.temporaryCopy);
        throw;
    }
    QFile::remove(backup.temporaryCopy);

    registry.db().execute(QStringLiteral("UPDATE [Path] SET OD1 = ?"), {pl::isoDateTime(moment)});
    return backup.archive;
}

void CompanyBackup::removeLeftovers() const
{
    const QDir temp(QDir(m_root).filePath(QStringLiteral("Temp")));
    for (const QString &name : temp.entryList({QStringLiteral("*.mdb"), QStringLiteral("*.mdb-journal"),
                                               QStringLiteral("*.mdb-wal"), QStringLiteral("*.mdb-shm")},
                                              QDir::Files))
        QFile::remove(temp.filePath(name));
    const QDir archives(QDir(m_root).filePath(QStringLiteral("AutoBKP")));
    for (const QString &name : archives.entryList({QStringLiteral("*.zip.part")}, QDir::Files))
        QFile::remove(archives.filePath(name));
}

QString CompanyBackup::copyArchive(const QString &archive, const QString &folder)
{
    if (!QFileInfo(archive).isFile())
        fail(pl::ErrorNumber::FileNotFound, QStringLiteral("File not found: %1").arg(archive));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        fail(pl::ErrorNumber::PathNotFound, QStringLiteral("Path not found: %1").arg(folder));
    const QString target = QDir(folder).filePath(QFileInfo(archive).fileName());
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(archive).absoluteFilePath())
        return target;
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(archive, partial) || !pl::makePrivate(partial) || !pl::syncToDisk(partial)) {
        QFile::remove(partial);
        fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(target));
    }
    if (!pl::renameOver(partial, target)) {
        QFile::remove(partial);
        fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error: %1").arg(target));
    }
    return target;
}

QByteArray CompanyBackup::readSingleEntry(const QString &archivePath, QString *entryName)
{
    const ArchiveApi &zip = archiveLibrary();
    ArchivePtr reader(zip.read_new(), zip.read_free);
    zip.read_support_format_zip(reader.get());
    if (zip.read_open_filename(reader.get(), QFile::encodeName(archivePath).constData(), 1 << 16) != ARCHIVE_OK)
        fail(pl::ErrorNumber::PathFileAccess, QString::fromUtf8(zip.error_string(reader.get())));
    archive_entry *entry = nullptr;
    if (zip.read_next_header(reader.get(), &entry) != ARCHIVE_OK)
        fail(pl::ErrorNumber::PathFileAccess, QStringLiteral("The archive holds no file"));
    if (entryName)
        *entryName = QString::fromUtf8(zip.entry_pathname_utf8(entry));
    QByteArray data;
    char block[1 << 16];
    la_ssize_t read;
    while ((read = zip.read_data(reader.get(), block, sizeof block)) > 0)
        data.append(block, read);
    if (read < 0)
        fail(pl::ErrorNumber::PathFileAccess, QString::fromUtf8(zip.error_string(reader.get())));
    return data;
}

} // namespace pagelark

#include "platform/data/Database.h"

#include "platform/data/BusyWait.h"
#include "platform/data/DataFileTrouble.h"
#include "platform/data/DataLog.h"
#include "platform/data/FileIdentity.h"
#include "platform/data/FileKeys.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/JetFunctions.h"
#include "platform/data/SafeFiles.h"
#include "platform/data/ValueText.h"
#include "platform/data/WriteBackFileAccess.h"
#include "platform/libraries/EngineLibraries.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <sys/stat.h>

namespace pl {

Q_LOGGING_CATEGORY(dataLog, "pagelark.data", QtInfoMsg)

namespace {

// How long a statement waits for another connection that holds the file, in milliseconds.
constexpr int BusyTimeoutMs = 5000;

// A log of this many pages is written back by the commit that reaches it (the engine's own default).
constexpr int LongLogFrames = 1000;

// A log's header, before its first page.
constexpr qint64 LogHeaderBytes = 32;

// Logs a failure with its codes and statement; sql is null when no statement was running (opening a file).
void logFailure(int code, int extendedCode, const QString &message, const char *sql)
{
    qCWarning(dataLog).noquote().nospace() << "error " << code << " (extended " << extendedCode << "): " << message
                                           << " | SQL: " << (sql ? QString::fromUtf8(sql) : QStringLiteral("(none)"));
}

// A save refused because the file the connection has open is no longer the one its path names: committed, it
// would be in a file no one opens again (deleted, or replaced by a copy), though the user was told it was saved.
DbError movedFileError()
{
    return DbError(SQLITE_READONLY, movedFileSentences(QStringLiteral("nothing was saved")).join(u' '),
                   SQLITE_READONLY_DBMOVED);
}

// A commit our commit hook turned into a rollback: it refuses nothing but a commit into a moved file.
DbError refusedCommit(sqlite3 *db, const char *sql)
{
    const char *file = sqlite().db_filename(db, "main");
    logFailure(SQLITE_READONLY, SQLITE_READONLY_DBMOVED,
               QStringLiteral("%1 is no longer the file its path names (moved, replaced or deleted by another "
                              "program); the transaction was rolled back")
                   .arg(QString::fromUtf8(file ? file : "")),
               sql);
    return movedFileError();
}

// The engine's own words for a failure, logged, with the system's error number behind a file that could not be
// opened or read.
DbError plainEngineError(sqlite3 *db, int code, const char *sql = nullptr)
{
    if (db && sqlite().extended_errcode(db) == SQLITE_CONSTRAINT_COMMITHOOK)
        return refusedCommit(db, sql);
    const char *message = db ? sqlite().errmsg(db) : sqlite().errstr(code);
    const QString text = QString::fromUtf8(message ? message : sqlite().errstr(code));
    const int extendedCode = db ? sqlite().extended_errcode(db) : code;
    const int primary = code & 0xff;
    // The engine keeps the last such number until the next one: only these failures come with theirs.
    const int systemError = db && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) ? sqlite().system_errno(db)
                                                                                          : 0;
    logFailure(code, extendedCode, text, sql);
    return DbError(code, text, extendedCode, systemError);
}

// A statement that failed. On a full disk the engine says only "database or disk is full" (or "disk I/O
// error"): the folder of the data file is named, as the backup and the export name theirs, so the user knows
// where to make room.
DbError engineError(sqlite3 *db, int code, const char *sql = nullptr)
{
    DbError error = plainEngineError(db, code, sql);
    const int primary = code & 0xff;
    const char *file = db && (primary == SQLITE_FULL || primary == SQLITE_IOERR) ? sqlite().db_filename(db, "main")
                                                                                 : nullptr;
    if (!file || !*file)
        return error;
    const QFileInfo dataFile(QString::fromUtf8(file));
    const QString folder = QDir::toNativeSeparators(dataFile.absolutePath());
    if (!isOutOfRoom(folder))
        return error;
    return DbError(code,
                   noRoomLeftIn(folder)
                       + QStringLiteral("\n\nThe data file %1 could not be written. Free some space on that disk, then "
                                        "try again.")
                             .arg(dataFile.fileName()),
                   error.extendedCode(), error.systemError());
}

// A connection serves one thread at a time, so a column is read as one value, without taking the
// connection's lock again for its type, its bytes and their length.
sqlite3_value *columnValue(sqlite3_stmt *statement, int index)
{
    return sqlite().column_value(statement, index);
}

void bindValue(sqlite3 *db, sqlite3_stmt *stmt, int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite().bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            rc = sqlite().bind_int(stmt, index, value.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            rc = sqlite().bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite().bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite().bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDate:
            rc = sqlite().bind_text(stmt, index, value.toDate().toString(Qt::ISODate).toUtf8().constData(), -1,
                                    SQLITE_TRANSIENT);
            break;
        case QMetaType::QDateTime:
            rc = sqlite().bind_text(
                stmt, index, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8().constData(),
                -1, SQLITE_TRANSIENT);
            break;
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite().bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK)
        throw engineError(db, rc, sqlite().sql(stmt));
}

void checked(sqlite3 *db, int rc, const char *sql)
{
    if (rc != SQLITE_OK)
        throw engineError(db, rc, sql);
}

// How many prepared statements a connection keeps for reuse.
constexpr std::size_t StatementCacheSize = 48;

} // namespace

// One prepared statement; finalised when the last user lets go.
struct StatementHandle
{
    StatementHandle(sqlite3 *db, sqlite3_stmt *stmt) : db(db), stmt(stmt) {}
    ~StatementHandle() { sqlite().finalize(stmt); }
    StatementHandle(const StatementHandle &) = delete;
    StatementHandle &operator=(const StatementHandle &) = delete;

    // Clears the last run's state and values, and binds new ones.
    void bind(const QVariantList &params)
    {
        sqlite().reset(stmt);
        sqlite().clear_bindings(stmt);
        if (sqlite().bind_parameter_count(stmt) != params.size())
            throw DbError(SQLITE_RANGE, QStringLiteral("Wrong number of parameters"));
        for (int i = 0; i < params.size(); ++i)
            bindValue(db, stmt, i + 1, params[i]);
    }

    int runToEnd()
    {
        const BusyWaitSpan span;
        int rc;
        while ((rc = sqlite().step(stmt)) == SQLITE_ROW) {
        }
        const int changes = sqlite().changes(db);
        sqlite().reset(stmt);
        if (rc != SQLITE_DONE)
            throw engineError(db, rc, sqlite().sql(stmt));
        return changes;
    }

    sqlite3 *db;
    sqlite3_stmt *stmt;
};

bool DbError::isUniqueConflict() const
{
    return m_detail == SQLITE_CONSTRAINT_UNIQUE || m_detail == SQLITE_CONSTRAINT_PRIMARYKEY;
}

bool DbError::isRefusedRow() const
{
    const long code = m_detail != 0 ? (m_detail & 0xff) : number();
    return code == SQLITE_CONSTRAINT || code == SQLITE_MISMATCH || code == SQLITE_TOOBIG;
}

bool DbError::isBusy() const
{
    // Only the engine's own failures carry its code: a program error may share the number 5.
    const int code = m_detail & 0xff;
    return m_detail != 0 && (code == SQLITE_BUSY || code == SQLITE_LOCKED);
}

bool DbError::isMissingFile() const
{
    return (m_detail & 0xff) == SQLITE_CANTOPEN && (m_systemError == ENOENT || m_systemError == ENOTDIR);
}

bool DbError::isForeignFile() const
{
    return (m_detail & 0xff) == SQLITE_NOTADB;
}

bool DbError::isMovedFile() const
{
    return m_detail == SQLITE_READONLY_DBMOVED;
}

bool isCompleteStatement(const QString &sql)
{
    return sqlite().complete(sql.toUtf8().constData()) != 0;
}

Database::Database(sqlite3 *db, QString path, QString password, std::unique_ptr<DataFileUse> use,
                   std::unique_ptr<WriteBackFileAccess> fileAccess)
    : m_db(db), m_path(std::move(path)), m_password(std::move(password)), m_use(std::move(use)),
      m_fileAccess(std::move(fileAccess))
{
    m_file = m_use ? std::optional(m_use->file()) : fileIdentityAt(m_path);
    m_encodedPath = QFile::encodeName(m_path);
    if (sqlite().file_control(m_db, "main", SQLITE_FCNTL_VFS_POINTER, &m_openedThrough) != SQLITE_OK)
        m_openedThrough = nullptr;
    sqlite().wal_hook(m_db, noteCommit, this);
    // The write-back's own connection never commits.
    if (!m_fileAccess && m_file)
        sqlite().commit_hook(m_db, refuseCommitToMovedFile, this);
}

idleWriteBack::OpenFile Database::openFile() const
{
    return {m_path, m_file.value_or(FileIdentity{}), m_openedThrough};
}

bool Database::pathNamesOpenFile() const
{
    int moved = 0;
    // The engine's own look at the file it has open; a file access that cannot tell leaves it to the identities.
    if (sqlite().file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
        moved = 0;
    return !moved && fileIdentityAt(m_encodedPath.constData()) == m_file;
}

// Called by the engine as a write transaction is about to commit, on the committing thread: a file moved,
// replaced or deleted while open takes no commit, so that nothing the user is told was saved ends in a file no
// one opens again. It costs two looks at the path, little beside the commit's flush.
int Database::refuseCommitToMovedFile(void *database)
{
    return static_cast<const Database *>(database)->pathNamesOpenFile() ? 0 : 1;
}

// Called by the engine once a transaction has committed to the log and the file is free for others again, on
// the committing thread: only asks for the file's log to be written back a moment later, so the commit itself
// takes no more time. Reads nothing that changes after opening. A commit that takes long (a slow disk) is
// written back a moment after it ends, not while it is still being written.
int Database::noteCommit(void *database, sqlite3 *db, const char *name, int logFrames)
{
    const auto *committing = static_cast<const Database *>(database);
    idleWriteBack::writeBackWhenIdle(committing->openFile(), committing->m_password);
    // What the engine does after a commit when no one else is told of it: a log grown long is written back
    // by the commit that made it so, and never waits for another program.
    if (logFrames >= LongLogFrames)
        sqlite().wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

Database::~Database()
{
    m_cache.clear();
    sqlite().wal_hook(m_db, nullptr, nullptr);
    sqlite().commit_hook(m_db, nullptr, nullptr);
    sqlite().close_v2(m_db);
}

std::shared_ptr<StatementHandle> Database::prepareHandle(const QString &sql)
{
    // Reading the schema may wait for another program too.
    const BusyWaitSpan span;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite().prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite().finalize(stmt);
        throw engineError(m_db, rc, text.constData());
    }
    return std::make_shared<StatementHandle>(m_db, stmt);
}

std::shared_ptr<StatementHandle> Database::cachedHandle(const QString &sql)
{
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->first != sql)
            continue;
        // Still read by a recordset: give this caller a statement of its own.
        if (it->second.use_count() > 1)
            return prepareHandle(sql);
        std::rotate(m_cache.begin(), it, it + 1);
        return m_cache.front().second;
    }
    auto handle = prepareHandle(sql);
    m_cache.insert(m_cache.begin(), {sql, handle});
    if (m_cache.size() > StatementCacheSize)
        m_cache.pop_back();
    return handle;
}

void Database::run(const char *sql)
{
    const BusyWaitSpan span;
    checked(m_db, sqlite().exec(m_db, sql, nullptr, nullptr, nullptr), sql);
}

Statement Database::prepare(const QString &sql)
{
    return Statement(shared_from_this(), prepareHandle(sql));
}

namespace {

// New files are written in pages of this size; files made before keep the size they were made with.
constexpr int PageSize = 4096;
constexpr int LegacyPageSize = 1024;

// Files attached by key (the backup's copy) take the engine's default page size, so the default is ours too.
void setDefaultPageSize()
{
    static const int done = [] {
        sqlite3 *db = nullptr;
        sqlite().open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite().exec(db, "PRAGMA cipher_default_page_size = 4096", nullptr, nullptr, nullptr);
        sqlite().close_v2(db);
        return 1;
    }();
    (void)done;
}

// The journal: a write-ahead log, flushed whole at each commit, so a committed row survives a power cut
// at the cost of one flush per commit instead of four.
int setJournal(sqlite3 *db)
{
    int rc = sqlite().exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite().exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    return rc;
}

// The engine is opened with the first data file: a missing engine fails that opening like any engine failure.
void requireEngine()
{
    try {
        sqlite();
        crypto();
    } catch (const RuntimeError &error) {
        throw DbError(SQLITE_CANTOPEN, error.description());
    }
}

} // namespace

namespace {

// A data file that cannot be opened because of its folder: the engine says only "disk I/O error" or "unable to
// open database file", so say which folder, what is wrong with it and what the user can do.
DbError openingError(const QString &path, sqlite3 *db, int rc)
{
    DbError error = plainEngineError(db, rc);
    const int primary = rc & 0xff;
    if (primary != SQLITE_IOERR && primary != SQLITE_FULL && primary != SQLITE_CANTOPEN && primary != SQLITE_READONLY)
        return error;
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (isOutOfRoom(folder))
        return DbError(rc,
                       noRoomLeftIn(folder)
                           + QStringLiteral("\n\nThe data file %1 cannot be opened there. Free some space on that "
                                            "disk, then start the program again.")
                                 .arg(file.fileName()),
                       error.extendedCode(), error.systemError());
    if (!isWritableFolder(folder))
        return DbError(rc,
                       QStringLiteral("The folder %1 cannot be written to (it is read-only)\n\nThe data file %2 "
                                      "needs room beside it for its log. Make the folder writable, or copy the "
                                      "program folder to a disk you can write to, then start the program again.")
                           .arg(folder, file.fileName()),
                       error.extendedCode(), error.systemError());
    return error;
}

// A log beside a writable data file that cannot be written: an earlier run on read-only files (or as another
// user) left it so. The engine would say only "unable to open database file", or open the file and refuse
// every save with "attempt to write a readonly database"; so the start names the file and what to do.
std::optional<DbError> unwritableLogError(const QString &path)
{
    const QFileInfo file(path);
    // A data file that cannot be written itself is opened for reading, and its logs with it.
    if (!isWritableFile(path))
        return std::nullopt;
    const struct
    {
        const char *suffix;
        const char *whatItIs;
    } logs[] = {
        {"-wal",
         "It is the log of the data file %2 and may hold saves that are not in the data file yet: do not delete it. "
         "Make it writable, then start the program again."},
        {"-shm",
         "It is the index of the log of the data file %2. Make it writable, or delete it while no program has %2 "
         "open, then start the program again."},
    };
    for (const auto &log : logs) {
        const QString logPath = file.absoluteFilePath() + QLatin1String(log.suffix);
        if (!QFileInfo::exists(logPath) || isWritableFile(logPath))
            continue;
        const QString text = (QStringLiteral("The file %1 cannot be written to (it is read-only)\n\n")
                              + QLatin1String(log.whatItIs))
                                 .arg(QDir::toNativeSeparators(logPath), file.fileName());
        logFailure(SQLITE_CANTOPEN, SQLITE_CANTOPEN, text, nullptr);
        return DbError(SQLITE_CANTOPEN, text, SQLITE_CANTOPEN);
    }
    return std::nullopt;
}

} // namespace

std::shared_ptr<Database> Database::openWithFlags(const QString &path, const QString &password, const QByteArray &key,
                                                  std::unique_ptr<DataFileUse> use, int flags, int pageSize,
                                                  const idleWriteBack::OpenFile *writtenBack)
{
    const BusyWaitSpan span;
    setDefaultPageSize();
    const bool forWriteBack = writtenBack != nullptr;
    std::unique_ptr<WriteBackFileAccess> fileAccess;
    if (forWriteBack) {
        fileAccess = WriteBackFileAccess::over(writtenBack->fileAccess, writtenBack->file);
        // Never through another file access, which would open whatever file the path names.
        if (!fileAccess)
            throw DbError(SQLITE_CANTOPEN, QStringLiteral("The write-back's file access cannot be registered."));
    }
    sqlite3 *db = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    int rc = sqlite().open_v2(file.constData(), &db, flags, fileAccess ? fileAccess->name() : nullptr);
    if (rc != SQLITE_OK) {
        if (fileAccess && fileAccess->refusedAnotherFile()) {
            sqlite().close_v2(db);
            throw movedFileError();
        }
        DbError error = openingError(path, db, rc);
        sqlite().close_v2(db);
        throw error;
    }
    // Another program may be committing to the file: wait for it from the very first statement on. The
    // write-back never waits: it tries a busy file again later.
    rc = forWriteBack ? sqlite().busy_timeout(db, 0) : waitWhenBusy(db, BusyTimeoutMs);
    if (rc == SQLITE_OK)
        rc = sqlite().key(db, key.constData(), int(key.size()));
    if (rc == SQLITE_OK) {
        const QByteArray pages = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
        rc = sqlite().exec(db, pages.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite().exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // A file made with the older page size reads as foreign: open it again with that size.
    if (rc == SQLITE_NOTADB && pageSize != LegacyPageSize && !(flags & SQLITE_OPEN_CREATE)) {
        sqlite().close_v2(db);
        return openWithFlags(path, password, key, std::move(use), flags, LegacyPageSize, writtenBack);
    }
    if (rc == SQLITE_OK)
        rc = sqlite().exec(db, "PRAGMA foreign_keys = OFF; PRAGMA cache_size = -65536;", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = setJournal(db);
    if (rc == SQLITE_OK)
        rc = registerJetFunctions(db);
    if (rc != SQLITE_OK) {
        DbError error = openingError(path, db, rc);
        sqlite().close_v2(db);
        throw error;
    }
    return std::shared_ptr<Database>(new Database(db, QFileInfo(path).absoluteFilePath(), password, std::move(use),
                                                  std::move(fileAccess)));
}

namespace {

// What every opening of an existing file checks before the engine opens it.
void requireOpenableFile(const QString &path)
{
    requireEngine();
    struct stat info
    {};
    const bool found = ::stat(QFile::encodeName(path).constData(), &info) == 0;
    if (!found || !S_ISREG(info.st_mode)) {
        // The system's reason comes with it: a file that is not there, or one out of reach for a moment.
        const int reason = found ? 0 : errno;
        throw DbError(SQLITE_CANTOPEN,
                      QStringLiteral("Could not find file '%1'.").arg(QFileInfo(path).absoluteFilePath()),
                      SQLITE_CANTOPEN, reason);
    }
    // The engine takes an empty file for a new, empty database; here it can only be a damaged one.
    if (info.st_size == 0)
        throw DbError(SQLITE_NOTADB,
                      QStringLiteral("The data file '%1' is empty.").arg(QFileInfo(path).absoluteFilePath()),
                      SQLITE_NOTADB);
    if (std::optional<DbError> error = unwritableLogError(path))
        throw *error;
}

} // namespace

std::shared_ptr<Database> Database::open(const QString &path, const QString &password)
{
    requireOpenableFile(path);
    KeyedFile keyed = keyForOpening(path, password);
    if (keyed.anotherFileOpenThere) {
        logFailure(SQLITE_READONLY, SQLITE_READONLY_DBMOVED,
                   QStringLiteral("%1 was put in the place of the file open there; it is not opened")
                       .arg(QFileInfo(path).absoluteFilePath()),
                   nullptr);
        throw movedFileError();
    }
    const bool firstOfOurs = keyed.firstOfOurs;
    auto db = openWithFlags(path, password, keyed.key, std::move(keyed.use), SQLITE_OPEN_READWRITE, PageSize);
    // A log longer than its header, found by the first of our connections, may hold commits of a run that was
    // killed before their write-back: written back once the file is idle, as if just committed.
    if (firstOfOurs && QFileInfo(db->m_path + QStringLiteral("-wal")).size() > LogHeaderBytes)
        idleWriteBack::writeBackWhenIdle(db->openFile(), password);
    return db;
}

std::shared_ptr<Database> Database::openToWriteBack(const idleWriteBack::OpenFile &file, const QString &password)
{
    // Another file there now is left alone, before even its first bytes are read for its key. A path that names
    // nothing is refused below with the system's reason.
    const std::optional<FileIdentity> there = fileIdentityAt(file.path);
    if (there && *there != file.file)
        throw movedFileError();
    requireOpenableFile(file.path);
    KeyedFile keyed = keyForOpening(file.path, password);
    if (keyed.anotherFileOpenThere)
        throw movedFileError();
    return openWithFlags(file.path, password, keyed.key, std::move(keyed.use), SQLITE_OPEN_READWRITE, PageSize, &file);
}

std::shared_ptr<Database> Database::create(const QString &path, const QString &password)
{
    requireEngine();
    if (QFileInfo::exists(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("File already exists: %1").arg(path));
    // Made private before the engine opens it: its journals take the same mode.
    if (!createPrivateFile(path))
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Cannot create file: %1").arg(path));
    try {
        return openWithFlags(path, password, password.toUtf8(), useOfNewFile(path),
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, PageSize);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

int Database::execute(const QString &sql, const QVariantList &params)
{
    auto handle = cachedHandle(sql);
    handle->bind(params);
    return handle->runToEnd();
}

void Database::executeScript(const QString &sql)
{
    const BusyWaitSpan span;
    char *message = nullptr;
    const int rc = sqlite().exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : sqlite().errstr(rc));
        sqlite().free(message);
        if (sqlite().extended_errcode(m_db) == SQLITE_CONSTRAINT_COMMITHOOK)
            throw refusedCommit(m_db, sql.toUtf8().constData());
        logFailure(rc, sqlite().extended_errcode(m_db), text, sql.toUtf8().constData());
        throw DbError(rc, text);
    }
}

Recordset Database::query(const QString &sql, const QVariantList &params)
{
    auto handle = cachedHandle(sql);
    handle->bind(params);
    return Recordset(shared_from_this(), std::move(handle));
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    Recordset rs = query(sql, params);
    return rs.next() ? rs.value(0) : QVariant();
}

void Database::insert(const QString &table, const ColumnValues &values)
{
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (const auto &[name, value] : values) {
        names << QLatin1Char('[') + name + QLatin1Char(']');
        marks << QStringLiteral("?");
        params << value;
    }
    execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')), params);
}

std::pair<long long, long long> Database::changeStamp()
{
    return {sqlite().total_changes(m_db), scalar(QStringLiteral("PRAGMA data_version")).toLongLong()};
}

QStringList Database::queryPlan(const BoundSql &statement)
{
    // The plan is read from a statement of its own: the statement itself stays as the cache holds it.
    auto handle = prepareHandle(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.sql);
    handle->bind(statement.params);
    Recordset rows(shared_from_this(), std::move(handle));
    QStringList steps;
    while (rows.next())
        steps.append(rows.text(QStringLiteral("detail")));
    return steps;
}

bool Database::tableExists(const QString &table)
{
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=? COLLATE NOCASE"),
                  {table})
               .toInt()
           > 0;
}

bool Database::columnExists(const QString &table, const QString &column)
{
    Recordset rs = query(QStringLiteral("PRAGMA table_info([%1])").arg(table));
    while (rs.next()) {
        if (rs.text(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString Database::schemaMismatch(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite().prepare_v2(m_db, text.constData(), int(text.size()), &stmt, nullptr);
    if (rc == SQLITE_OK) {
        sqlite().finalize(stmt);
        return QString();
    }
    // A busy, damaged or unreadable file is a failure of the file itself.
    if (rc != SQLITE_ERROR)
        throw engineError(m_db, rc, text.constData());
    // Of the engine's plain errors only a missing table or column, or a column already there, is about the
    // file's shape: a statement with any other fault (a syntax error) is left to fail and be logged.
    static const QRegularExpression shape(
        QStringLiteral("^(no such table|no such column|duplicate column name)|has no column named"));
    const QString message = QString::fromUtf8(sqlite().errmsg(m_db));
    return shape.match(message).hasMatch() ? message : QString();
}

void Database::checkpoint()
{
    if (m_transactionDepth > 0)
        throw DbError(SQLITE_MISUSE, QStringLiteral("A data file cannot be copied inside a transaction"));
    const unsigned long long noted = idleWriteBack::notedSoFar(m_path);
    Recordset rs = query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    // The first column is 1 when another connection kept the log from being written back whole.
    if (rs.next() && rs.value(0).toInt() != 0)
        throw DbError(SQLITE_BUSY, QStringLiteral("The data file '%1' is in use by another program.").arg(m_path));
    // Every commit noted before is in the file now: their write-back is done.
    idleWriteBack::writtenBackUpTo(m_path, noted);
}

bool Database::writeBackLog()
{
    if (m_transactionDepth > 0)
        return false;
    int logFrames = 0;
    int writtenBack = 0;
    // Passive: it never waits for another program, and leaves alone what a reader still needs. The log is not
    // started over here: a commit on this connection would change the log's header under every other connection,
    // and each would then read its pages afresh from the disk (the window's next list at the speed of a cold
    // start). The user's next save starts it over itself.
    const int rc = sqlite().wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &writtenBack);
    // Busy: another connection is writing the log back at this moment.
    if (rc == SQLITE_BUSY)
        return false;
    checked(m_db, rc, nullptr);
    return writtenBack == logFrames;
}

void checkpointFile(const QString &path, const QString &password)
{
    Database::open(path, password)->checkpoint();
}

bool Database::inTransaction() const
{
    return m_transactionDepth > 0;
}

Recordset::Recordset(DatabasePtr db, std::shared_ptr<StatementHandle> handle)
    : m_db(std::move(db)), m_handle(std::move(handle)), m_stmt(m_handle->stmt)
{
    const int count = sqlite().column_count(m_stmt);
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(sqlite().column_name(m_stmt, i)).toLower();
        if (!m_fields.contains(name))
            m_fields.insert(name, i);
    }
}

Recordset::Recordset(Recordset &&other) noexcept
    : m_db(std::move(other.m_db)), m_handle(std::move(other.m_handle)), m_stmt(std::exchange(other.m_stmt, nullptr)),
      m_fields(std::move(other.m_fields)), m_onRow(other.m_onRow), m_done(other.m_done)
{
}

Recordset &Recordset::operator=(Recordset &&other) noexcept
{
    if (this != &other) {
        release();
        m_db = std::move(other.m_db);
        m_handle = std::move(other.m_handle);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_fields = std::move(other.m_fields);
        m_onRow = other.m_onRow;
        m_done = other.m_done;
    }
    return *this;
}

Recordset::~Recordset()
{
    release();
}

// Hands the statement back ready for its next run (a cached statement is reused).
void Recordset::release()
{
    if (m_stmt)
        sqlite().reset(m_stmt);
    m_stmt = nullptr;
    m_handle.reset();
}

bool Recordset::next()
{
    // A finished statement would start over if stepped again.
    if (!m_stmt || m_done)
        return false;
    const BusyWaitSpan span;
    const int rc = sqlite().step(m_stmt);
    if (rc == SQLITE_ROW) {
        m_onRow = true;
        return true;
    }
    m_onRow = false;
    m_done = true;
    if (rc != SQLITE_DONE)
        throw engineError(m_db->handle(), rc, sqlite().sql(m_stmt));
    return false;
}

int Recordset::fieldCount() const
{
    return m_stmt ? sqlite().column_count(m_stmt) : 0;
}

QString Recordset::fieldName(int index) const
{
    return QString::fromUtf8(sqlite().column_name(m_stmt, index));
}

int Recordset::fieldIndex(const QString &name) const
{
    return m_fields.value(name.toLower(), -1);
}

void Recordset::requireRow() const
{
    // Reading past the end is the engine's "No current record".
    if (!m_onRow)
        throw DbError(ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
}

QVariant FieldView::toVariant() const
{
    switch (type) {
    case Type::Null:
        return QVariant();
    case Type::Integer:
        return QVariant(qlonglong(integer));
    case Type::Real:
        return QVariant(real);
    case Type::Blob:
        return QVariant(bytes.toByteArray());
    case Type::Text:
        break;
    }
    return QVariant(QString::fromUtf8(bytes));
}

FieldView Recordset::field(int index) const
{
    requireRow();
    sqlite3_value *stored = columnValue(m_stmt, index);
    switch (sqlite().value_type(stored)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return {FieldView::Type::Integer, sqlite().value_int64(stored), 0, {}};
    case SQLITE_FLOAT:
        return {FieldView::Type::Real, 0, sqlite().value_double(stored), {}};
    case SQLITE_BLOB: {
        // The bytes first, then their length, as the engine asks.
        const auto *data = static_cast<const char *>(sqlite().value_blob(stored));
        return {FieldView::Type::Blob, 0, 0, QByteArrayView(data, sqlite().value_bytes(stored))};
    }
    default: {
        const auto *text = reinterpret_cast<const char *>(sqlite().value_text(stored));
        return {FieldView::Type::Text, 0, 0, QByteArrayView(text, sqlite().value_bytes(stored))};
    }
    }
}

QVariant Recordset::value(int index) const
{
    return field(index).toVariant();
}

QVariant Recordset::value(const QString &name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(ErrorNumber::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return value(index);
}

bool Recordset::isNull(const QString &name) const
{
    return value(name).isNull();
}

QString Recordset::text(const QString &name) const
{
    return valueText(value(name));
}

double Recordset::number(const QString &name) const
{
    return valueNumber(value(name));
}

qint64 Recordset::key(const QString &name) const
{
    const QVariant v = value(name);
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return roundHalfEven(v.toDouble());
    default:
        return v.isNull() ? 0 : roundHalfEven(Val(v.toString()));
    }
}

Statement::Statement(DatabasePtr db, std::shared_ptr<StatementHandle> handle)
    : m_db(std::move(db)), m_handle(std::move(handle))
{
}

Statement::~Statement() = default;

int Statement::execute(const QVariantList &params)
{
    m_handle->bind(params);
    return m_handle->runToEnd();
}

Recordset Statement::query(const QVariantList &params)
{
    m_handle->bind(params);
    return Recordset(m_db, m_handle);
}

QVariant Statement::scalar(const QVariantList &params)
{
    Recordset rs = query(params);
    return rs.next() ? rs.value(0) : QVariant();
}

Transaction::Transaction(Database &db) : m_db(db)
{
    if (m_db.m_transactionDepth == 0) {
        m_db.run("BEGIN IMMEDIATE");
    } else {
        m_savepoint = "sp" + QByteArray::number(++m_db.m_savepointCounter);
        m_db.run(QByteArray("SAVEPOINT " + m_savepoint).constData());
    }
    ++m_db.m_transactionDepth;
}

Transaction::~Transaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
        }
    }
}

void Transaction::commit()
{
    if (m_done)
        throw DbError(SQLITE_MISUSE, QStringLiteral("The transaction is already finished"));
    m_db.run(m_savepoint.isEmpty() ? "COMMIT" : QByteArray("RELEASE " + m_savepoint).constData());
    m_done = true;
    --m_db.m_transactionDepth;
}

void Transaction::rollback()
{
    m_done = true;
    --m_db.m_transactionDepth;
    if (m_savepoint.isEmpty()) {
        // The engine may have rolled back already (a full disk, an interrupt).
        if (sqlite().get_autocommit(m_db.m_db) == 0)
            m_db.run("ROLLBACK");
    } else {
        m_db.run(QByteArray("ROLLBACK TO " + m_savepoint + "; RELEASE " + m_savepoint).constData());
    }
}

} // namespace pl

#pragma once
// The program's data files: SQLCipher databases opened with the shared data password.
// Every value goes in as a bound parameter; statements never carry user text.

#include "platform/data/FileIdentity.h"
#include "platform/errors/RuntimeError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_vfs;

namespace pl {

namespace idleWriteBack {
struct OpenFile;
}

// A failure of the data engine: its number is the engine's result code.
class DbError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
    DbError(long number, const QString &description, int detail, int systemError = 0)
        : RuntimeError(number, description), m_detail(detail), m_systemError(systemError)
    {
    }

    // The engine's extended result code; 0 when the failure is not the engine's.
    int extendedCode() const { return m_detail; }
    // The system's error number behind a file that could not be opened or read (errno); 0 when unknown.
    int systemError() const { return m_systemError; }

    // A row that would repeat the value of a key or of a unique index: another connection may have
    // taken the number meanwhile.
    bool isUniqueConflict() const;
    // The row's own values were refused (a constraint, a trigger's abort, a type the column refuses), as
    // against a file that is busy, full or cannot be written.
    bool isRefusedRow() const;
    // Another connection holds the file (a write it has not finished), so this one gave up waiting.
    bool isBusy() const;
    // The file, or a folder on its path, is not there, as the system said when it was looked for. A share out
    // of reach for a moment says something else (its server does not answer, the connection was lost).
    bool isMissingFile() const;
    // The file holds no database the password opens: another kind of file, or one keyed with another password
    // (the engine cannot tell the two apart).
    bool isForeignFile() const;
    // The file the connection has open is no longer the one its path names (moved, replaced by a copy, deleted by
    // another program), so a save into it was refused and rolled back.
    bool isMovedFile() const;

private:
    int m_detail = 0; // the engine's extended result code, when known
    int m_systemError = 0;
};

// A statement's text with the values it binds: what a store runs, and what a test reads the plan of.
struct BoundSql
{
    QString sql;
    QVariantList params;
};

// True when the text ends a whole statement (a trigger ends only at its END and semicolon).
bool isCompleteStatement(const QString &sql);

using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// One field of a result's current row as the engine holds it, without a copy: its bytes stay valid until the
// row moves on.
struct FieldView
{
    enum class Type : std::uint8_t { Null, Integer, Real, Text, Blob };

    Type type = Type::Null;
    qint64 integer = 0;
    double real = 0;
    // UTF-8 for Text.
    QByteArrayView bytes;

    // As Recordset::value gives it.
    QVariant toVariant() const;
};

class DataFileUse;
class WriteBackFileAccess;
class Recordset;
class Statement;
struct StatementHandle;

// One connection to a data file. A connection is used by one thread at a time: the thread that opened it, or
// the one it is handed to whole (the company list's readers open theirs on worker threads and hand them to the
// window; an import opens its own on its thread). Nothing reads a connection's state from another thread: the
// idle write-back opens a connection of its own. Connections of one process share the file's locks, so any
// number may be open at once, on any threads.
class Database : public std::enable_shared_from_this<Database>
{
public:
    // Opens an existing file (never creates one) and checks the password right away,
    // since a wrong key only shows at the first statement.
    static std::shared_ptr<Database> open(const QString &path, const QString &password);
    // Creates a new, empty encrypted file; used by the data-file builder and by company creation.
    static std::shared_ptr<Database> create(const QString &path, const QString &password);
    // Opens the file a connection of ours has open for the idle write-back alone: the opening asks for no
    // write-back of its own, never waits for another program (a busy file is tried again later), and goes through
    // a WriteBackFileAccess over that connection's file access, so that nothing but that very file is opened and
    // the file's log is not flushed with its folder (its commits did that). A path that now names another file
    // throws a moved file's DbError before anything of that file is read.
    static std::shared_ptr<Database> openToWriteBack(const idleWriteBack::OpenFile &file, const QString &password);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }

    // A statement prepared once, to be bound and run many times (a loop over rows).
    Statement prepare(const QString &sql);

    // Runs one statement; returns the number of rows it changed. The statement is prepared once and kept
    // in a small cache, so the statements a store runs on every keystroke or row are not parsed again.
    int execute(const QString &sql, const QVariantList &params = {});
    // Runs a script of several statements without parameters (schema files).
    void executeScript(const QString &sql);
    Recordset query(const QString &sql, const QVariantList &params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Adds one row; the column names come from the program, never from input.
    void insert(const QString &table, const ColumnValues &values);
    // Moves whenever the file changes, through this connection or another one: results read before
    // can be kept while it stays the same.
    std::pair<long long, long long> changeStamp();

    // The engine's query plan of a statement, one line per step ("SEARCH TABLE Book USING INDEX ...").
    QStringList queryPlan(const BoundSql &statement);

    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);
    // Why the statement does not fit this file, as the engine says when compiling it: a table or column it
    // names is missing, or the column it adds is there ("no such table: DbInfo", "duplicate column name: ON1").
    // Empty when it fits, or when its fault is another one. Nothing runs and nothing is logged; a file that
    // cannot be read at all still throws, and is logged, as any failed statement is.
    QString schemaMismatch(const QString &sql);

    // Writes every committed row from the write-ahead log back into the file itself, so that the file alone,
    // copied byte for byte, holds them. Throws when another connection keeps the log in use.
    void checkpoint();

    // Writes back what the log holds, as far as no other connection's reading stands in the way, without
    // waiting for anyone; true when the file now holds every commit the log held, false when some are left for
    // a later try. Throws when the engine fails (a full disk, an I/O error, a read-only file). The idle
    // write-back does it through a connection of its own, once the file has been idle for a moment after a
    // commit; a commit that ends meanwhile asks for a write-back of its own.
    bool writeBackLog();

    // True while a Transaction is open on this connection.
    bool inTransaction() const;

private:
    sqlite3 *handle() const { return m_db; }

    Database(sqlite3 *db, QString path, QString password, std::unique_ptr<DataFileUse> use,
             std::unique_ptr<WriteBackFileAccess> fileAccess);
    // key is what the engine's sqlite3_key takes: the password, or a key derived from it in its raw form.
    // writtenBack is the file a write-back connection is opened for; null for every other connection.
    static std::shared_ptr<Database> openWithFlags(const QString &path, const QString &password, const QByteArray &key,
                                                   std::unique_ptr<DataFileUse> use, int flags, int pageSize,
                                                   const idleWriteBack::OpenFile *writtenBack = nullptr);
    static int noteCommit(void *database, sqlite3 *db, const char *name, int logFrames);
    static int refuseCommitToMovedFile(void *database);
    // The file as its write-back needs it.
    idleWriteBack::OpenFile openFile() const;
    // The path still names the file this connection has open.
    bool pathNamesOpenFile() const;
    // A ready statement for this text: from the cache when it is free, otherwise freshly prepared.
    std::shared_ptr<StatementHandle> cachedHandle(const QString &sql);
    std::shared_ptr<StatementHandle> prepareHandle(const QString &sql);
    void run(const char *sql);
    friend class Recordset;
    friend class Statement;
    friend class Transaction;

    sqlite3 *m_db;
    QString m_path;
    QString m_password; // for the idle write-back's own connection to the file
    // Most recently used first; a handle is free when the cache holds the only reference.
    std::vector<std::pair<QString, std::shared_ptr<StatementHandle>>> m_cache;
    int m_transactionDepth = 0;
    int m_savepointCounter = 0;
    // Released after the connection is closed: the file then counts as no longer open.
    std::unique_ptr<DataFileUse> m_use;
    // The file the connection opened, and the file access it opened it through; the write-back writes into
    // nothing else, through nothing else.
    std::optional<FileIdentity> m_file;
    QByteArray m_encodedPath;
    sqlite3_vfs *m_openedThrough = nullptr;
    // The write-back connection's own file access, unregistered after the connection is closed.
    std::unique_ptr<WriteBackFileAccess> m_fileAccess;
};

using DatabasePtr = std::shared_ptr<Database>;

// Opens the file and checkpoints it: what a byte-for-byte copy of a data file is preceded by.
void checkpointFile(const QString &path, const QString &password);

// The file a handle holds; a handle that holds none raises "Object variable ... not set".
inline Database &required(const DatabasePtr &db)
{
    if (!db)
        throw objectNotSet();
    return *db;
}

// A forward-only result. Fields are found by name without regard to case.
class Recordset
{
public:
    Recordset(Recordset &&other) noexcept;
    Recordset &operator=(Recordset &&other) noexcept;
    ~Recordset();

    // Moves to the next row; false once the rows are used up.
    bool next();
    int fieldCount() const;
    QString fieldName(int index) const;
    int fieldIndex(const QString &name) const; // -1 when absent
    QVariant value(int index) const;
    QVariant value(const QString &name) const; // throws DbError for an unknown field
    FieldView field(int index) const;
    bool isNull(const QString &name) const;
    // The value as text, "" for null: how the windows put a field into a text box.
    QString text(const QString &name) const;
    double number(const QString &name) const;
    // A key column: a 64-bit integer, 0 for null. Text holding a whole number is read as that number.
    qint64 key(const QString &name) const;

private:
    friend class Database;
    friend class Statement;
    Recordset(DatabasePtr db, std::shared_ptr<StatementHandle> handle);
    void requireRow() const;
    void release();

    DatabasePtr m_db;
    std::shared_ptr<StatementHandle> m_handle;
    sqlite3_stmt *m_stmt = nullptr;
    QHash<QString, int> m_fields;
    bool m_onRow = false;
    bool m_done = false;
};

// A statement prepared once and run many times with new values: bulk changes and imports prepare their
// INSERT or DELETE once and run it for every row inside one transaction.
class Statement
{
public:
    Statement(Statement &&) noexcept = default;
    Statement &operator=(Statement &&) noexcept = default;
    ~Statement();

    // Binds the values and runs the statement to its end; returns the number of rows it changed.
    int execute(const QVariantList &params = {});
    // Binds the values and returns the rows; the statement is ready again once the recordset is gone.
    Recordset query(const QVariantList &params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QVariantList &params = {});

private:
    friend class Database;
    Statement(DatabasePtr db, std::shared_ptr<StatementHandle> handle);

    DatabasePtr m_db;
    std::shared_ptr<StatementHandle> m_handle;
};

// Commits on commit(), rolls back when left without it: a change of several rows happens whole or not at all.
// Transactions nest: one opened inside another is a savepoint of the outer one, so a store's write can run
// inside a caller's transaction. An inner commit keeps its rows for the outer transaction to commit or roll
// back with everything else; an inner rollback undoes only its own rows.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    void rollback();

    Database &m_db;
    QByteArray m_savepoint; // empty for the outermost transaction
    bool m_done = false;
};

} // namespace pl

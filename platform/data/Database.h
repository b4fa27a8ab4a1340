#pragma once
// The program's data files: SQLCipher databases opened with the shared data password.
// Every value goes in as a bound parameter; statements never carry user text.

#include "platform/data/RuntimeError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pl {

// A failure of the data engine: its number is the engine's result code.
class DbError : public RuntimeError
{
public:
    using RuntimeError::RuntimeError;
};

using ColumnValues = std::vector<std::pair<QString, QVariant>>;

class Recordset;

class Database : public std::enable_shared_from_this<Database>
{
public:
    // Opens an existing file (never creates one) and checks the password right away,
    // since a wrong key only shows at the first statement.
    static std::shared_ptr<Database> open(const QString &path, const QString &password);
    // Creates a new, empty encrypted file; used by the data-file builder and by company creation.
    static std::shared_ptr<Database> create(const QString &path, const QString &password);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString path() const { return m_path; }

    // Runs one statement; returns the number of rows it changed.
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

    bool tableExists(const QString &table);
    bool columnExists(const QString &table, const QString &column);

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

private:
    sqlite3 *handle() const { return m_db; }

    Database(sqlite3 *db, QString path);
    static std::shared_ptr<Database> openWithFlags(const QString &path, const QString &password, int flags);
    friend class Recordset;
    friend class Statement;

    sqlite3 *m_db;
    QString m_path;
};

using DatabasePtr = std::shared_ptr<Database>;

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
    bool isNull(const QString &name) const;
    // The value as text, "" for null: how the windows put a field into a text box.
    QString text(const QString &name) const;
    double number(const QString &name) const;

private:
    friend class Database;
    Recordset(DatabasePtr db, sqlite3_stmt *stmt);
    void requireRow() const;

    DatabasePtr m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QHash<QString, int> m_fields;
    bool m_onRow = false;
};

// Commits on commit(), rolls back when left without it: a change of several rows happens whole or not at all.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace pl

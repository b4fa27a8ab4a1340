#pragma once
// A data file opened straight through SQLCipher's C interface with the settings of the program's own
// connections (page size, page cache, write-ahead log flushed at each commit), so that a case's raw twin
// differs from ours only by our code.

#ifndef SQLITE_HAS_CODEC
#define SQLITE_HAS_CODEC 1
#endif
#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <stdexcept>

namespace benchraw {

inline sqlite3 *openWithPageSize(const QByteArray &file, const QByteArray &key, int pageSize, const char *vfs)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, vfs) != SQLITE_OK) {
        sqlite3_close_v2(db);
        throw std::runtime_error("cannot open the file directly");
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_key(db, key.constData(), int(key.size()));
    const QByteArray pages = "PRAGMA cipher_page_size = " + QByteArray::number(pageSize);
    sqlite3_exec(db, pages.constData(), nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// With what sqlite3_key takes (the password, or a key derived already in the engine's raw form), through the
// file access of that name (nullptr: the engine's default).
inline sqlite3 *openKeyed(const QString &file, const QByteArray &key, const char *vfs = nullptr)
{
    const QByteArray path = QFile::encodeName(file);
    sqlite3 *db = openWithPageSize(path, key, 4096, vfs);
    if (!db)
        db = openWithPageSize(path, key, 1024, vfs);
    if (!db)
        throw std::runtime_error("cannot read the file directly");
    sqlite3_exec(db,
                 "PRAGMA foreign_keys = OFF; PRAGMA cache_size = -65536; PRAGMA journal_mode = WAL;"
                 "PRAGMA synchronous = FULL;",
                 nullptr, nullptr, nullptr);
    return db;
}

inline sqlite3 *open(const QString &file, const QString &password)
{
    return openKeyed(file, password.toUtf8());
}

} // namespace benchraw

#pragma once
// Rows for the book tests, written into a given company file: the window tests pass the program's open
// company, the store test a file of its own.

#include "platform/data/Database.h"

#include <QString>
#include <QVariant>

namespace booktest::bookrows {

// A book on the shelf; empty columns stay NULL.
inline void addBook(pl::Database &db, long long id, const QVariant &accession,
                    const QVariant &title = QStringLiteral("A Title"), const QVariant &barcode = {},
                    const QVariant &subject = QStringLiteral("General"))
{
    db.execute(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Subject, Edition, OT11, OT14) "
                              "VALUES (?, ?, ?, ?, '1st', 'Rack 1', ?)"),
               {id, accession, title, subject, barcode});
}

inline void addVoucher(pl::Database &db, long long voucherId, long long bookId,
                       const QString &type = QStringLiteral("Receipt"))
{
    db.execute(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, BookID) VALUES (?, ?, ?)"),
               {voucherId, type, bookId});
}

inline void addRights(pl::Database &db, const QString &position, const QString &add, const QString &modify,
                      const QString &remove, const QString &entry = QStringLiteral("Book"))
{
    db.execute(QStringLiteral("INSERT INTO UserProfile (Position, Entry, \"Add\", Modify, \"Delete\", Print) "
                              "VALUES (?, ?, ?, ?, ?, 'Y')"),
               {position, entry, add, modify, remove});
}

inline QVariant bookValue(pl::Database &db, long long id, const QString &column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM Book WHERE BookID = ?").arg(column), {id});
}

inline long long bookCount(pl::Database &db)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM Book")).toLongLong();
}

} // namespace booktest::bookrows

#pragma once
// The rules and statements of table Book for the book entry window: numbering, duplicate checks,
// saving, reading one book, and deleting.

#include "catalogue/BookRecord.h"
#include "platform/data/Database.h"

#include <optional>

namespace pagelark {

class BookStore
{
public:
    explicit BookStore(pl::Database &db) : m_db(db) {}
    // The store of the open company; a run-time error when no company is open.
    static BookStore ofCompany();

    // One more than the largest BookID (1 in an empty table).
    long long nextBookId();
    // One more than the largest numeric accession, in plain digits ("1" without any).
    QString nextAccessionNo();

    // Whether a stored book's accession number, or title, matches the typed text used as a Like pattern.
    bool accessionMatches(const QString &typed);
    bool titleMatches(const QString &typed);

    // Adds a new book under the key its record holds.
    void add(const BookRecord &book);
    // Writes a modified book again under its own key, whole or not at all.
    void replace(const BookRecord &book);

    // The key is compared as a number: 12.5 finds no book.
    std::optional<BookRecord> find(double bookId);
    // The book's Status, or nothing when there is no such book.
    std::optional<QString> status(double bookId);
    // True when the book exists and its Status is anything but "Available".
    bool isOut(double bookId);
    // True when any voucher, of either kind, names the book.
    bool hasVouchers(double bookId);
    void remove(double bookId);

    // The key a record's BookID text stands for (its numeric value, rounded).
    static long long keyOf(const QString &text);

private:
    bool matches(const QString &column, const QString &typed);
    void insert(const BookRecord &book);

    pl::Database &m_db;
};

} // namespace pagelark

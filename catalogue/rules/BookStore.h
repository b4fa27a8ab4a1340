#pragma once
// The rules and statements of table Book for the book entry window and the book list: numbering,
// duplicate checks, saving, reading one book, and deleting one or many.

#include "core/rules/records/BookRecord.h"
#include "platform/data/Database.h"

#include <optional>
#include <vector>

namespace pagelark {

// A book a bulk delete left in place, and why.
struct KeptBook
{
    enum class Reason {
        NamedByVoucher, // an issue or return voucher names it
        NotFound,       // no such book (deleted meanwhile)
    };
    qint64 bookId = 0;
    Reason reason = Reason::NotFound;
};

struct BookDeletion
{
    std::vector<qint64> deleted;
    std::vector<KeptBook> kept;
};

// A book added, written again or deleted one at a time is told through BookChanges once it is stored;
// the calls on many books (addAll, Batch, removeAll) leave it to their caller to show them afresh.
class BookStore
{
public:
    explicit BookStore(pl::Database &db) : m_db(db) {}
    // The store of the open company; a run-time error when no company is open.
    static BookStore ofCompany();

    // One more than the largest BookID (1 in an empty table).
    qint64 nextBookId();
    // One more than the largest numeric accession, in plain digits ("1" without any).
    QString nextAccessionNo();

    // Whether a stored book has this accession number, or this title: the typed text compared as text,
    // without regard to case ("1*" is no pattern). exceptBookId leaves out the book being changed.
    bool accessionTaken(const QString &accession, qint64 exceptBookId = 0);
    bool titleTaken(const QString &title);

    // Adds a new book and returns its key: the next BookID, chosen inside the inserting transaction
    // (the record's own BookID is not used).
    qint64 addNew(const BookRecord &book);
    // Adds new books in one transaction through one prepared statement, numbered on from the next
    // BookID; returns their keys in order. All are added or none.
    std::vector<qint64> addAll(const std::vector<BookRecord> &books);

    // Adds new books one at a time, for a caller that reads them as it goes (a spreadsheet import):
    // one transaction, one prepared statement, numbered on from the next BookID. Nothing stays
    // unless commit() is called.
    class Batch
    {
    public:
        explicit Batch(pl::Database &db);
        // Whether a stored book or one added in this batch has the accession number (compared as the
        // column compares, without regard to case).
        bool accessionTaken(const QString &accession);
        qint64 add(const BookRecord &book);
        void commit() { m_transaction.commit(); }

    private:
        pl::Transaction m_transaction;
        pl::Statement m_insert;
        pl::Statement m_accessionTaken;
        qint64 m_next;
    };
    // Writes a modified book again under its own key, whole or not at all.
    void replace(const BookRecord &book);

    std::optional<BookRecord> find(qint64 bookId);
    // The book's Status, or nothing when there is no such book.
    std::optional<QString> status(qint64 bookId);
    // True when the book exists and its Status is anything but "Available".
    bool isOut(qint64 bookId);
    // True when any voucher, of either kind, names the book.
    bool hasVouchers(qint64 bookId);
    void remove(qint64 bookId);
    // Deletes every listed book that no voucher names, in one transaction: should anything fail, no
    // book is deleted and the error is raised. Says which books it deleted and which it kept, and why.
    BookDeletion removeAll(const std::vector<qint64> &bookIds);

    // The key a record's BookID text stands for (its numeric value, rounded).
    static qint64 keyOf(const QString &text);

    // The statements behind the checks and numbers above, for reading their query plans.
    enum class Lookup { LargestAccession, AccessionTaken, AccessionTakenByOther, TitleTaken, VoucherNamesBook };
    static pl::BoundSql statement(Lookup lookup, const QString &text = QString(), qint64 bookId = 0);
    // The statement that adds one book: its values in BookColumn order, then AccessionVal and BarcodeVal.
    static const QString &insertStatement();

private:
    bool exists(Lookup lookup, const QString &text, qint64 bookId);

    pl::Database &m_db;
};

} // namespace pagelark

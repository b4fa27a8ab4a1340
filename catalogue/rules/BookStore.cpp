/*
 * Carries out BookStore's reads and writes on table Book. Every insert, whether single, replaced
 * or batched, uses insertStatement with values from rowValues, so both must list the columns in
 * the same order: BookColumn order, then AccessionVal and BarcodeVal. The single-book calls emit
 * BookChanges signals; addAll, Batch and removeAll emit none. statement builds each lookup's SQL
 * so the checks and plan inspection run the same text.
 */
#include "catalogue/rules/BookStore.h"

#include "catalogue/rules/BookChanges.h"
#include "core/rules/company/Numbering.h"
#include "core/rules/session/CompanyDatabase.h"
#include "platform/data/JetFunctions.h"
#include "platform/data/ValueText.h"

#include <QStringList>

namespace pagelark {

namespace {

// Number columns other than Cost are stored as whole numbers through keyOf; Cost keeps its
// fraction through Val.
bool isWholeNumberColumn(BookColumn column)
{
    return isBookNumberColumn(column) && column != BookColumn::Cost;
}

// Shared by replace, remove and removeAll.
const QString DeleteBook = QStringLiteral("DELETE FROM Book WHERE BookID = ?");

// The values of the insert statement: a book without a Status is on the shelf.
QVariantList rowValues(const BookRecord &book, qint64 bookId)
{
    QVariantList values;
    values.reserve(BookColumnCount + 2);
    // Runs in BookColumn index order to match insertStatement's column list. The record's own
    // BookID text is ignored in favour of bookId, and an empty Status is stored as "Available"
    // while "Issued" stays as typed.
    for (int i = 0; i < BookColumnCount; ++i) {
        const auto column = BookColumn(i);
        const QString &text = book[column];
        if (column == BookColumn::BookID)
            values << bookId;
        else if (isWholeNumberColumn(column))
            values << BookStore::keyOf(text);
        else if (column == BookColumn::Cost)
            values << pl::Val(text);
        else if (column == BookColumn::Status && text.isEmpty())
            values << QStringLiteral("Available");
        else
            values << text;
    }
    // These two extra values match AccessionVal and BarcodeVal, appended last in insertStatement,
    // which is why BookColumnCount + 2 is reserved.
    values << pl::Val(book[BookColumn::AccessionNo]) << pl::Val(book[BookColumn::OT14]);
    return values;
}

} // namespace

// Every column of a book row, the numeric values of the accession and barcode texts last: the list's
// orders and the next accession number read those from their indexes.
const QString &BookStore::insertStatement()
{
    // Built once: with N book columns it gives "INSERT INTO Book (...,AccessionVal,BarcodeVal)
    // VALUES (?,...,?)" with N + 2 marks.
    static const QString sql = [] {
        QStringList names;
        QStringList marks;
        for (int i = 0; i < BookColumnCount; ++i) {
            names << bookColumnName(BookColumn(i));
            marks << QStringLiteral("?");
        }
        names << QStringLiteral("AccessionVal") << QStringLiteral("BarcodeVal");
        marks << QStringLiteral("?") << QStringLiteral("?");
        return QStringLiteral("INSERT INTO Book (%1) VALUES (%2)").arg(names.join(u','), marks.join(u','));
    }();
    return sql;
}

BookStore BookStore::ofCompany()
{
    return BookStore(companyDatabase());
}

qint64 BookStore::keyOf(const QString &text)
{
    return pl::roundHalfEven(pl::Val(text));
}

pl::BoundSql BookStore::statement(Lookup lookup, const QString &text, qint64 bookId)
{
    // LargestAccession takes no parameters; the other lookups bind the text, the bookId or both.
    // The empty return after the switch is reached only by a value outside the enum.
    switch (lookup) {
    case Lookup::LargestAccession:
        return {QStringLiteral("SELECT Max(AccessionVal) FROM Book"), {}};
    case Lookup::AccessionTaken:
        return {QStringLiteral("SELECT 1 FROM Book WHERE AccessionNo = ? LIMIT 1"), {text}};
    case Lookup::AccessionTakenByOther:
        return {QStringLiteral("SELECT 1 FROM Book WHERE AccessionNo = ? AND BookID <> ? LIMIT 1"), {text, bookId}};
    case Lookup::TitleTaken:
        return {QStringLiteral("SELECT 1 FROM Book WHERE title = ? LIMIT 1"), {text}};
    case Lookup::VoucherNamesBook:
        return {QStringLiteral("SELECT 1 FROM Voucher WHERE BookID = ? LIMIT 1"), {bookId}};
    }
    return {};
}

bool BookStore::exists(Lookup lookup, const QString &text, qint64 bookId)
{
    const pl::BoundSql bound = statement(lookup, text, bookId);
    // Only whether the query yields a row matters; the selected 1 is never read.
    return m_db.query(bound.sql, bound.params).next();
}

qint64 BookStore::nextBookId()
{
    return nextNumber(m_db, NumberSeries::BookID);
}

QString BookStore::nextAccessionNo()
{
    // Reads the numeric copy AccessionVal that rowValues stores; a largest value of 120 gives
    // "121".
    const double largest = m_db.scalar(statement(Lookup::LargestAccession).sql).toDouble();
    return pl::numberText(largest + 1);
}

bool BookStore::accessionTaken(const QString &accession, qint64 exceptBookId)
{
    // Zero means no book to leave out, so a book keyed 0 can never be excluded.
    if (exceptBookId != 0)
        return exists(Lookup::AccessionTakenByOther, accession, exceptBookId);
    return exists(Lookup::AccessionTaken, accession, 0);
}

bool BookStore::titleTaken(const QString &title)
{
    return exists(Lookup::TitleTaken, title, 0);
}

qint64 BookStore::addNew(const BookRecord &book)
{
    // The lambda inserts under whatever key insertNumbered hands it, and saved is emitted only
    // after that call returns.
    const qint64 bookId = insertNumbered(m_db, NumberSeries::BookID,
                                         [&](qint64 key) { m_db.execute(insertStatement(), rowValues(book, key)); });
    emit BookChanges::instance().saved(bookId);
    return bookId;
}

std::vector<qint64> BookStore::addAll(const std::vector<BookRecord> &books)
{
    std::vector<qint64> keys;
    keys.reserve(books.size());
    // An exception from any add leaves the batch uncommitted; the keys come back in the order of
    // books.
    Batch batch(m_db);
    for (const BookRecord &book : books)
        keys.push_back(batch.add(book));
    batch.commit();
    return keys;
}

// Members initialise in declaration order, so the transaction is open before the statements are
// prepared and the next BookID is read; that number is read once, and later adds run on from it.
BookStore::Batch::Batch(pl::Database &db)
    : m_transaction(db), m_insert(db.prepare(insertStatement())),
      m_accessionTaken(db.prepare(statement(Lookup::AccessionTaken).sql)), m_next(nextNumber(db, NumberSeries::BookID))
{
}

bool BookStore::Batch::accessionTaken(const QString &accession)
{
    // A valid scalar means a row matched; the query runs inside the batch's transaction, so books
    // added earlier in it are seen.
    return m_accessionTaken.scalar({accession}).isValid();
}

qint64 BookStore::Batch::add(const BookRecord &book)
{
    m_insert.execute(rowValues(book, m_next));
    // Returns the key just used, then advances: from 41, three adds give 41, 42 and 43.
    return m_next++;
}

void BookStore::replace(const BookRecord &book)
{
    // changing is emitted before the delete, and the delete and insert share one transaction, so a
    // failing insert leaves the old row; saved follows only the commit.
    const qint64 bookId = keyOf(book[BookColumn::BookID]);
    emit BookChanges::instance().changing(bookId);
    pl::Transaction transaction(m_db);
    m_db.execute(DeleteBook, {bookId});
    m_db.execute(insertStatement(), rowValues(book, bookId));
    transaction.commit();
    emit BookChanges::instance().saved(bookId);
}

std::optional<BookRecord> BookStore::find(qint64 bookId)
{
    pl::Recordset row = m_db.query(QStringLiteral("SELECT * FROM Book WHERE BookID = ?"), {bookId});
    if (!row.next())
        return std::nullopt;
    return BookRecord::fromRow(row);
}

std::optional<QString> BookStore::status(qint64 bookId)
{
    pl::Recordset row = m_db.query(QStringLiteral("SELECT Status FROM Book WHERE BookID = ?"), {bookId});
    if (!row.next())
        return std::nullopt;
    return row.text(QStringLiteral("Status"));
}

bool BookStore::isOut(qint64 bookId)
{
    // A Status of NULL does not satisfy <> in SQL, so such a book is not counted as out.
    return m_db.query(QStringLiteral("SELECT 1 FROM Book WHERE BookID = ? AND Status <> 'Available'"), {bookId}).next();
}

bool BookStore::hasVouchers(qint64 bookId)
{
    return exists(Lookup::VoucherNamesBook, QString(), bookId);
}

void BookStore::remove(qint64 bookId)
{
    emit BookChanges::instance().changing(bookId);
    // changing is emitted even for a missing book; deleted only when a row was removed.
    if (m_db.execute(DeleteBook, {bookId}) > 0)
        emit BookChanges::instance().deleted(bookId);
}

BookDeletion BookStore::removeAll(const std::vector<qint64> &bookIds)
{
    BookDeletion result;
    pl::Transaction transaction(m_db);
    pl::Statement voucherNames = m_db.prepare(statement(Lookup::VoucherNamesBook).sql);
    pl::Statement deleteBook = m_db.prepare(DeleteBook);
    // The voucher check comes first, so a book any voucher names is never deleted. A key listed
    // twice deletes on its first pass and is kept as NotFound on its second, because that delete
    // affects no row.
    for (const qint64 bookId : bookIds) {
        if (voucherNames.scalar({bookId}).isValid())
            result.kept.push_back({bookId, KeptBook::Reason::NamedByVoucher});
        else if (deleteBook.execute({bookId}) > 0)
            result.deleted.push_back(bookId);
        else
            result.kept.push_back({bookId, KeptBook::Reason::NotFound});
    }
    transaction.commit();
    return result;
}

} // namespace pagelark

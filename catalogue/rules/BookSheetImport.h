#pragma once
// Adds books from rows of a book sheet (the export's layout: cells 2 to 24 carry Date to OT16).
// The import turns sheet rows into book records and says which rows it skipped; the book store
// numbers and writes them, all in one transaction: a failure or a cancel part-way adds no book.

#include "catalogue/rules/SheetImport.h"
#include "core/rules/records/BookRecord.h"
#include "platform/data/Database.h"
#include "platform/sheets/SheetReader.h"

#include <QList>
#include <QString>

namespace pagelark {

struct BookImportResult
{
    int added = 0;
    QList<int> blankRows;          // sheet rows without any book text
    QList<int> withoutAccession;   // rows with book text but no accession number
    QList<int> duplicateAccession; // accession already in the company (or earlier in the sheet)
    int cutCells = 0;              // cells longer than their box in the book window, cut to it

    int skipped() const { return int(blankRows.size() + withoutAccession.size() + duplicateAccession.size()); }
    // The closing message: the number of books added, then each kind of skipped row with its rows,
    // then the number of cells cut.
    QString message() const;
};

class BookSheetImport : public SheetImport
{
public:
    explicit BookSheetImport(pl::Database &companyDb) : m_db(companyDb) {}

    // Reads rows from to to of the workbook's first sheet (rows past its last used row hold nothing
    // and are not counted). Throws pl::RuntimeError, a failure at a sheet row naming that row, and
    // pl::sheets::SheetReadCancelled when progress cancels it.
    BookImportResult run(const QString &path, int from, int to, const Progress &progress = {});
    // run, giving the books added and the message.
    SheetImportOutcome importRows(const QString &path, int from, int to, const Progress &progress) override;

    // One sheet row as a new book: cells 2 to 24 into Date to OT16, each cut to its box in the book
    // window (counted in cutCells).
    static BookRecord bookOf(const pl::sheets::SheetRow &row, int &cutCells);

    // The number the file choice puts into the To box: the rows of the first sheet's used range.
    static int usedRowCount(const QString &path, const Progress &progress = {});

private:
    pl::Database &m_db;
};

} // namespace pagelark

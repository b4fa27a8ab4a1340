#pragma once
// Adds books from rows of a book sheet (the export's layout: cells 2 to 24 carry Date to OT16).
// The whole import is one transaction: a failure part-way adds no book at all.

#include "platform/data/Database.h"
#include "platform/sheets/SheetReader.h"

#include <QList>
#include <QString>
#include <optional>

namespace pagelark {

struct BookImportResult
{
    int added = 0;
    QList<int> blankRows;          // sheet rows without any book text
    QList<int> withoutAccession;   // rows with book text but no accession number
    QList<int> duplicateAccession; // accession already in the company (or earlier in the sheet)

    int skipped() const { return int(blankRows.size() + withoutAccession.size() + duplicateAccession.size()); }
    // The closing message: the number of books added, then each kind of skipped row with its rows.
    QString message() const;
};

// The From and To rows as typed; a refusal message when they cannot be used.
struct BookImportRange
{
    int from = 0;
    int to = 0;
    // "" when the texts give a usable range; otherwise the message to show (and which box to focus:
    // false for From, true for To).
    QString refusal;
    bool refusalOnTo = false;

    static BookImportRange fromTexts(const QString &fromText, const QString &toText);
};

class BookSheetImport
{
public:
    explicit BookSheetImport(pl::Database &companyDb) : m_db(companyDb) {}

    // Reads rows from to to of the sheet (rows past the sheet's last used row hold nothing and are
    // not counted). Throws pl::RuntimeError; a failure at a sheet row names that row.
    BookImportResult run(const pl::sheets::Sheet &sheet, int from, int to);

    // The number the file choice puts into the To box: the rows of the first sheet's used range.
    static int usedRowCount(const QString &path);

private:
    pl::Database &m_db;
};

} // namespace pagelark

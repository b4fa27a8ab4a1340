/*
 * Turns the rows of a book sheet into new books and reports which rows it skipped and why. run
 * reads the requested rows through SheetReader, sorts each into blank, without accession,
 * duplicate or added, and adds the kept ones through one BookStore::Batch that is committed only
 * after the last row, so an exception or cancel from the reader leaves nothing stored. message
 * turns the tallies into the closing text, and importRows joins the two for the SheetImport
 * interface.
 */
#include "catalogue/rules/BookSheetImport.h"

#include "catalogue/rules/BookSheetLayout.h"
#include "catalogue/rules/BookStore.h"
#include "catalogue/rules/BoxLimits.h"

namespace pagelark {

namespace {

constexpr int AccessionColumn = 3;

// Shows at most the first ten row numbers, then "..." when there are more: twelve rows 5 to 16
// give "5, 6, 7, 8, 9, 10, 11, 12, 13, 14, ...".
QString rowList(const QList<int> &rows)
{
    QStringList texts;
    constexpr int Shown = 10;
    for (int i = 0; i < rows.size() && i < Shown; ++i)
        texts << QString::number(rows[i]);
    if (rows.size() > Shown)
        texts << QStringLiteral("...");
    return texts.join(QStringLiteral(", "));
}

} // namespace

QString BookImportResult::message() const
{
    QString text = QString::number(added) + QStringLiteral(" records sucessfully fetched");
    // Adds a line only for a non-empty list, each starting with "\r": blankRows {7, 9} adds "\r2
    // blank rows skipped (row 7, 9)".
    const auto line = [&text](const QList<int> &rows, const QString &what) {
        if (!rows.isEmpty())
            text += QStringLiteral("\r%1 %2 skipped (row %3)").arg(QString::number(rows.size()), what, rowList(rows));
    };
    line(blankRows, blankRows.size() == 1 ? QStringLiteral("blank row") : QStringLiteral("blank rows"));
    line(withoutAccession, withoutAccession.size() == 1 ? QStringLiteral("row without an accession number")
                                                        : QStringLiteral("rows without an accession number"));
    line(duplicateAccession, duplicateAccession.size() == 1
                                 ? QStringLiteral("row whose accession number is already entered")
                                 : QStringLiteral("rows whose accession number is already entered"));
    // The cut-cell line always comes last, after the skipped-row lines.
    return text + cutCellsLine(cutCells);
}

BookRecord BookSheetImport::bookOf(const pl::sheets::SheetRow &row, int &cutCells)
{
    const auto &columns = bookSheetColumns();
    BookRecord book;
    // Starts at sheet column 2 because column 1 holds the running number; sheet column c is entry
    // c - 1 of the layout, so column 3 fills AccessionNo. cutCells is added to, never reset here.
    for (int c = 2; c <= BookSheetColumnCount; ++c) {
        const BookColumn column = columns[size_t(c - 1)].book;
        const pl::sheets::SheetCell &cell = row.cell(c);
        book[column] = fitToBox(cell.text, bookBoxLimit(column), cell.cut, cutCells);
    }
    return book;
}

BookImportResult BookSheetImport::run(const QString &path, int from, int to, const Progress &progress)
{
    BookImportResult result;
    pl::sheets::SheetReader reader(path);
    reader.setProgress(progress);
    BookStore::Batch batch(m_db);
    int nextRow = from; // rows the reader passes over hold no cell at all
    reader.readRows(from, to, BookSheetColumnCount, [&](const pl::sheets::SheetRow &row) {
        // Any row number the reader passed over since the last callback is recorded as blank: with
        // from = 4 and row 7 delivered first, rows 4, 5 and 6 are added.
        for (; nextRow < row.number; ++nextRow)
            result.blankRows << nextRow;
        nextRow = row.number + 1;
        // Only columns 2 to 24 are tested, so a row holding just a running number counts as blank.
        if (row.isBlank(2, BookSheetColumnCount)) {
            result.blankRows << row.number;
            return;
        }
        // Counted per row and added to the total only once the row is stored, so cells cut in
        // skipped rows are not reported.
        int cut = 0;
        const BookRecord book = bookOf(row, cut);
        const QString &accession = book[BookColumn::AccessionNo];
        // Tested after the cut to 50 characters; an accession of spaces alone counts as missing.
        if (accession.trimmed().isEmpty()) {
            result.withoutAccession << row.number;
            return;
        }
        // Checked with the accession as cut, untrimmed, before it is added, so a second row with
        // the same accession in the sheet is caught here.
        if (batch.accessionTaken(accession)) {
            result.duplicateAccession << row.number;
            return;
        }
        storeSheetRow(row.number, [&] { batch.add(book); });
        result.cutCells += cut;
        ++result.added;
    });
    // Reached only when every row was handled; an exception from readRows or an add skips the
    // commit.
    batch.commit();
    return result;
}

SheetImportOutcome BookSheetImport::importRows(const QString &path, int from, int to, const Progress &progress)
{
    const BookImportResult result = run(path, from, to, progress);
    return {result.added, result.message()};
}

int BookSheetImport::usedRowCount(const QString &path, const Progress &progress)
{
    return usedSheetRows(path, progress);
}

} // namespace pagelark

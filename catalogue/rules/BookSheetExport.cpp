/*
 * Writes the ticked books to a spreadsheet. write() reads each key with one prepared statement and
 * hands the rows, one call at a time, to writeRows(). writeRows() lays out a merged company row, a
 * merged title row, a header row and one numbered row per book, and gives each cell the type of
 * the book column it shows.
 */
#include "catalogue/rules/BookSheetExport.h"

#include "catalogue/rules/BookSheetLayout.h"
#include "catalogue/rules/ExportFile.h"
#include "platform/data/ValueText.h"
#include "platform/sheets/SheetError.h"
#include "platform/sheets/SheetWriter.h"

namespace pagelark {

namespace {

constexpr int TitleLastColumn = 17; // the title rows span A to Q
constexpr double DateColumnWidth = 11;

} // namespace

int BookSheetExport::writeRows(const QString &path, const QString &companyName,
                               const std::function<bool(Row &)> &nextRow)
{
    using pl::sheets::CellStyle;
    // Rows go out top to bottom, so the sheet streams to disk instead of growing in memory.
    pl::sheets::SheetWriter sheet(path, QString(), pl::sheets::RowOrder::TopToBottom);

    CellStyle companyStyle;
    companyStyle.bold = companyStyle.border = companyStyle.centred = true;
    companyStyle.fontSize = 12;
    CellStyle titleStyle;
    titleStyle.centred = true;
    CellStyle headerStyle;
    headerStyle.bold = headerStyle.border = true;
    headerStyle.fontSize = 11;
    headerStyle.fontColor = 0x000000;
    headerStyle.fillColor = 0xFFFFC0; // light yellow
    CellStyle dateStyle;
    dateStyle.numberFormat = QStringLiteral("dd-mmm-yy");
    const int company = sheet.addStyle(companyStyle);
    const int title = sheet.addStyle(titleStyle);
    const int header = sheet.addStyle(headerStyle);
    const int date = sheet.addStyle(dateStyle);

    // Rows 1 and 2 always span columns A to Q, whatever the number of sheet columns.
    sheet.mergeRange(1, 1, 1, TitleLastColumn, companyName, company);
    sheet.mergeRange(2, 1, 2, TitleLastColumn, QStringLiteral("BOOK LIST"), title);
    const auto &columns = bookSheetColumns();
    for (int c = 0; c < BookSheetColumnCount; ++c)
        sheet.writeText(BookSheetHeaderRow, c + 1, columns[size_t(c)].header, header);

    // One Row is reused for every book, and each call to nextRow overwrites slots 1 onward.
    Row values;
    int row = BookSheetHeaderRow;
    int written = 0;
    while (nextRow(values)) {
        ++row;
        ++written;
        // The first column counts the rows written from 1, so skipped keys leave no gaps in it.
        sheet.writeNumber(row, 1, written);
        for (int c = 1; c < BookSheetColumnCount; ++c) {
            const QVariant &value = values[size_t(c)];
            const BookColumn column = columns[size_t(c)].book;
            if (column == BookColumn::Date) {
                const QString text = pl::valueText(value);
                const std::optional<QDate> when = pl::parseDate(text);
                // Only dates from 1900 on become date cells. An earlier or unparsed date goes out
                // as text, and an empty Date leaves the cell blank.
                if (when && when->year() >= 1900)
                    sheet.writeDate(row, c + 1, *when, date);
                else if (!text.isEmpty())
                    sheet.writeText(row, c + 1, text); // a Date text that is no date goes as it is
            } else if (column == BookColumn::Cost) {
                // Cost goes out as a number only when it has text, so a null or empty cost leaves
                // the cell blank rather than 0.
                if (!value.isNull() && !pl::valueText(value).isEmpty())
                    sheet.writeNumber(row, c + 1, value.toDouble());
            } else {
                const QString text = pl::valueText(value);
                if (!text.isEmpty())
                    sheet.writeText(row, c + 1, text);
            }
        }
    }

    sheet.fitColumns(1, BookSheetColumnCount);
    // Column 2 gets its fixed width after the fit, so the fit cannot change it.
    sheet.setColumnWidth(2, 2, DateColumnWidth);
    sheet.close();
    return written;
}

int BookSheetExport::write(const QString &path, const QString &companyName, const std::vector<qint64> &bookIds)
{
    const auto &columns = bookSheetColumns();
    QStringList select{QStringLiteral("BookID")};
    for (int c = 1; c < BookSheetColumnCount; ++c)
        select << bookColumnName(columns[size_t(c)].book);
    pl::Statement read = m_db.prepare(
        QStringLiteral("SELECT %1 FROM Book WHERE BookID = ?").arg(select.join(QStringLiteral(", "))));
    // The iterator is captured by reference, so each call resumes after the last key read. Gone
    // keys are skipped within the same call, and false ends the rows once the keys run out.
    auto next = bookIds.begin();
    return writeRows(path, companyName, [&](Row &values) {
        while (next != bookIds.end()) {
            pl::Recordset book = read.query({*next++});
            if (!book.next())
                continue; // deleted since the list was filled
            // Slot 0 is left alone because writeRows puts the running number there, so the BookID
            // that was read is not copied.
            for (int c = 1; c < BookSheetColumnCount; ++c)
                values[size_t(c)] = book.value(c);
            return true;
        }
        return false;
    });
}

QString BookSheetExport::reserveExportFile(const QString &folder, const QDateTime &moment)
{
    return pagelark::reserveExportFile(folder, QStringLiteral("Book List"), moment);
}

} // namespace pagelark

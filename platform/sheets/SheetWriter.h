#pragma once
// Writes one worksheet of a new .xlsx workbook. Rows and columns count from 1, as the sheet shows
// them (A1 is row 1, column 1). Every failure throws pl::RuntimeError (ErrorNumber::Spreadsheet).

#include <QDate>
#include <QString>
#include <memory>
#include <optional>

namespace pl::sheets {

struct CellStyle
{
    bool bold = false;
    double fontSize = 0;              // 0 keeps the workbook's default (11)
    std::optional<quint32> fontColor; // 0xRRGGBB
    std::optional<quint32> fillColor; // 0xRRGGBB, solid fill
    bool border = false;              // thin continuous border on all four sides
    bool centred = false;             // horizontally centred
    QString numberFormat;             // e.g. "dd-mmm-yy"
};

enum class RowOrder {
    Any,        // cells may be written in any order; the whole sheet is kept in memory until close()
    TopToBottom // each row is written out once a later row is begun: much faster and smaller for long
                // sheets, but a cell written into an earlier row is lost
};

class SheetWriter
{
public:
    // Creates the workbook at path with one worksheet; nothing is on disk until close().
    SheetWriter(const QString &path, const QString &sheetName = QString(), RowOrder order = RowOrder::Any);
    ~SheetWriter();
    SheetWriter(const SheetWriter &) = delete;
    SheetWriter &operator=(const SheetWriter &) = delete;

    // A style to pass to the write calls; styles live as long as the writer.
    int addStyle(const CellStyle &style);

    void writeText(int row, int column, const QString &text, int style = -1);
    void writeNumber(int row, int column, double value, int style = -1);
    // A real date cell; give it a style with a date number format to show it as a date.
    void writeDate(int row, int column, const QDate &date, int style = -1);
    // Merges the range; the text goes into its top-left cell.
    void mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text, int style = -1);

    void setColumnWidth(int firstColumn, int lastColumn, double width);
    // Sets each column of the range to the width of its widest cell written so far (in characters
    // of the default font, as a spreadsheet's own fit does), at least minWidth.
    void fitColumns(int firstColumn, int lastColumn, double minWidth = 8.43);
    // The width fitColumns would give a column now.
    double fittedWidth(int column, double minWidth = 8.43) const;

    // Writes the file. The writer cannot be used afterwards.
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pl::sheets

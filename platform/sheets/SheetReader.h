#pragma once
// Reads the first worksheet of an .xlsx workbook (written by this program, a spreadsheet program or
// a script) into cell texts. Rows and columns count from 1, as the sheet shows them.
//
// A workbook is a zip of XML parts, so a small file can inflate to gigabytes or nest without end.
// Parts whose declared sizes pass the size bounds below are refused before anything is read, with a
// word to split the sheet. Every part is then read as a stream and the reading stops with a
// spreadsheet error once it passes one of the bounds, whatever it declared; only the rows asked for are
// kept. The errors name a part in words a user knows ("the sheet", "the sheet's list of texts").

#include <QString>
#include <exception>
#include <functional>
#include <vector>

namespace pl::sheets {

struct SheetLimits
{
    qint64 partBytes = 96LL * 1024 * 1024;   // inflated size of any one part
    qint64 totalBytes = 160LL * 1024 * 1024; // inflated size of all parts read for one request
    qint64 sharedStrings = 1000000;          // entries of the shared string table
    int depth = 64;                          // elements open inside one another
    int cellChars = 32767;                   // characters kept of one cell (a spreadsheet cell's own limit)
};

struct SheetCell
{
    enum class Kind { Empty, Text, Number, Boolean, Date, Error };
    Kind kind = Kind::Empty;
    double number = 0; // numbers and date serials
    QString text;      // the value as text: dates in the program's short-date form, booleans True/False
    bool cut = false;  // the cell held more than SheetLimits::cellChars characters; text keeps the first ones
};

struct SheetRow
{
    int number = 0;
    std::vector<SheetCell> cells; // index 0 = column 1

    const SheetCell &cell(int column) const;
    QString text(int column) const { return cell(column).text; }
    // True when no cell from firstColumn to lastColumn holds any text.
    bool isBlank(int firstColumn, int lastColumn) const;
};

class Sheet
{
public:
    // Rows holding at least one cell, first to last; 0 when the sheet is empty.
    int firstUsedRow() const { return m_rows.empty() ? 0 : m_rows.front().number; }
    int lastUsedRow() const { return m_rows.empty() ? 0 : m_rows.back().number; }
    // The number of rows of the used range, counted from its first row (a sheet using rows 3 to 12
    // counts 10), as a spreadsheet program's used range reports it.
    int usedRowCount() const { return m_rows.empty() ? 0 : lastUsedRow() - firstUsedRow() + 1; }

    const SheetCell &cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text; }
    // True when no cell of the row from firstColumn to lastColumn holds any text.
    bool isBlank(int row, int firstColumn, int lastColumn) const;

private:
    friend class SheetReader;
    const SheetRow *findRow(int row) const;
    std::vector<SheetRow> m_rows; // in row order
};

// Thrown out of a reading whose progress callback asked it to stop.
class SheetReadCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "reading cancelled"; }
};

class SheetReader
{
public:
    // Nothing is read until asked. The calls below throw pl::RuntimeError: ErrorNumber::FileNotFound
    // for a missing file, ErrorNumber::Spreadsheet for a file that is no readable workbook or passes
    // a bound.
    explicit SheetReader(const QString &path, const SheetLimits &limits = {});

    // Called now and then during usedRowCount and readRows with the share read so far (0 to 100); returning false
    // stops the reading with SheetReadCancelled.
    void setProgress(std::function<bool(int percent)> progress) { m_progress = std::move(progress); }

    // The number of rows of the first sheet's used range (see Sheet::usedRowCount), read from the
    // sheet alone: its texts are not looked at.
    int usedRowCount();
    // Calls onRow, in sheet order, for each row from first to last that holds a cell, with its cells
    // of columns 1 to lastColumn.
    void readRows(int first, int last, int lastColumn, const std::function<void(const SheetRow &)> &onRow);

    // Every row of the first sheet.
    static Sheet readFirstSheet(const QString &path, const SheetLimits &limits = {});

private:
    QString m_path;
    SheetLimits m_limits;
    std::function<bool(int)> m_progress;
};

} // namespace pl::sheets

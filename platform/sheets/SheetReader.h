#pragma once
// Reads the first worksheet of an .xlsx workbook (written by this program, a spreadsheet program or
// a script) into cell texts. Rows and columns count from 1, as the sheet shows them.

#include <QString>
#include <vector>

namespace pl::sheets {

struct SheetCell
{
    enum class Kind { Empty, Text, Number, Boolean, Date, Error };
    Kind kind = Kind::Empty;
    double number = 0; // numbers and date serials
    QString text;      // the value as text: dates in the program's short-date form, booleans True/False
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
    struct Row
    {
        int number = 0;
        std::vector<SheetCell> cells; // index 0 = column 1
    };
    const Row *findRow(int row) const;
    std::vector<Row> m_rows; // in row order
};

class SheetReader
{
public:
    // Throws pl::RuntimeError: ErrorNumber::FileNotFound for a missing file,
    // ErrorNumber::Spreadsheet for a file that is no readable workbook.
    static Sheet readFirstSheet(const QString &path);
};

} // namespace pl::sheets

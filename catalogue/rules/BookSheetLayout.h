#pragma once
// The book sheet's columns, shared by the export and the import: column 1 is the running number,
// columns 2 to 24 carry the same book columns in the same order, so an exported sheet imports again.

#include "core/rules/records/BookRecord.h"

#include <QString>
#include <array>

namespace pagelark {

struct BookSheetColumn
{
    QString header;  // text of the header row
    BookColumn book; // the Book column it carries (column 1 carries none)
};

inline constexpr int BookSheetColumnCount = 24;
inline constexpr int BookSheetTitleRows = 2; // company name, "BOOK LIST"
inline constexpr int BookSheetHeaderRow = 3;
inline constexpr int BookSheetFirstDataRow = 4;

// Index 0 is sheet column 1 ("Sr. No.").
const std::array<BookSheetColumn, BookSheetColumnCount> &bookSheetColumns();

} // namespace pagelark

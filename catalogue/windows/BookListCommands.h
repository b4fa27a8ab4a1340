#pragma once
// The book list's output commands: the spreadsheet export, the book list print and the barcode
// labels. Each works on the list's rows as the window hands them over and reports its own failure.

#include "catalogue/rules/LabelRows.h"

#include <QString>
#include <vector>

class QWidget;

namespace pagelark {

// Writes the books into a new workbook in the program folder's Exports/ and opens it with the
// desktop's spreadsheet program. Returns the file written, or "" after a failure (shown).
QString exportBookList(QWidget *window, const std::vector<qint64> &bookIds);

// Stages the books in Printing and previews BookList.rpt at 115%. False after a failure (shown).
bool printBookList(QWidget *window, const std::vector<qint64> &bookIds);

// Draws the label pictures into Bar/, writes the label rows and previews Report/Catalogue.rpt at
// 100% without Print. False after a failure (shown).
bool printBarcodeLabels(QWidget *window, const std::vector<LabelBook> &books);

} // namespace pagelark

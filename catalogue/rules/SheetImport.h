#pragma once
// The one shape of a spreadsheet import: a range of rows of a workbook's first sheet added in one
// transaction, with progress, giving the number of rows added and the message that closes the import.
// The book and the card imports each say their own closing message; a failed or cancelled import says
// what happened in one way for both.

#include "catalogue/rules/SheetRowRefused.h"

#include <QString>
#include <functional>

namespace pagelark {

struct SheetImportOutcome
{
    int added = 0;
    QString message;
};

class SheetImport
{
public:
    // Called now and then with the share done (0 to 100); returning false cancels the import.
    using Progress = std::function<bool(int percent)>;

    virtual ~SheetImport() = default;

    // Adds rows from to to of the workbook's first sheet, all or none. Throws pl::RuntimeError (a
    // SheetRowRefused when a row stopped it), and pl::sheets::SheetReadCancelled when progress cancels it (nothing is added then).
    virtual SheetImportOutcome importRows(const QString &path, int from, int to, const Progress &progress) = 0;
};

// The messages name one record of what an import adds: "book", "card".

// The message of an import of rows from to to that failed: the error, then that nothing was imported
// and, when a row stopped it, that the same rows can be imported again once that row is mended. A data
// file that another program held says so in plain words, and to try again once that program is done.
QString importFailedMessage(const QString &record, int from, int to, const pl::RuntimeError &error);
// The message of an import the user cancelled.
QString importCancelledMessage(const QString &record);

// The closing line about cells cut to their boxes ("" when none was cut), the same in every import.
QString cutCellsLine(int cutCells);

// The number the file choice puts into the To box: the rows of the first sheet's used range. Throws
// pl::RuntimeError, and pl::sheets::SheetReadCancelled when progress cancels it.
int usedSheetRows(const QString &path, const SheetImport::Progress &progress = {});

} // namespace pagelark

/*
 * Builds the closing texts shared by the spreadsheet imports, and counts a workbook's used rows
 * for the To box.
 */
#include "catalogue/rules/SheetImport.h"

#include "platform/data/DataFileTrouble.h"
#include "platform/sheets/SheetReader.h"

namespace pagelark {

QString importFailedMessage(const QString &record, int from, int to, const pl::RuntimeError &error)
{
    // The import is one transaction: whatever stopped it, the table is as it was.
    if (const std::optional<QString> trouble = pl::dataFileTroubleText(
            error, QStringLiteral("no %1 was imported").arg(record)))
        return *trouble;
    // Lines are parted by "\r". A data-file trouble text, when there is one, replaces this message
    // whole.
    QString text = error.messageText() + QStringLiteral("\rNo %1 was imported.").arg(record);
    // Only a SheetRowRefused adds the mend-and-retry sentence, and it names the refused row.
    if (const auto *refused = dynamic_cast<const SheetRowRefused *>(&error)) {
        // A one-row range reads "row 5"; a range from 5 to 40 reads "rows 5 to 40".
        const QString rows = from == to
                                 ? QStringLiteral("row %1").arg(from)
                                 : QStringLiteral("rows %1 to %2").arg(QString::number(from), QString::number(to));
        text += QStringLiteral(" Once row %1 is mended, %2 can be imported again.")
                    .arg(QString::number(refused->row()), rows);
    }
    return text;
}

QString importCancelledMessage(const QString &record)
{
    return QStringLiteral("The import was cancelled: no %1 was imported.").arg(record);
}

QString cutCellsLine(int cutCells)
{
    // No cut cells adds nothing. One cut cell takes the singular, and any other count takes the
    // plural.
    if (cutCells == 0)
        return QString();
    return cutCells == 1 ? QStringLiteral("\r1 cell was longer than its box takes and was cut")
                         : QStringLiteral("\r%1 cells were longer than their boxes take and were cut").arg(cutCells);
}

int usedSheetRows(const QString &path, const SheetImport::Progress &progress)
{
    pl::sheets::SheetReader reader(path);
    reader.setProgress(progress);
    return reader.usedRowCount();
}

} // namespace pagelark

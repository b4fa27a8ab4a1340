#include "catalogue/rules/SheetImport.h"

#include "platform/sheets/SheetReader.h"

namespace pagelark {

QString cutCellsLine(int cutCells)
{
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

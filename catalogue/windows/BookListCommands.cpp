/*
 * Runs the book list's three output commands, each inside guarded, which shows a failure in the
 * window and returns whether the work got through. Export and print take the chosen book keys.
 * Labels take the books themselves, because their barcodes are drawn.
 */
#include "catalogue/windows/BookListCommands.h"

#include "catalogue/rules/BookListPrint.h"
#include "catalogue/rules/BookSheetExport.h"
#include "catalogue/windows/BarcodeLabels.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/DataFiles.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/ExportedFile.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/preview/frmPrint1.h"
#include "platform/data/ProgramFolder.h"
#include "platform/widgets/Prompts.h"

#include <QDateTime>

namespace pagelark {

QString exportBookList(QWidget *window, const std::vector<qint64> &bookIds)
{
    QString path;
    const bool done = guarded(
        window,
        [&] {
            // A new file name is reserved in Exports/ from the current time before anything is
            // written.
            path = BookSheetExport::reserveExportFile(pl::programPath(QStringLiteral("\\Exports")),
                                                      QDateTime::currentDateTime());
            BookSheetExport(companyDatabase()).write(path, program().CurrentCompanyName, bookIds);
        },
        ErrorMessage::information());
    // After a failure no file is shown, and "" tells the caller that nothing was written.
    if (!done)
        return QString();
    // The workbook is saved, so a desktop without a spreadsheet program still has the file.
    showExportedFile(window, path, QStringLiteral("book list"));
    return path;
}

bool printBookList(QWidget *window, const std::vector<qint64> &bookIds)
{
    return guarded(
        window,
        [&] {
            BookListPrint(companyFile(), registryFile()).stage(bookIds);
            handOffReport({BookListPrint::templateName(), StagingTable::Printing, 115, false});
        },
        ErrorMessage::information());
}

bool printBarcodeLabels(QWidget *window, const std::vector<LabelBook> &books)
{
    return guarded(window, [&] {
        // The template's picture room is read first, so a template without a picture fails before
        // any picture or row is written.
        BarcodeLabels labels(pl::required(program().LabelDb), pl::programPath(QStringLiteral("\\Bar")),
                             BarcodeLabels::pictureRoom(pl::programPath(LabelRows::templateName())));
        const LabelRun run = labels.run(books);
        // Said before the preview, which shows the labels that can be printed; with none of them
        // printable there is nothing to preview.
        if (!run.refused.empty())
            pl::showMessage(window, refusedLabelsMessage(run, labels.longestBarcode()), pl::MessageIcon::Information,
                            QString());
        // The preview runs when some label was written, or when none was refused. For example,
        // three books whose barcodes are all too long give only the message.
        if (run.labels > 0 || run.refused.empty())
            handOffReport({LabelRows::templateName(), StagingTable::Cake, 100, true});
    });
}

} // namespace pagelark

#pragma once
// The spreadsheet import panel of the book list and the card window: pick a workbook, give the first
// and last sheet row, import them in one transaction under a progress bar, and close with the import's
// message. Hidden until the window's Import command shows it.

#include "catalogue/rules/SheetImport.h"
#include "platform/data/Database.h"

#include <QFrame>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace pagelark {

class ControlKit;
class ProposedNumber;

// Makes the import that writes through this connection.
using SheetImportMaker = std::function<std::unique_ptr<SheetImport>(pl::Database &companyDb)>;

// Imports rows from to to of the workbook under a progress bar, off the window's thread, through a
// connection of its own to the open company's file, in one transaction that a cancel or a failure rolls
// back. Nothing when it was cancelled; a run-time error is raised again on the window's thread.
std::optional<SheetImportOutcome> importWithProgress(QWidget *window, const SheetImportMaker &makeImport,
                                                     const QString &path, int from, int to);

class SheetImportPanel : public QFrame
{
    Q_OBJECT
public:
    struct Setup
    {
        // What the sheet holds, "Books" or "Cards": step 1 and the sample file's name say it.
        QString records;
        // One of them, "book" or "card": a failed or cancelled import says none was imported.
        QString record;
        // The import writing through the connection importWithProgress opens.
        SheetImportMaker import;
        // Asked first: the message refusing the import when the user may not add these records,
        // nothing when they may. No check when not given.
        std::function<std::optional<QString>()> refusal = {};
    };

    // The book list's look: the steps one under the other, the sample file's note last, the panel
    // fitted to its contents.
    SheetImportPanel(Setup setup, QWidget *window);
    // The card window's look: the steps at fixed places inside the rectangle (twips) of the window,
    // on yellow, built with the window's kit.
    SheetImportPanel(Setup setup, QWidget *window, const ControlKit &kit, const QRect &twips);

    QLabel *lblClose = nullptr;
    QPushButton *cmdSelectExcelFile = nullptr;
    QLineEdit *txtPath = nullptr;
    QLineEdit *txtFromRow = nullptr;
    QLineEdit *txtToRow = nullptr;
    QPushButton *cmdImportData = nullptr;

    // The sample sheet the note names, in the program folder.
    QString sampleFileName() const;

    // The file choice: a chosen workbook goes into the path box, and the path box's workbook gives the
    // To row (the rows of its used range); a workbook that cannot be read leaves the To row as it is.
    void cmdSelectExcelFile_Click();
    // The import of the rows From to To, in one transaction. A failure or a Cancel leaves the panel open
    // and says that nothing was imported.
    void GetImportNewRecord();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrangeInRows();
    void arrangeAtPlaces(const ControlKit &kit);
    void connectControls();

    Setup m_setup;
    ProposedNumber *m_toRow = nullptr;
};

} // namespace pagelark

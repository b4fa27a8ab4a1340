/*
 * Builds the hidden import panel and runs its two actions. The header's X label is watched through
 * eventFilter and hides the panel, and the grid lays out three steps. Choosing a file fills the
 * path box and, from the workbook's used rows, the To box. Importing first checks the From and To
 * texts, then runs BookSheetImport inside guarded and runImport. Only a finished import shows its
 * message and hides the panel.
 */
#include "catalogue/windows/BookImportPanel.h"

#include "core/controls/ChildWindow.h"
#include "core/controls/Colours.h"
#include "core/controls/FocusReturn.h"
#include "catalogue/rules/BookSheetImport.h"
#include "catalogue/rules/ImportRowRange.h"
#include "catalogue/windows/ImportRun.h"
#include "core/controls/GuardedAction.h"
#include "core/controls/Messages.h"
#include "core/controls/Styling.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pagelark {

namespace {

QLabel *stepLabel(const QString &text)
{
    QLabel *label = boldLabel(text, 9);
    textColour(label, Colours::FieldText);
    return label;
}

} // namespace

BookImportPanel::BookImportPanel(QWidget *parent)
    : QFrame(parent), lblClose(new QLabel(QStringLiteral("X"))),
      cmdSelectExcelFile(new QPushButton(QStringLiteral("&Select Excel File"))), txtPath(new QLineEdit),
      txtFromRow(new QLineEdit), txtToRow(new QLineEdit), cmdImportData(new QPushButton(QStringLiteral("&Import Data")))
{
    setFrameShape(QFrame::Box);
    fillColour(this, Colours::PanelBack);

    QLabel *title = boldLabel(QStringLiteral("EXCEL DATA IMPORT UTILITY "), 10);
    fillColour(title, Colours::Band);
    textColour(title, Colours::White);
    title->setContentsMargins(6, 3, 6, 3);
    setFontSize(lblClose, 10);
    fillColour(lblClose, Colours::Band);
    textColour(lblClose, Colours::White);
    lblClose->setContentsMargins(6, 3, 6, 3);
    lblClose->setCursor(Qt::PointingHandCursor);
    // Lets the X act as a close button: eventFilter hides the panel on a mouse release over it.
    lblClose->installEventFilter(this);

    auto *note = new QLabel(
        QStringLiteral("Sample Excel file format is given in \"%1\" file in your application folder")
            .arg(sampleFileName()));
    note->setWordWrap(false);
    // Widths are given in twips and turned into pixels for the screen.
    txtPath->setMinimumWidth(pl::twipsToPixels(4200));
    txtFromRow->setMaximumWidth(pl::twipsToPixels(1200));
    txtToRow->setMaximumWidth(pl::twipsToPixels(1200));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 8);
    grid->setHorizontalSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(title, 1);
    header->addWidget(lblClose);
    grid->addLayout(header, 0, 0, 1, 4);
    // Passing row++ with a row's last widget moves the next widgets one grid row down.
    int row = 1;
    // Places a widget one row high, spanning span columns, aligned left in its cell.
    const auto indent = [grid](QWidget *widget, int r, int column, int span = 1) {
        grid->addWidget(widget, r, column, 1, span, Qt::AlignLeft);
    };
    indent(stepLabel(QStringLiteral("Step 1.")), row, 0);
    indent(new QLabel(QStringLiteral("Select Excel File that contains Books Data Import")), row++, 1, 3);
    indent(cmdSelectExcelFile, row++, 1, 1);
    indent(new QLabel(QStringLiteral("Excel File Path")), row, 1);
    indent(txtPath, row++, 2, 2);
    indent(stepLabel(QStringLiteral("Step 2.")), row, 0);
    indent(new QLabel(QStringLiteral("Enter Total No. of Entries to import")), row++, 1, 3);
    indent(new QLabel(QStringLiteral("From Row No.")), row, 1);
    indent(txtFromRow, row++, 2);
    indent(new QLabel(QStringLiteral("To Row No.")), row, 1);
    indent(txtToRow, row++, 2);
    indent(stepLabel(QStringLiteral("Step 3.")), row, 0);
    indent(new QLabel(QStringLiteral("Confirm and import")), row++, 1, 3);
    indent(cmdImportData, row++, 1);
    indent(note, row++, 0, 4);
    grid->setColumnMinimumWidth(0, 60);
    // Only column 3 stretches, so the labels and boxes keep their widths when the panel widens.
    grid->setColumnStretch(3, 1);
    note->setContentsMargins(8, 4, 8, 0);

    connect(cmdSelectExcelFile, &QPushButton::clicked, this, &BookImportPanel::cmdSelectExcelFile_Click);
    connect(cmdImportData, &QPushButton::clicked, this, &BookImportPanel::GetImportNewRecord);
    // Sized to its contents while it is built, then hidden.
    adjustSize();
    hide();
}

void BookImportPanel::cmdSelectExcelFile_Click()
{
    const QString chosen = pl::Prompts::instance().openFileName(this, QStringLiteral("Select Only Excel File"),
                                                                QString(),
                                                                QStringLiteral("Apps (*.xlsx);;All files (*)"));
    // A cancelled dialog gives "" and leaves the path box as it was, so a path typed into the box
    // still gives the To row.
    if (!chosen.isEmpty())
        txtPath->setText(chosen);
    if (txtPath->text().isEmpty())
        return;
    // A file that is no readable workbook leaves the To row alone; the import then says why.
    if (const std::optional<int> rows = countSheetRows(this, txtPath->text()))
        txtToRow->setText(QString::number(*rows));
}

void BookImportPanel::GetImportNewRecord()
{
    const ImportRowRange range = ImportRowRange::fromTexts(txtFromRow->text(), txtToRow->text());
    if (range.refusal) {
        // Focus goes to the box at fault: the To box when the refusal names it, otherwise the From
        // box.
        tell(this, *range.refusal, range.refusal->field == ImportRowField::To ? txtToRow : txtFromRow, std::nullopt);
        return;
    }
    // The progress bar and the message leave the list window without a focused control.
    const FocusReturn focusBack(this);
    BookImportResult result;
    // Stays false unless runImport reports that the import finished. Together with done, it keeps
    // a failed or unfinished import from showing a message or hiding the panel.
    bool finished = false;
    const QString path = txtPath->text();
    const bool done = guarded(
        this,
        [&] {
            finished = runImport(this, [&](pl::Database &db, const BookSheetImport::Progress &progress) {
                // The result is copied out of the callback, so its message is shown after
                // runImport returns.
                result = BookSheetImport(db).run(path, range.from, range.to, progress);
            });
        },
        ErrorMessage::information());
    if (!done || !finished)
        return;
    pl::showMessage(this, result.message());
    hidePanel(this);
}

bool BookImportPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the release from reaching the label; every other event goes on to
    // QFrame.
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace pagelark

/*
 * A hidden panel that walks the user through a workbook import in three steps: choose a file, give
 * a row range, confirm. It has two layouts, a grid that sizes itself and fixed twip positions from
 * a ControlKit. Either one creates the control pointers, and connectControls wires them
 * afterwards, so it must run after the layout. Choosing a file counts the workbook's rows and
 * proposes that count as the To row. Importing checks the setup's refusal and then the range, and
 * runs on a connection of its own under a progress bar, reporting the outcome, a failure or a
 * cancel.
 */
#include "catalogue/windows/SheetImportPanel.h"

#include "catalogue/rules/ImportRowRange.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/ControlKit.h"
#include "core/windows/controls/FocusReturn.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/ProgressRun.h"
#include "core/windows/controls/ProposedNumber.h"
#include "core/windows/controls/Styling.h"
#include "platform/data/Settings.h"
#include "platform/sheets/SheetReader.h"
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

const QString Title = QStringLiteral("EXCEL DATA IMPORT UTILITY ");
const QString Step1 = QStringLiteral("Step 1.");
const QString Step2 = QStringLiteral("Step 2.");
const QString Step3 = QStringLiteral("Step 3.");
const QString PathCaption = QStringLiteral("Excel File Path");
const QString EntriesStep = QStringLiteral("Enter Total No. of Entries to import");
const QString ConfirmStep = QStringLiteral("Confirm and import");
const QString FromCaption = QStringLiteral("From Row No.");
const QString ToCaption = QStringLiteral("To Row No.");

// records names the kind of data; with "Card" this reads "Select Excel File that contains Card
// Data Import".
QString fileStep(const QString &records)
{
    return QStringLiteral("Select Excel File that contains %1 Data Import").arg(records);
}

QString sampleNote(const QString &sampleFile)
{
    return QStringLiteral("Sample Excel file format is given in \"%1\" file in your application folder")
        .arg(sampleFile);
}

// Step numbers in the grid layout are bold 9-point text in the field text colour.
QLabel *stepLabel(const QString &text)
{
    QLabel *label = boldLabel(text, 9);
    textColour(label, Colours::FieldText);
    return label;
}

// Reads the workbook under the progress bar; false when the reading was cancelled.
bool readUnderProgress(QWidget *window, const QString &label,
                       const std::function<void(const SheetImport::Progress &)> &read)
{
    // A cancel thrown by the reader becomes false; any other exception passes on to the caller.
    return runWithProgress(window, label, [&](const ProgressReport &progress) {
        try {
            read(progress);
            return true;
        } catch (const pl::sheets::SheetReadCancelled &) {
            return false;
        }
    });
}

// The file choice's count of the rows of the workbook's used range; nothing when the workbook cannot be
// read or the count was cancelled (no message either way).
std::optional<int> countSheetRows(QWidget *window, const QString &path)
{
    int rows = 0;
    bool counted = false;
    try {
        counted = readUnderProgress(window, QStringLiteral("Counting the rows of the workbook ..."),
                                    [&](const SheetImport::Progress &progress) {
                                        rows = usedSheetRows(path, progress);
                                    });
    } catch (const pl::RuntimeError &) {
        return std::nullopt;
    }
    return counted ? std::optional(rows) : std::nullopt;
}

} // namespace

// Returns nothing when cancelled. Run-time errors, whether from opening the database or from
// reading the rows, reach the caller, which turns them into a message.
std::optional<SheetImportOutcome> importWithProgress(QWidget *window, const SheetImportMaker &makeImport,
                                                     const QString &path, int from, int to)
{
    // The window's connection stays with the window; the import writes through its own.
    const QString companyFile = companyDatabase().path();
    const QString password = pl::Settings::dataPassword();
    SheetImportOutcome outcome;
    const bool finished = readUnderProgress(window, QStringLiteral("Importing the rows of the workbook ..."),
                                            [&](const SheetImport::Progress &progress) {
                                                // The connection lives only for the length of the
                                                // work and is released when it ends.
                                                const pl::DatabasePtr db = pl::Database::open(companyFile, password);
                                                // The importer made for this connection reads rows
                                                // from to to and reports through progress, which
                                                // lets Cancel stop it.
                                                outcome = makeImport(*db)->importRows(path, from, to, progress);
                                            });
    return finished ? std::optional(outcome) : std::nullopt;
}

// This constructor builds the grid layout. The one below places the frame in the window at a twip
// rectangle and puts each control at a fixed twip position.
SheetImportPanel::SheetImportPanel(Setup setup, QWidget *window) : QFrame(window), m_setup(std::move(setup))
{
    arrangeInRows();
    connectControls();
}

SheetImportPanel::SheetImportPanel(Setup setup, QWidget *window, const ControlKit &kit, const QRect &twips)
    : m_setup(std::move(setup))
{
    placed(window, twips, this);
    arrangeAtPlaces(kit);
    connectControls();
}

// Column 0 holds the step numbers, column 1 the captions and buttons, and columns 2 to 3 the entry
// boxes.
void SheetImportPanel::arrangeInRows()
{
    setFrameShape(QFrame::Box);
    fillColour(this, Colours::PanelBack);

    QLabel *title = boldLabel(Title, 10);
    fillColour(title, Colours::Band);
    textColour(title, Colours::White);
    title->setContentsMargins(6, 3, 6, 3);
    lblClose = new QLabel(QStringLiteral("X"));
    setFontSize(lblClose, 10);
    fillColour(lblClose, Colours::Band);
    textColour(lblClose, Colours::White);
    lblClose->setContentsMargins(6, 3, 6, 3);

    cmdSelectExcelFile = new QPushButton(QStringLiteral("&Select Excel File"));
    txtPath = new QLineEdit;
    txtFromRow = new QLineEdit;
    txtToRow = new QLineEdit;
    cmdImportData = new QPushButton(QStringLiteral("&Import Data"));
    auto *note = new QLabel(sampleNote(sampleFileName()));
    note->setWordWrap(false);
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
    int row = 1;
    // Widgets stay at their natural width at the left of their cells. A row index is advanced only
    // after the last widget placed in that row.
    const auto indent = [grid](QWidget *widget, int r, int column, int span = 1) {
        grid->addWidget(widget, r, column, 1, span, Qt::AlignLeft);
    };
    indent(stepLabel(Step1), row, 0);
    indent(new QLabel(fileStep(m_setup.records)), row++, 1, 3);
    indent(cmdSelectExcelFile, row++, 1, 1);
    indent(new QLabel(PathCaption), row, 1);
    indent(txtPath, row++, 2, 2);
    indent(stepLabel(Step2), row, 0);
    indent(new QLabel(EntriesStep), row++, 1, 3);
    indent(new QLabel(FromCaption), row, 1);
    indent(txtFromRow, row++, 2);
    indent(new QLabel(ToCaption), row, 1);
    indent(txtToRow, row++, 2);
    indent(stepLabel(Step3), row, 0);
    indent(new QLabel(ConfirmStep), row++, 1, 3);
    indent(cmdImportData, row++, 1);
    indent(note, row++, 0, 4);
    // Column 3 takes all spare width, so the other columns keep their natural sizes.
    grid->setColumnMinimumWidth(0, 60);
    grid->setColumnStretch(3, 1);
    note->setContentsMargins(8, 4, 8, 0);
    // The frame takes the size the grid asks for.
    adjustSize();
}

void SheetImportPanel::arrangeAtPlaces(const ControlKit &kit)
{
    fillColour(this, Colours::Yellow);
    setFrameShape(QFrame::Box);
    // Returns the label it colours, so lblClose can be assigned in the same line.
    const auto red = [](QLabel *item) {
        textColour(item, Colours::Red);
        return item;
    };
    const QFont heading = calibri(14.25, true);
    const QFont step = calibri(11, true);
    const QFont stepText = calibri(9.75, false, true);
    // All rectangles are in twips, inside the panel.
    red(kit.label(this, QRect(2760, 120, 4905, 345), Title, heading));
    lblClose = red(kit.label(this, QRect(9720, 120, 225, 345), QStringLiteral("X"), heading));
    red(kit.label(this, QRect(480, 840, 1155, 345), Step1, step));
    red(kit.label(this, QRect(2160, 840, 4830, 285), fileStep(m_setup.records), stepText));
    kit.label(this, QRect(2880, 1320, 1815, 255), PathCaption);
    cmdSelectExcelFile = kit.button(this, QRect(360, 1560, 2280, 525), QStringLiteral("&Select Excel File"));
    // Only the three entry boxes use this copied look, with bold blue text on white; every other
    // control keeps the kit's look.
    ControlLook valueLook = kit.look();
    valueLook.boxFont = calibri(11, true);
    valueLook.boxBack = Colours::White;
    valueLook.boxText = Colours::Blue;
    const ControlKit values(valueLook);
    txtPath = values.entryBox(this, QRect(2880, 1560, 6855, 450));
    red(kit.label(this, QRect(840, 2160, 8760, 285), sampleNote(sampleFileName()), stepText));
    red(kit.label(this, QRect(600, 3000, 1155, 345), Step2, step));
    red(kit.label(this, QRect(2040, 3000, 3480, 285), EntriesStep, stepText));
    red(kit.label(this, QRect(6000, 3000, 1155, 345), Step3, step));
    red(kit.label(this, QRect(7440, 3000, 1935, 285), ConfirmStep, stepText));
    kit.label(this, QRect(600, 3480, 1815, 255), FromCaption);
    kit.label(this, QRect(3240, 3480, 1815, 255), ToCaption);
    txtFromRow = values.entryBox(this, QRect(360, 3720, 2415, 450));
    txtToRow = values.entryBox(this, QRect(2880, 3720, 2535, 450));
    cmdImportData = kit.button(this, QRect(6480, 3600, 2760, 525), QStringLiteral("&Import Data"));
}

void SheetImportPanel::connectControls()
{
    // The close control is a label, so its clicks reach eventFilter through this filter.
    lblClose->setCursor(Qt::PointingHandCursor);
    lblClose->installEventFilter(this);
    connect(cmdSelectExcelFile, &QPushButton::clicked, this, &SheetImportPanel::cmdSelectExcelFile_Click);
    connect(cmdImportData, &QPushButton::clicked, this, &SheetImportPanel::GetImportNewRecord);
    // The rows of the workbook are a proposal: a To row typed over it replaces it.
    m_toRow = new ProposedNumber(txtToRow, [] { return true; });
    // The panel starts hidden; something else must show it.
    hide();
}

QString SheetImportPanel::sampleFileName() const
{
    // With records "Card" this gives "Card Data Import.xlsx".
    return QStringLiteral("%1 Data Import.xlsx").arg(m_setup.records);
}

void SheetImportPanel::cmdSelectExcelFile_Click()
{
    const QString chosen = pl::Prompts::instance().openFileName(this, QStringLiteral("Select Only Excel File"),
                                                                QString(),
                                                                QStringLiteral("Apps (*.xlsx);;All files (*)"));
    // A cancelled file dialog returns an empty name, which keeps the earlier path, and that path
    // is then counted again.
    if (!chosen.isEmpty())
        txtPath->setText(chosen);
    if (txtPath->text().isEmpty())
        return;
    // A file that is no readable workbook leaves the To row alone; the import then says why.
    if (const std::optional<int> rows = countSheetRows(this, txtPath->text()))
        m_toRow->propose(QString::number(*rows));
}

void SheetImportPanel::GetImportNewRecord()
{
    // A refusal is a reason not to import at all. When asking for it fails, guarded returns false
    // and the import stops.
    if (m_setup.refusal) {
        std::optional<QString> refusal;
        if (!guarded(
                this, [&] { refusal = m_setup.refusal(); }, ErrorMessage::information()))
            return;
        if (refusal) {
            tell(this, *refusal, pl::MessageIcon::Critical);
            return;
        }
    }
    // The range is checked before any reading. A refusal names the box it is about, From or To,
    // and that box goes with the message.
    const ImportRowRange range = ImportRowRange::fromTexts(txtFromRow->text(), txtToRow->text());
    if (range.refusal) {
        tell(this, *range.refusal, range.refusal->field == ImportRowField::To ? txtToRow : txtFromRow, std::nullopt);
        return;
    }
    // The progress bar and the message leave the window without a focused control.
    const FocusReturn focusBack(this);
    std::optional<SheetImportOutcome> outcome;
    try {
        outcome = importWithProgress(this, m_setup.import, txtPath->text(), range.from, range.to);
    } catch (const pl::RuntimeError &error) {
        tell(this, importFailedMessage(m_setup.record, range.from, range.to, error));
        return;
    }
    // After a cancel the panel stays open, so the user can try again.
    if (!outcome) {
        tell(this, importCancelledMessage(m_setup.record));
        return;
    }
    tell(this, outcome->message, pl::MessageIcon::None, std::nullopt);
    // The panel hides only after a finished import.
    hidePanel(this);
}

bool SheetImportPanel::eventFilter(QObject *watched, QEvent *event)
{
    // A release on the close label hides the panel and is used up; every other event takes the
    // frame's usual path.
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace pagelark

/*
 * Lists the companies found below a root folder and opens the chosen one. The constructor fills
 * the path box from the registry and walks the folders on the window's thread; a 1 ms timer then
 * hands the found folders to a QtConcurrent batch that reads each company file on worker threads,
 * and listBatchRead adds their rows when the batch finishes. Each walk bumps a generation counter,
 * so a batch started for an older walk is ignored. Typed letters build a name filter passed to
 * every read; Enter or a double click opens the current row and moves on to the sign-in window.
 */
#include "core/windows/company/frmCompanyList.h"

#include "core/rules/company/CompanyOpener.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/company/frmLogin.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/MainWorkspace.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "core/windows/controls/WindowNames.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentMap>

namespace pagelark {

namespace {

// Order matches setHeaderLabels; DataFileColumn and FolderColumn are hidden but their text is
// still read for opening a company and for F10 and F12.
enum Column { NameColumn, DataFileColumn, FolderColumn, CityColumn };

// The trailing blanks pad the caption before the date that Lv1_ItemClick appends.
const QString LastEntryCaption = QStringLiteral("Last Entry Date :   ");

// A folder that cannot be listed is reported without the blank after the line break.
const ErrorMessage WalkError{&ErrorMessage::textWithoutBlank, pl::MessageIcon::Information};

// Only unaccented a to z and A to Z count; other letters, digits and punctuation never reach the
// filter.
bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace

frmCompanyList::frmCompanyList(QWidget *parent)
    : ChildWindow(parent), lblHeader(new QLabel(QStringLiteral("SELECT COMPANY"))), lblSearch(new QLabel),
      cmdNew(new QPushButton(QStringLiteral("&Create A New Company"))),
      cmdClose(new QPushButton(QStringLiteral("&Close"))), Label5(new QLabel(QStringLiteral("Look in Data Path : "))),
      txtPath(new QLineEdit), cmdEdit(new QPushButton), Lv1(new QTreeWidget),
      Label4(new QLabel(QStringLiteral("Company Database Path : "))), txtSearch(new QLineEdit),
      lblLastEntry(new QLabel(QStringLiteral("Last Entry Date : "))), Timer2(new QTimer(this))
{
    setWindowTitle(QStringLiteral("SELECT COMPANY"));
    // The window size and every rectangle below are given in twips.
    setFixedSize(pl::twipsToPixels(QSize(15255, 9795)));
    fillColour(this, Colours::CompanyListBack);

    auto *band = placed(this, QRect(0, 0, 15255, 735), new QWidget);
    fillColour(band, Colours::CompanyBand);
    textColour(band, Colours::White);
    setFontSize(lblHeader, 14);
    placed(band, QRect(120, 150, 4000, 435), lblHeader);
    placed(band, QRect(4300, 225, 5000, 285), lblSearch);
    placed(band, QRect(10050, 150, 2850, 435), cmdNew);
    placed(band, QRect(13000, 150, 2100, 435), cmdClose);

    // Placed first so the list is first in the tab order and has the focus when the window opens.
    placed(this, QRect(120, 1320, 15015, 6780), Lv1);
    placed(this, QRect(120, 900, 2000, 285), Label5);
    placed(this, QRect(2160, 855, 10050, 330), txtPath);
    fieldColours(txtPath, Colours::CompanyListBack, Colours::BandBorder);
    placed(this, QRect(12300, 840, 450, 360), cmdEdit);
    cmdEdit->setText(QStringLiteral("..."));
    cmdEdit->setFocusPolicy(Qt::NoFocus);
    placed(this, QRect(120, 8325, 2400, 285), Label4);
    placed(this, QRect(2520, 8280, 9000, 330), txtSearch);
    fieldColours(txtSearch, Colours::CompanySearchBack, Colours::Black);
    placed(this, QRect(120, 8820, 6000, 285), lblLastEntry);
    setTabOrder(Lv1, txtPath);

    // Loading: columns, search label, stripes, root, walk.
    setPlacement(Placement::TopLeft);
    Lv1->setRootIsDecorated(false);
    Lv1->setUniformRowHeights(true);
    Lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv1->setHeaderLabels({QStringLiteral("Company Name"), QStringLiteral("CompanyID"), QStringLiteral("Path"),
                          QStringLiteral("City")});
    // A width of 0 both sizes the column to nothing and hides it, so only name and city show.
    const int widths[] = {9000, 0, 0, 3500};
    for (int column = 0; column < 4; ++column) {
        Lv1->setColumnWidth(column, pl::twipsToPixels(widths[column]));
        Lv1->setColumnHidden(column, widths[column] == 0);
    }
    fillColour(lblSearch, Colours::CompanyBand);
    StripeListView(Lv1, Colours::White, Colours::StripeBack);
    Lv1->setFocus();

    connect(cmdNew, &QPushButton::clicked, this, &frmCompanyList::cmdNew_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCompanyList::cmdClose_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmCompanyList::cmdEdit_Click);
    connect(Lv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { Lv1_ItemClick(item); });
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, [this] { Lv1_DblClick(); });
    connect(&m_batch, &QFutureWatcher<FolderReading>::finished, this, &frmCompanyList::listBatchRead);
    connect(Timer2, &QTimer::timeout, this, &frmCompanyList::Timer2_Timer);

    // pathload runs first so the walk starts from the registry's root, and the timer starts last
    // so its first tick already sees the walked folders.
    pathload();
    GetLoadAllCompany();
    // With a 1 ms interval each event loop pass checks for folders not yet handed to a batch.
    Timer2->start(1);
}

frmCompanyList::~frmCompanyList()
{
    // Readings still running finish on their own; their results are dropped.
    m_batch.cancel();
}

void frmCompanyList::pathload()
{
    guarded(
        this,
        [this] {
            // Without a registry file the path box stays empty and FindFilesAPI lists nothing.
            if (program().RegistryDb)
                txtPath->setText(defaultCompanyRoot(*program().RegistryDb));
        },
        ErrorMessage::information());
}

void frmCompanyList::GetLoadAllCompany()
{
    Lv1->clear();
    FindFilesAPI();
}

void frmCompanyList::FindFilesAPI()
{
    Lv1->clear();
    m_folders.clear();
    // Resetting the count lets the timer start a fresh batch, and the new generation makes
    // listBatchRead drop results of any batch still running for the previous walk.
    m_readCount = 0;
    ++m_generation;
    // An empty root names no folder: nothing is listed.
    if (txtPath->text().isEmpty())
        return;
    const bool walked = guarded(
        this,
        [this] {
            // Each walk error is shown, yet the folders that were found are still kept.
            const FolderWalk walk = walkCompanyFolders(companyRootFolder(txtPath->text()));
            m_folders = walk.folders;
            for (const pl::RuntimeError &error : walk.errors)
                WalkError.show(this, error);
        },
        WalkError);
    // If the walk itself throws, guarded has shown the error and nothing is listed.
    if (!walked)
        m_folders.clear();
}

bool frmCompanyList::isReading() const
{
    // True while found folders wait for the timer, or while a batch of the current walk has not
    // yet been consumed by listBatchRead, which sets m_batchGeneration to -1.
    return m_readCount < m_folders.size() || m_batchGeneration == m_generation;
}

void frmCompanyList::Timer2_Timer()
{
    if (m_folders.size() <= m_readCount)
        return;
    // With 5 folders and m_readCount 0 the batch takes all 5 and the count becomes 5, so later
    // ticks return early until the next walk resets it.
    const QStringList batch = m_folders.mid(m_readCount);
    m_readCount = m_folders.size();
    m_batchGeneration = m_generation;
    // Filter and password are copied into the lambda so the worker threads touch no window
    // members.
    const QString filter = m_filter;
    const QString password = pl::Settings::dataPassword();
    // Each company file costs a key derivation to open: read them side by side, off the window's thread.
    m_batch.cancel();
    m_batch.setFuture(QtConcurrent::mapped(batch, [filter, password](const QString &folder) {
        return readCompanyFolder(folder, filter, password);
    }));
}

void frmCompanyList::listBatchRead()
{
    if (m_batchGeneration != m_generation || m_batch.isCanceled())
        return;
    m_batchGeneration = -1;
    // mapped keeps results in folder order.
    const QList<FolderReading> readings = m_batch.future().results();
    for (const FolderReading &reading : readings) {
        // A failed folder is reported and the other folders still add their rows.
        if (reading.error) {
            tell(this, reading.error->messageText());
            continue;
        }
        // Each reading that opened a company file replaces the program's company file, so the last
        // such reading in the batch is the one kept.
        if (reading.database)
            program().CompanyDb = reading.database;
        for (const CompanyListRow &row : reading.rows)
            addRow(row);
    }
}

void frmCompanyList::addRow(const CompanyListRow &row)
{
    auto *item = new QTreeWidgetItem(Lv1, QStringList{row.name, row.dataFile, row.folder, row.city});
    // The first row added becomes current, so Enter opens it without a click.
    if (!Lv1->currentItem())
        Lv1->setCurrentItem(item);
}

void frmCompanyList::rescan()
{
    Lv1->clear();
    FindFilesAPI();
}

void frmCompanyList::GetLoadCompany()
{
    // Pending events are handled before the current row is read.
    QCoreApplication::processEvents();
    const QTreeWidgetItem *row = Lv1->currentItem();
    const bool opened = guarded(
        this,
        [row] {
            // No current row raises an ObjectNotSet error, which guarded shows while the list
            // stays open.
            if (!row)
                throw pl::RuntimeError(pl::ErrorNumber::ObjectNotSet, QStringLiteral("No company is selected"));
            openCompany(row->text(FolderColumn), row->text(0));
        },
        ErrorMessage::information());
    if (!opened)
        return;
    // Only after openCompany succeeded does the list unload and the sign-in window open.
    Unload();
    showWindow<frmLogin>();
}

void frmCompanyList::Lv1_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    txtSearch->setText(item->text(FolderColumn));
    // The last entry date is read from the folder with the data password; without one the caption
    // ends after its padding.
    const std::optional<QDate> last = lastEntryDate(item->text(FolderColumn), pl::Settings::dataPassword());
    lblLastEntry->setText(LastEntryCaption + (last ? pl::formatDate(*last, QStringLiteral("dd-MM-yyyy")) : QString()));
}

void frmCompanyList::Lv1_DblClick()
{
    // A double click on an empty list does nothing.
    if (Lv1->topLevelItemCount() > 0)
        GetLoadCompany();
}

void frmCompanyList::openInFileBrowser(int column)
{
    if (const QTreeWidgetItem *row = Lv1->currentItem())
        pl::Prompts::instance().openWithShell(row->text(column));
}

bool frmCompanyList::Lv1_KeyPress(QKeyEvent *event)
{
    const bool hasRows = Lv1->topLevelItemCount() > 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (hasRows)
            GetLoadCompany();
        // Enter is swallowed even when the list is empty.
        return true;
    case Qt::Key_Backspace:
        // Backspace drops the whole filter, not just its last letter, and lists every company
        // again.
        m_filter.clear();
        lblSearch->clear();
        rescan();
        return true;
    case Qt::Key_F10:
        if (hasRows)
            openInFileBrowser(FolderColumn);
        return true;
    case Qt::Key_F12:
        if (hasRows)
            openInFileBrowser(DataFileColumn);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab keys pass through so the focus can leave the list.
        return false;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false; // movement and other keys without a character
    // Typing "a" then "b" makes the filter "ab" and walks twice, each batch reading with the
    // filter current at its tick.
    if (typed.size() == 1 && isAsciiLetter(typed.front())) {
        m_filter += typed;
        lblSearch->setText(QStringLiteral("Search : ") + m_filter);
        rescan();
    }
    // Any other character is swallowed.
    return true;
}

bool frmCompanyList::previewKey(QKeyEvent *event)
{
    // Escape and F3 work wherever the focus is; the other keys depend on which control has it.
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return true;
    }
    if (event->key() == Qt::Key_F3) {
        cmdNew_Click();
        return true;
    }
    if (Lv1->hasFocus())
        return Lv1_KeyPress(event);
    // Enter in the path box walks from the typed root.
    if (txtPath->hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        rescan();
        return true;
    }
    return false;
}

void frmCompanyList::cmdEdit_Click()
{
    const QString folder = PickFolder(this, QStringLiteral("Want to browse for Folder?"),
                                      QStringLiteral("My Computer"));
    // A cancelled folder dialog leaves the path and list as they were.
    if (folder.isEmpty())
        return;
    txtPath->setText(folder);
    rescan();
}

void frmCompanyList::cmdNew_Click()
{
    // The list unloads before the create-company window opens.
    Unload();
    showWindow(windowname::CreateCompany);
}

void frmCompanyList::cmdClose_Click()
{
    // Closes the main window's frame, not just this list, so the main window's close handling
    // decides what follows.
    mainWorkspace().frameWindow()->close();
}

} // namespace pagelark

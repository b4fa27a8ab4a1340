/*
 * Lists company folders under a root path and opens the chosen company. The constructor lays out
 * widgets in twips, fills the path from the registry database and walks the folders. Then a 1 ms
 * timer hands every folder not yet read to a concurrent batch, and listBatchRead adds rows when
 * the batch finishes. m_generation stamps each walk, so a batch from an older walk is dropped.
 * Typed letters build m_filter and rescan. Enter or a double click opens the company, unloads this
 * window and shows frmLogin.
 */
#include "core/company/frmCompanyList.h"

#include "core/company/CompanyOpener.h"
#include "platform/widgets/Geometry.h"
#include "core/shell/MDIForm1.h"
#include "core/shell/ProgramState.h"
#include "platform/widgets/Prompts.h"
#include "platform/data/Settings.h"
#include "platform/data/VbFormat.h"
#include "core/controls/WindowHelpers.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtConcurrent/QtConcurrentMap>

namespace pagelark {

namespace {

// The order matches the four header labels set in the constructor.
enum Column { NameColumn, DataFileColumn, FolderColumn, CityColumn };

const QString LastEntryCaption = QStringLiteral("Last Entry Date :   ");

void placeTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(pl::twipsToPixels(QRect(left, top, width, height)));
}

// Colours are VB-style values converted by pl::vbColor. Window and Base are both set, so labels
// and edit boxes fill alike.
void setColours(QWidget *widget, std::uint32_t back, std::optional<std::uint32_t> fore = std::nullopt)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, pl::vbColor(back));
    palette.setColor(QPalette::Base, pl::vbColor(back));
    if (fore) {
        palette.setColor(QPalette::WindowText, pl::vbColor(*fore));
        palette.setColor(QPalette::Text, pl::vbColor(*fore));
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A folder that cannot be listed is reported without the blank after the line break.
QString walkErrorText(const pl::RuntimeError &error)
{
    return QStringLiteral("Error %1\r%2").arg(error.number()).arg(error.description());
}

// Only ASCII letters count, so digits and accented letters never extend the filter.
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
    setFixedSize(pl::twipsToPixels(QSize(15255, 9795)));
    setColours(this, 0xFDF5E1);

    auto *band = new QWidget(this);
    placeTwips(band, 0, 0, 15255, 735);
    setColours(band, 0xA75C0A);
    for (QLabel *label : {lblHeader, lblSearch}) {
        label->setParent(band);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(palette);
    }
    QFont headerFont = lblHeader->font();
    headerFont.setBold(true);
    headerFont.setPointSizeF(14);
    lblHeader->setFont(headerFont);
    placeTwips(lblHeader, 120, 150, 4000, 435);
    placeTwips(lblSearch, 4300, 225, 5000, 285);
    cmdNew->setParent(band);
    placeTwips(cmdNew, 10050, 150, 2850, 435);
    cmdClose->setParent(band);
    placeTwips(cmdClose, 13000, 150, 2100, 435);

    // Created first so the list is first in the tab order and has the focus when the window opens.
    Lv1->setParent(this);
    placeTwips(Lv1, 120, 1320, 15015, 6780);
    for (QWidget *control : std::initializer_list<QWidget *>{Label5, txtPath, cmdEdit, Label4, txtSearch, lblLastEntry})
        control->setParent(this);
    placeTwips(Label5, 120, 900, 2000, 285);
    placeTwips(txtPath, 2160, 855, 10050, 330);
    setColours(txtPath, 0xFDF5E1, 0x804000);
    placeTwips(cmdEdit, 12300, 840, 450, 360);
    cmdEdit->setText(QStringLiteral("..."));
    cmdEdit->setFocusPolicy(Qt::NoFocus);
    placeTwips(Label4, 120, 8325, 2400, 285);
    placeTwips(txtSearch, 2520, 8280, 9000, 330);
    setColours(txtSearch, 0xD9FBFB);
    placeTwips(lblLastEntry, 120, 8820, 6000, 285);
    setTabOrder(Lv1, txtPath);

    // Loading: columns, search label, stripes, root, walk.
    setPlacement(Placement::TopLeft);
    Lv1->setRootIsDecorated(false);
    Lv1->setUniformRowHeights(true);
    Lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv1->setHeaderLabels({QStringLiteral("Company Name"), QStringLiteral("CompanyID"), QStringLiteral("Path"),
                          QStringLiteral("City")});
    // A zero width hides the column. CompanyID and Path are hidden but still hold the data file
    // and folder read through DataFileColumn and FolderColumn.
    const int widths[] = {9000, 0, 0, 3500};
    for (int column = 0; column < 4; ++column) {
        Lv1->setColumnWidth(column, pl::twipsToPixels(widths[column]));
        Lv1->setColumnHidden(column, widths[column] == 0);
    }
    setColours(lblSearch, 0xA75C0A, 0xFFFFFF);
    StripeListView(Lv1, 0xFFFFFF, 0xF3F3ED);
    Lv1->setFocus();

    connect(cmdNew, &QPushButton::clicked, this, &frmCompanyList::cmdNew_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmCompanyList::cmdClose_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmCompanyList::cmdEdit_Click);
    connect(Lv1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { Lv1_ItemClick(item); });
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, [this] { Lv1_DblClick(); });
    connect(&m_batch, &QFutureWatcher<FolderReading>::finished, this, &frmCompanyList::listBatchRead);
    connect(Timer2, &QTimer::timeout, this, &frmCompanyList::Timer2_Timer);

    pathload();
    GetLoadAllCompany();
    // The timer repeats every millisecond and keeps polling for folders added by later walks.
    Timer2->start(1);
}

frmCompanyList::~frmCompanyList()
{
    // Readings still running finish on their own; their results are dropped.
    m_batch.cancel();
}

void frmCompanyList::pathload()
{
    try {
        // Without a registry database the path stays empty, and FindFilesAPI lists nothing.
        if (program().RegistryDb)
            txtPath->setText(defaultCompanyRoot(*program().RegistryDb));
    } catch (const pl::RuntimeError &error) {
        pl::showMessage(this, error.messageText(), pl::MessageIcon::Information, QString());
    }
}

void frmCompanyList::GetLoadAllCompany()
{
    Lv1->clear();
    FindFilesAPI();
}

void frmCompanyList::FindFilesAPI()
{
    // The count is reset and the generation bumped before the walk, so a batch still running from
    // the last walk is stale when it finishes.
    Lv1->clear();
    m_folders.clear();
    m_readCount = 0;
    ++m_generation;
    // An empty root names no folder: nothing is listed.
    if (txtPath->text().isEmpty())
        return;
    try {
        const FolderWalk walk = walkCompanyFolders(companyRootFolder(txtPath->text()));
        m_folders = walk.folders;
        // Each folder that can't be listed is reported, and the rest are still listed. A thrown
        // error leaves no folders at all.
        for (const pl::RuntimeError &error : walk.errors)
            pl::showMessage(this, walkErrorText(error), pl::MessageIcon::Information);
    } catch (const pl::RuntimeError &error) {
        m_folders.clear();
        pl::showMessage(this, walkErrorText(error), pl::MessageIcon::Information);
    }
}

bool frmCompanyList::isReading() const
{
    // Reading continues while folders are unread or while the current walk's batch is undelivered.
    // listBatchRead sets m_batchGeneration to -1 on delivery. For example, with 5 folders and
    // m_readCount 5, this stays true until that batch lands.
    return m_readCount < m_folders.size() || m_batchGeneration == m_generation;
}

void frmCompanyList::Timer2_Timer()
{
    // With 7 folders and m_readCount 0, one batch of 7 is started and m_readCount becomes 7. Later
    // ticks return until a new walk adds folders.
    if (m_folders.size() <= m_readCount)
        return;
    const QStringList batch = m_folders.mid(m_readCount);
    m_readCount = m_folders.size();
    m_batchGeneration = m_generation;
    // The filter and password are copied, so the worker threads never read the window's members.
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
    // A batch from an older walk, or one that was cancelled, adds nothing.
    if (m_batchGeneration != m_generation || m_batch.isCanceled())
        return;
    m_batchGeneration = -1;
    const QList<FolderReading> readings = m_batch.future().results();
    for (const FolderReading &reading : readings) {
        if (reading.error) {
            pl::showMessage(this, reading.error->messageText(), pl::MessageIcon::Information, QString());
            continue;
        }
        // A reading that brings a database sets program().CompanyDb, so the last such reading in
        // order is the one kept.
        if (reading.database)
            program().CompanyDb = reading.database;
        for (const CompanyListRow &row : reading.rows)
            addRow(row);
    }
    emit readingFinished();
}

void frmCompanyList::addRow(const CompanyListRow &row)
{
    auto *item = new QTreeWidgetItem(Lv1, QStringList{row.name, row.dataFile, row.folder, row.city});
    // The first row added becomes current, so Enter opens a company with no click needed.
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
    // Pending events run before the current row is read.
    QCoreApplication::processEvents();
    const QTreeWidgetItem *row = Lv1->currentItem();
    try {
        if (!row)
            throw pl::RuntimeError(pl::ErrorNumber::ObjectNotSet, QStringLiteral("No company is selected"));
        openCompany(row->text(FolderColumn));
    } catch (const pl::RuntimeError &error) {
        pl::showMessage(this, error.messageText(), pl::MessageIcon::Information, QString());
        return;
    }
    // The window unloads and the login shows only after openCompany succeeds. A failure shows the
    // message and leaves the list open.
    Unload();
    showWindow(QStringLiteral("frmLogin"));
}

void frmCompanyList::Lv1_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    txtSearch->setText(item->text(FolderColumn));
    // The date is read on the window's thread at each click. When there is no date, the caption is
    // left with nothing after it.
    const std::optional<QDate> last = lastEntryDate(item->text(FolderColumn), pl::Settings::dataPassword());
    lblLastEntry->setText(LastEntryCaption + (last ? pl::formatDate(*last, QStringLiteral("dd-MM-yyyy")) : QString()));
}

void frmCompanyList::Lv1_DblClick()
{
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
    // A true return means the key is consumed.
    const bool hasRows = Lv1->topLevelItemCount() > 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (hasRows)
            GetLoadCompany();
        return true;
    case Qt::Key_Backspace:
        // Backspace clears the whole filter, not just its last letter.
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
        return false;
    default:
        break;
    }
    const QString typed = event->text();
    // Ctrl and Alt combinations pass through, as Tab does above.
    if (typed.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false; // movement and other keys without a character
    if (typed.size() == 1 && isAsciiLetter(typed.front())) {
        // Typing "a" then "b" gives the filter "ab" and the label "Search : ab". Each letter
        // starts a new walk, and the filter reaches the readers at the next timer tick.
        m_filter += typed;
        lblSearch->setText(QStringLiteral("Search : ") + m_filter);
        rescan();
    }
    // Any other character is swallowed.
    return true;
}

bool frmCompanyList::previewKey(QKeyEvent *event)
{
    // Esc and F3 work wherever the focus is. The list keys apply only while the list has focus.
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
    // Enter in the path box walks the new root.
    if (txtPath->hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        rescan();
        return true;
    }
    return false;
}

void frmCompanyList::cmdEdit_Click()
{
    const QString folder = PickFolder(this, QStringLiteral("Want to browse for Folder?"), QStringLiteral("My Computer"));
    // An empty result, as when the pick is cancelled, leaves the path and list as they were.
    if (folder.isEmpty())
        return;
    txtPath->setText(folder);
    rescan();
}

void frmCompanyList::cmdNew_Click()
{
    Unload();
    showWindow(QStringLiteral("frmCreateCompany"));
}

void frmCompanyList::cmdClose_Click()
{
    // Close shuts the main window, not just this list.
    mainWindow()->close();
}

} // namespace pagelark

/*
 * Lists the company's books in a tree with a tick column, either whole or a page at a time through
 * the page bar, filtered by the search panel's five boxes and ordered by accession number or
 * barcode. Ticks are kept in m_ticked by book key, with the accession text each showed, so they
 * survive page turns and reloads until a new search; Delete, Print and Sticker act on them.
 * m_listed holds the filter of the last load. m_pageShown is set only in page mode, where
 * m_matches holds the total count. BookChanges signals are followed row by row: changing records a
 * book's place before a save, and saved or deleted then move, refresh, add or drop that one row
 * and fix the page count, instead of reloading the list.
 */
#include "catalogue/windows/frmBookList.h"

#include "catalogue/rules/BookChanges.h"
#include "catalogue/rules/BookSheetImport.h"
#include "catalogue/rules/BookStore.h"
#include "catalogue/windows/BookListCommands.h"
#include "catalogue/windows/BookWindowLinks.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/rules/session/ProgramState.h"
#include "core/rules/session/RightsRow.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/GuardedAction.h"
#include "core/windows/controls/Messages.h"
#include "core/windows/controls/PageLinkBar.h"
#include "core/windows/controls/Styling.h"
#include "core/windows/controls/WindowHelpers.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/Prompts.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pagelark {

namespace {

// The book's key and its order's value ride on the first cell of its row.
constexpr int BookKeyRole = Qt::UserRole;
// The order value with the key forms a row's place, compared without querying again.
constexpr int OrderValueRole = Qt::UserRole + 1;

// One list column: header text, width in twips, and whether its cells are centred.
struct ListColumn
{
    const char *header;
    int widthTwips;
    bool centred;
};

// Column 0 is the tick column; columns 1 to 13 show a row's cells[0] to cells[12], so column 1
// holds the accession number.
constexpr ListColumn Columns[] = {
    {"", 250, false},         {"Acc. No.", 1000, false},  {"Title", 3000, false},    {"Author", 2500, false},
    {"Subject", 1200, false}, {"Publisher", 1200, false}, {"Location", 1500, false}, {"Edition", 1000, true},
    {"Year", 1000, true},     {"Pages", 1000, true},      {"Vol", 1000, true},       {"Source", 1000, true},
    {"Cost", 1200, false},    {"Barcode", 1800, false},
};

// The search strip's caption: "Search" at the left and "X" near the right.
const QString SearchStrip = QString(6, u' ') + QStringLiteral("Search") + QString(59, u' ') + QStringLiteral("X")
                            + QString(4, u' ');

} // namespace

frmBookList::frmBookList(QWidget *parent)
    : ChildWindow(parent), lblHeader(new QLabel(QStringLiteral("BOOK LIST"))),
      cmdNew(new QPushButton(QStringLiteral("&New"))), cmdSearch(new QPushButton(QStringLiteral("&Search"))),
      cmdDelete(new QPushButton(QStringLiteral("De&lete"))), cmdExport(new QPushButton(QStringLiteral("&Export"))),
      cmdImport(new QPushButton(QStringLiteral("&Import"))), cmdPrint(new QPushButton(QStringLiteral("&Print"))),
      cmdSticker(new QPushButton(QStringLiteral("S&ticker"))), cmdClose(new QPushButton(QStringLiteral("&Close"))),
      chkSelectAll(new QCheckBox(QStringLiteral("Select &All"))),
      chkEnableFastSearch(new QCheckBox(QStringLiteral("Enable Fast Search"))),
      optAccessionNo(new QRadioButton(QStringLiteral("AccessionNo"))),
      optBarcode(new QRadioButton(QStringLiteral("Barcode"))), txtV1(new QLineEdit), lblStatus(new QLabel),
      Lv1(new QTreeWidget), fraWindow(new PageLinkBar(ListPager(21, 5)))
{
    // The list window takes the same fixed twip-based size approach as the entry window.
    setWindowTitle(QStringLiteral("BOOK LIST"));
    setFixedSize(pl::twipsToPixels(QSize(15225, 8745)));
    fillColour(this, Colours::White);

    setFontSize(lblHeader, 14);
    textColour(lblStatus, Colours::Red);
    txtV1->setReadOnly(true);
    txtV1->setFixedWidth(pl::twipsToPixels(1000));
    // Fast search starts ticked, so the first load in reloadList is paged.
    chkEnableFastSearch->setChecked(true);
    optAccessionNo->setChecked(true);

    auto *orderBy = new QGroupBox(QStringLiteral("Order By"));
    auto *orderRow = new QHBoxLayout(orderBy);
    orderRow->addWidget(optAccessionNo);
    orderRow->addWidget(optBarcode);

    auto *options = new QHBoxLayout;
    options->addWidget(chkSelectAll);
    options->addWidget(chkEnableFastSearch);
    options->addWidget(orderBy);
    options->addWidget(new QLabel(QStringLiteral("No. of Books")));
    options->addWidget(txtV1);
    options->addWidget(lblStatus, 1);

    buildList();
    auto *layout = new QVBoxLayout(this);
    // Only the buttons, options, list and page bar go into the layout.
    layout->addWidget(buildButtons());
    layout->addLayout(options);
    layout->addWidget(Lv1, 1);
    layout->addWidget(fraWindow);
    // The search and import panels are children placed by move and raised when shown, floating
    // over the list. They are built before the connects below, which use their boxes and
    // cmdSearch1.
    fraSearch = buildSearchPanel();
    fraImport = buildImportPanel();

    connect(cmdNew, &QPushButton::clicked, this, [] { showWindow(windowname::BookEntry); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        // Search toggles its panel: hidden shows it, shown hides it.
        fraSearch->setVisible(fraSearch->isHidden());
        fraSearch->raise();
    });
    connect(cmdSearch1, &QPushButton::clicked, this, &frmBookList::runSearch);
    // Enter in a search box runs the search.
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2, txtSearch3, txtSearch4})
        connect(box, &QLineEdit::returnPressed, this, &frmBookList::runSearch);
    connect(cmdImport, &QPushButton::clicked, this, [this] {
        fraImport->show();
        fraImport->raise();
    });
    connect(cmdDelete, &QPushButton::clicked, this, &frmBookList::cmdDelete_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmBookList::cmdExport_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmBookList::cmdPrint_Click);
    connect(cmdSticker, &QPushButton::clicked, this, &frmBookList::cmdSticker_Click);
    connect(cmdClose, &QPushButton::clicked, this, &ChildWindow::Unload);
    connect(optAccessionNo, &QRadioButton::clicked, this, &frmBookList::reloadList);
    connect(optBarcode, &QRadioButton::clicked, this, &frmBookList::reloadList);
    connect(chkSelectAll, &QCheckBox::clicked, this, &frmBookList::chkSelectAll_Click);
    // The tick only shows or hides the page bar; the list switches between paged and whole at the
    // next reloadList.
    connect(chkEnableFastSearch, &QCheckBox::clicked, this, [this](bool ticked) { fraWindow->setVisible(ticked); });
    // A page link reuses the last query, without the filters now typed.
    connect(fraWindow, &PageLinkBar::pageChosen, this, &frmBookList::Lv1LoadPage);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmBookList::openSelectedBook);
    connect(Lv1, &QTreeWidget::itemClicked, this, &frmBookList::showStatusOf);
    connect(Lv1, &QTreeWidget::itemChanged, this, &frmBookList::noteTick);
    // What the book window stores shows here at once, so a label takes the values stored.
    connect(&BookChanges::instance(), &BookChanges::changing, this, &frmBookList::noteChanging);
    connect(&BookChanges::instance(), &BookChanges::saved, this, [this](qint64 bookId) { follow(bookId, false); });
    connect(&BookChanges::instance(), &BookChanges::deleted, this, [this](qint64 bookId) { follow(bookId, true); });

    setPlacement(Placement::TopLeft);
    // Guarded, so an error reading the rights leaves the Delete button visible.
    guarded(this, [this] { mayDeleteBooks(); });
    reloadList();
}

// The position's Book Delete right, as the book entry window applies it: without it the bulk Delete
// button is gone. No rights row keeps the button as designed.
bool frmBookList::mayDeleteBooks()
{
    const RightsRow rights = RightsRow::lookup(companyDatabase(), QStringLiteral("Book"),
                                               program().CurrentUserPosition);
    // For example, a rights row with remove unset hides Delete; a missing row keeps it.
    const bool allowed = !rights.found || rights.remove;
    cmdDelete->setVisible(allowed);
    return allowed;
}

QWidget *frmBookList::buildButtons()
{
    auto *strip = new QWidget;
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(lblHeader);
    row->addStretch();
    for (QPushButton *button : {cmdNew, cmdSearch, cmdDelete, cmdExport, cmdImport, cmdPrint, cmdSticker, cmdClose})
        row->addWidget(button);
    return strip;
}

void frmBookList::buildList()
{
    Lv1->setRootIsDecorated(false);
    Lv1->setUniformRowHeights(true);
    Lv1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Lv1->setColumnCount(int(std::size(Columns)));
    QStringList headers;
    for (const ListColumn &column : Columns)
        headers.append(QString::fromLatin1(column.header));
    Lv1->setHeaderLabels(headers);
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        // Widths are converted from twips; only centred columns get a centred header.
        Lv1->setColumnWidth(i, pl::twipsToPixels(Columns[i].widthTwips));
        if (Columns[i].centred)
            Lv1->headerItem()->setTextAlignment(i, Qt::AlignCenter);
    }
    StripeListView(Lv1, Colours::White, Colours::StripeBack);
}

QFrame *frmBookList::buildSearchPanel()
{
    auto *panel = new QFrame(this);
    fillColour(panel, Colours::PanelBack);
    panel->setFrameShape(QFrame::Box);
    // Clicking the strip's caption hides the panel; eventFilter catches the release.
    Label1 = new QLabel(SearchStrip);
    Label1->setCursor(Qt::PointingHandCursor);
    Label1->installEventFilter(this);
    txtSearch = new QLineEdit;
    txtSearch1 = new QLineEdit;
    txtSearch2 = new QLineEdit;
    txtSearch3 = new QLineEdit;
    txtSearch4 = new QLineEdit;
    cmdSearch1 = new QPushButton(QStringLiteral("&Search"));
    auto *form = new QFormLayout(panel);
    form->addRow(Label1);
    form->addRow(QStringLiteral("Accession. No."), txtSearch);
    form->addRow(QStringLiteral("Title"), txtSearch1);
    form->addRow(QStringLiteral("Subject"), txtSearch2);
    form->addRow(QStringLiteral("Edition"), txtSearch3);
    form->addRow(QStringLiteral("Location"), txtSearch4);
    form->addRow(cmdSearch1);
    // The panel is sized to its rows before it is hidden, since no layout will size it.
    panel->adjustSize();
    panel->move(pl::twipsToPixels(9000), pl::twipsToPixels(1500));
    panel->hide();
    return panel;
}

SheetImportPanel *frmBookList::buildImportPanel()
{
    SheetImportPanel::Setup setup;
    setup.records = QStringLiteral("Books");
    setup.record = QStringLiteral("book");
    setup.import = [](pl::Database &companyDb) { return std::make_unique<BookSheetImport>(companyDb); };
    // No rights check: whoever opens the list may import books.
    auto *panel = new SheetImportPanel(std::move(setup), this);
    // The panel's close label is kept as this window's lblClose.
    lblClose = panel->lblClose;
    panel->move(pl::twipsToPixels(4000), pl::twipsToPixels(1500));
    return panel;
}

BookListFilter frmBookList::filter() const
{
    BookListFilter filter;
    filter.accessionNo = txtSearch->text();
    filter.title = txtSearch1->text();
    filter.subject = txtSearch2->text();
    filter.edition = txtSearch3->text();
    filter.location = txtSearch4->text();
    // Only two orders exist: the Accession No. radio, or Barcode otherwise.
    filter.order = optAccessionNo->isChecked() ? BookListFilter::Order::AccessionNo : BookListFilter::Order::Barcode;
    return filter;
}

QTreeWidgetItem *frmBookList::newItem(const BookListRow &row) const
{
    // The tick column is too narrow for text: the key lives in the item's data only.
    auto *item = new QTreeWidgetItem(QStringList{QString()} + row.cells);
    item->setData(0, BookKeyRole, row.key);
    // The order value is stored on the item so the row's place can be compared later without
    // reading the book again.
    item->setData(0, OrderValueRole, placeOf(row, m_listed.order).first);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A book ticked earlier comes back ticked on any page or reload that shows it.
    item->setCheckState(0, m_ticked.contains(row.key) ? Qt::Checked : Qt::Unchecked);
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        if (Columns[i].centred)
            item->setTextAlignment(i, Qt::AlignCenter);
    }
    return item;
}

void frmBookList::showRows(const std::vector<BookListRow> &rows)
{
    // The list is rebuilt from scratch, and the count box shows the rows now listed.
    Lv1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    for (const BookListRow &row : rows)
        items.append(newItem(row));
    Lv1->addTopLevelItems(items);
    txtV1->setText(QString::number(Lv1->topLevelItemCount()));
}

void frmBookList::showCells(QTreeWidgetItem *item, const BookListRow &row)
{
    // Cell i goes to column i + 1, leaving the tick column and its state alone.
    for (int i = 0; i < row.cells.size(); ++i) {
        if (item->text(i + 1) != row.cells[i])
            item->setText(i + 1, row.cells[i]);
    }
    // The order value is refreshed too, since a save may change the accession number or barcode it
    // comes from.
    item->setData(0, OrderValueRole, placeOf(row, m_listed.order).first);
}

void frmBookList::Lv1Load()
{
    // The current filters are captured first, so later follow calls judge books against the filter
    // that built this list.
    m_listed = filter();
    listWhole();
}

void frmBookList::listWhole()
{
    guarded(this, [this] {
        // The whole result is listed, and clearing m_pageShown marks whole mode for rowOf,
        // fallsOnPage and follow.
        showRows(BookListQuery(companyDatabase(), m_listed).rows(0, -1));
        m_pageShown.reset();
    });
}

// A page link turns the page of the result loaded last (counted again only if the data changed);
// a reload runs the query with the filters now typed.
void frmBookList::loadPage(long long page, bool freshQuery)
{
    guarded(
        this,
        [this, page, freshQuery] {
            pl::Database &db = companyDatabase();
            if (freshQuery)
                m_pages.reload(db, m_listed);
            // m_pages.count gives the result's total, which caps the page and becomes m_matches.
            const long long total = m_pages.count(db);
            // A page emptied by deletions gives way to the last page left.
            const long long shown = std::min(page, std::max(0LL, fraWindow->pager().pageCount(total) - 1));
            showRows(m_pages.page(db, fraWindow->pager().firstRowOf(shown), fraWindow->pager().pageSize()));
            fraWindow->showPage(shown, total);
            m_pageShown = shown;
            m_matches = total;
        },
        ErrorMessage::information());
}

void frmBookList::Lv1LoadPage(long long page)
{
    // A page link never runs the query again.
    loadPage(page, false);
}

void frmBookList::reloadList()
{
    if (chkEnableFastSearch->isChecked()) {
        m_listed = filter();
        // The filter is read again and the query rerun from page 0.
        loadPage(0, true);
    } else {
        Lv1Load();
    }
}

void frmBookList::runSearch()
{
    // Ticks are dropped before a new search, so ticks from an old search never carry over.
    m_ticked.clear();
    reloadList();
}

void frmBookList::noteTick(QTreeWidgetItem *item, int column)
{
    // Only the tick column matters; text changes to the other cells also raise itemChanged.
    if (column != 0)
        return;
    if (item->checkState(0) == Qt::Checked)
        m_ticked.insert(bookKeyOf(item), item->text(1));
    else
        m_ticked.remove(bookKeyOf(item));
}

BookListPlace frmBookList::placeOfItem(const QTreeWidgetItem *item) const
{
    // Places compare by order value and then by key, so books with equal values still have a
    // single order.
    return {item->data(0, OrderValueRole).toDouble(), bookKeyOf(item)};
}

int frmBookList::insertionRow(BookListPlace place) const
{
    // The rows stand in their order: a binary search, however many there are.
    int low = 0;
    int high = Lv1->topLevelItemCount();
    while (low < high) {
        // This finds the first row whose place is not below the given one; for example, with
        // places 1, 3 and 5, place 4 gives row 2.
        const int middle = low + (high - low) / 2;
        if (placeOfItem(Lv1->topLevelItem(middle)) < place)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

int frmBookList::rowOf(qint64 key, std::optional<BookListPlace> place) const
{
    if (place) {
        const int row = insertionRow(*place);
        // The binary search finds the row only when the shown row still has the place recorded
        // before the save.
        if (row < Lv1->topLevelItemCount() && bookKeyOf(Lv1->topLevelItem(row)) == key)
            return row;
    }
    // A page's few rows are looked at one by one: another program may have changed the book since
    // they were read. The whole result is not.
    if (!m_pageShown)
        return -1;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        if (bookKeyOf(Lv1->topLevelItem(i)) == key)
            return i;
    }
    return -1;
}

void frmBookList::noteChanging(qint64 bookId)
{
    // Cleared first, so a failed read leaves no stale place for follow to use.
    m_changing.reset();
    guarded(this, [this, bookId] {
        const std::optional<BookListRow> row = BookListQuery(companyDatabase(), m_listed).row(bookId);
        // The place is empty when the book is not in the listed result before the save.
        m_changing = Changing{bookId, row ? std::optional(placeOf(*row, m_listed.order)) : std::nullopt};
    });
}

bool frmBookList::staysAt(int row, BookListPlace place) const
{
    // A row stays only when its new place lies strictly between its neighbours; the first and last
    // rows each have one side open.
    const bool afterTheOneAbove = row == 0 || placeOfItem(Lv1->topLevelItem(row - 1)) < place;
    const bool beforeTheOneBelow = row + 1 >= Lv1->topLevelItemCount()
                                   || place < placeOfItem(Lv1->topLevelItem(row + 1));
    return afterTheOneAbove && beforeTheOneBelow;
}

bool frmBookList::fallsOnPage(BookListPlace place) const
{
    const int shown = Lv1->topLevelItemCount();
    // An empty page takes any book.
    if (shown == 0)
        return true;
    const long long page = *m_pageShown;
    if (place < placeOfItem(Lv1->topLevelItem(0)))
        return page == 0;
    if (placeOfItem(Lv1->topLevelItem(shown - 1)) < place)
        return page >= fraWindow->pager().pageCount(m_matches) - 1;
    return true;
}

void frmBookList::follow(qint64 bookId, bool deleted)
{
    std::optional<Changing> before;
    // The recorded place is used only when it belongs to this book, and it is used once.
    if (m_changing && m_changing->key == bookId)
        before = m_changing;
    m_changing.reset();
    guarded(
        this,
        [this, bookId, deleted, &before] {
            std::optional<BookListRow> now;
            if (!deleted)
                now = BookListQuery(companyDatabase(), m_listed).row(bookId);
            const QTreeWidgetItem *current = Lv1->currentItem();
            const bool wasCurrent = current && bookKeyOf(current) == bookId;
            // The scroll position is saved so removing and inserting rows does not move the view.
            const int scrolled = Lv1->verticalScrollBar()->value();

            // A book new to the file has no row yet.
            const int oldRow = before ? rowOf(bookId, before->place) : -1;
            // A book counts as listed when its row was found, or when it had a place in the
            // result, possibly off this page.
            const bool wasListed = oldRow >= 0 || (before && before->place);
            // On a page, the rows shown with the book's old row decide what falls on the page.
            const bool belongs = now && (!m_pageShown || fallsOnPage(placeOf(*now, m_listed.order)));
            if (deleted)
                m_ticked.remove(bookId);
            if (belongs && oldRow >= 0 && staysAt(oldRow, placeOf(*now, m_listed.order))) {
                // Most saves leave the book where it stood: its cells change, no row moves.
                QTreeWidgetItem *item = Lv1->topLevelItem(oldRow);
                showCells(item, *now);
                if (m_ticked.contains(bookId))
                    m_ticked.insert(bookId, item->text(1));
            } else {
                if (oldRow >= 0)
                    delete Lv1->takeTopLevelItem(oldRow);
                if (belongs) {
                    QTreeWidgetItem *item = newItem(*now);
                    Lv1->insertTopLevelItem(insertionRow(placeOf(*now, m_listed.order)), item);
                    if (wasCurrent)
                        Lv1->setCurrentItem(item);
                    if (m_ticked.contains(bookId))
                        m_ticked.insert(bookId, item->text(1));
                }
            }
            if (m_pageShown) {
                // For example, saving a listed book that still matches gives +1 - 1 = 0, a
                // deletion gives -1, and a new matching book gives +1.
                m_matches += (now ? 1 : 0) - (wasListed ? 1 : 0);
                // A book added above the page's end pushes its last row onto the next page.
                if (Lv1->topLevelItemCount() > fraWindow->pager().pageSize())
                    delete Lv1->takeTopLevelItem(Lv1->topLevelItemCount() - 1);
                // A page that has lost its last row is read again, so the page bar and the rows
                // come from the file.
                if (Lv1->topLevelItemCount() == 0 && m_matches > 0) {
                    loadPage(*m_pageShown, false);
                    return;
                }
                fraWindow->showPage(*m_pageShown, m_matches);
            }
            txtV1->setText(QString::number(Lv1->topLevelItemCount()));
            Lv1->verticalScrollBar()->setValue(scrolled);
        },
        ErrorMessage::information());
}

bool frmBookList::recordentry(qint64 bookId)
{
    // Passes when the store finds no voucher for the book.
    return !BookStore::ofCompany().hasVouchers(bookId);
}

void frmBookList::chkSelectAll_Click()
{
    const Qt::CheckState state = chkSelectAll->isChecked() ? Qt::Checked : Qt::Unchecked;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i)
        Lv1->topLevelItem(i)->setCheckState(0, state);
}

void frmBookList::cmdDelete_Click()
{
    // The right is read again: it may have been taken away since the window opened.
    bool allowed = false;
    if (!guarded(this, [this, &allowed] { allowed = mayDeleteBooks(); }) || !allowed)
        return;
    // Ticked books on other pages count too: a tick stays with its book.
    const std::vector<qint64> keys(m_ticked.keyBegin(), m_ticked.keyEnd());
    const QString question =
        QStringLiteral("You have selected to delete %1 Items\r\rAre you sure to Delete these Books?").arg(keys.size());
    if (!pl::askYesNo(this, question, QStringLiteral("Confirm Delete")))
        return;
    const bool done = guarded(this, [&keys] {
        // Books a voucher names stay; the rest go together or, on an error, none does.
        BookStore::ofCompany().removeAll(keys);
    });
    if (!done)
        return;
    tell(this, QStringLiteral("Delete Selected Books"));
    // The list is read again as a search leaves it: nothing ticked, so a second Delete acts on
    // nothing the librarian has not ticked again.
    runSearch();
}

std::vector<qint64> frmBookList::listedKeys() const
{
    std::vector<qint64> keys;
    keys.reserve(size_t(Lv1->topLevelItemCount()));
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i)
        keys.push_back(bookKeyOf(Lv1->topLevelItem(i)));
    return keys;
}

std::vector<BookListRow> frmBookList::tickedBooks()
{
    // Books are read by key, so rows stored by another program come back as stored; on an error
    // nothing is returned.
    std::vector<qint64> keys(m_ticked.keyBegin(), m_ticked.keyEnd());
    std::vector<BookListRow> books;
    if (!guarded(
            this, [&] { books = bookListRowsOf(companyDatabase(), keys); }, ErrorMessage::information()))
        return {};
    // found points into books, which stays unsorted until after its last use below.
    QHash<qint64, const BookListRow *> found;
    for (const BookListRow &book : books)
        found.insert(book.key, &book);

    // The ticked rows shown show what is stored; from the last row up, so a row removed moves none
    // still to come.
    int removed = 0;
    for (int i = Lv1->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *item = Lv1->topLevelItem(i);
        const qint64 key = bookKeyOf(item);
        if (!m_ticked.contains(key))
            continue;
        if (const BookListRow *book = found.value(key)) {
            showCells(item, *book);
        } else {
            delete Lv1->takeTopLevelItem(i);
            ++removed;
        }
    }
    if (m_pageShown && removed > 0) {
        // The page count drops by the rows removed here, since those books are gone from the file.
        m_matches -= removed;
        fraWindow->showPage(*m_pageShown, m_matches);
    }

    // Named by the accession number each showed when ticked.
    std::sort(keys.begin(), keys.end());
    QStringList gone;
    for (const qint64 key : keys) {
        if (found.contains(key))
            continue;
        gone << QStringLiteral("Acc. No. ") + m_ticked.value(key);
        // A vanished book loses its tick, so it is named only once.
        m_ticked.remove(key);
    }
    if (!gone.isEmpty()) {
        txtV1->setText(QString::number(Lv1->topLevelItemCount()));
        const QString said = gone.size() == 1
                                 ? QStringLiteral("This ticked book is no longer in the data file and is left out:\r%1")
                                 : QStringLiteral(
                                     "These ticked books are no longer in the data file and are left out:\r%1");
        pl::showMessage(this, said.arg(gone.join(u'\r')), pl::MessageIcon::Information, QString());
    }
    // The books are returned in the list's order, the same order placeOf gives the rows.
    std::sort(books.begin(), books.end(), [order = m_listed.order](const BookListRow &a, const BookListRow &b) {
        return placeOf(a, order) < placeOf(b, order);
    });
    return books;
}

void frmBookList::cmdExport_Click()
{
    // Export takes every row listed, in shown order, whether ticked or not.
    exportBookList(this, listedKeys());
}

void frmBookList::cmdPrint_Click()
{
    // Read before tickedBooks, which drops vanished books: when every ticked book is gone, nothing
    // prints. With nothing ticked, an empty key list goes to printBookList.
    const bool anyTicked = !m_ticked.isEmpty();
    std::vector<qint64> keys;
    for (const BookListRow &book : tickedBooks())
        keys.push_back(book.key);
    if (anyTicked && keys.empty())
        return;
    printBookList(this, keys);
}

void frmBookList::cmdSticker_Click()
{
    // The labels take the list's texts for the ticked books, read again by their keys so that what
    // another program stored meanwhile prints as stored.
    const bool anyTicked = !m_ticked.isEmpty();
    std::vector<LabelBook> labels;
    for (const BookListRow &book : tickedBooks()) {
        const QStringList &cells = book.cells;
        // Per Columns, these are Acc. No., Title, Author, Subject, Publisher, Location, Edition
        // and Barcode.
        labels.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6], cells[12]});
    }
    if (anyTicked && labels.empty())
        return;
    printBarcodeLabels(this, labels);
}

void frmBookList::openSelectedBook()
{
    QTreeWidgetItem *selected = Lv1->currentItem();
    // Nothing opens from an empty list or with no current row.
    if (Lv1->topLevelItemCount() == 0 || !selected)
        return;
    // The key goes to program state before LoadBookForEdit runs.
    program().EditRecordID = bookKeyOf(selected);
    LoadBookForEdit();
}

void frmBookList::showStatusOf(QTreeWidgetItem *item)
{
    if (!item)
        return;
    guarded(this, [this, item] {
        // The status label keeps its old text when the store returns no status.
        if (const std::optional<QString> status = BookStore::ofCompany().status(bookKeyOf(item)))
            lblStatus->setText(*status);
    });
}

bool frmBookList::previewKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the import panel first, then the search panel, and only then the window.
        if (!fraImport->isHidden())
            fraImport->hide();
        else if (!fraSearch->isHidden())
            fraSearch->hide();
        else
            Unload();
        return true;
    }
    // Enter opens a book only while the list has the focus; elsewhere it passes on.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == Lv1) {
        openSelectedBook();
        return true;
    }
    return false;
}

bool frmBookList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // A release on the search strip's caption hides the panel and is consumed.
        if (watched == Label1) {
            fraSearch->hide();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

qint64 frmBookList::bookKeyOf(const QTreeWidgetItem *row)
{
    // The key is read from column 0's data, never from a cell's text.
    return row->data(0, BookKeyRole).toLongLong();
}

} // namespace pagelark

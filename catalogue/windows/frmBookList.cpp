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

namespace pagelark {

namespace {

// The book's key rides on the first cell of its row.
constexpr int BookKeyRole = Qt::UserRole;

struct ListColumn
{
    const char *header;
    int widthTwips;
    bool centred;
};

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
    setWindowTitle(QStringLiteral("BOOK LIST"));
    setFixedSize(pl::twipsToPixels(QSize(15225, 8745)));
    fillColour(this, Colours::White);

    setFontSize(lblHeader, 14);
    textColour(lblStatus, Colours::Red);
    txtV1->setReadOnly(true);
    txtV1->setFixedWidth(pl::twipsToPixels(1000));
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
    layout->addWidget(buildButtons());
    layout->addLayout(options);
    layout->addWidget(Lv1, 1);
    layout->addWidget(fraWindow);
    fraSearch = buildSearchPanel();
    fraImport = buildImportPanel();

    connect(cmdNew, &QPushButton::clicked, this, [] { showWindow(windowname::BookEntry); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] {
        fraSearch->setVisible(fraSearch->isHidden());
        fraSearch->raise();
    });
    connect(cmdSearch1, &QPushButton::clicked, this, &frmBookList::reloadList);
    // Enter in a search box runs the search.
    for (QLineEdit *box : {txtSearch, txtSearch1, txtSearch2, txtSearch3, txtSearch4})
        connect(box, &QLineEdit::returnPressed, this, &frmBookList::reloadList);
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
    connect(chkEnableFastSearch, &QCheckBox::clicked, this, [this](bool ticked) { fraWindow->setVisible(ticked); });
    connect(fraWindow, &PageLinkBar::pageChosen, this, &frmBookList::Lv1LoadPage);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmBookList::openSelectedBook);
    connect(Lv1, &QTreeWidget::itemClicked, this, &frmBookList::showStatusOf);
    // What the book window stores shows here at once, so a label takes the values stored.
    connect(&BookChanges::instance(), &BookChanges::saved, this, &frmBookList::keepInStep);
    connect(&BookChanges::instance(), &BookChanges::deleted, this, &frmBookList::keepInStep);

    setPlacement(Placement::TopLeft);
    guarded(this, [this] { mayDeleteBooks(); });
    reloadList();
}

// The position's Book Delete right, as the book entry window applies it: without it the bulk Delete
// button is gone. No rights row keeps the button as designed.
bool frmBookList::mayDeleteBooks()
{
    const RightsRow rights = RightsRow::lookup(companyDatabase(), QStringLiteral("Book"),
                                               program().CurrentUserPosition);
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
    filter.order = optAccessionNo->isChecked() ? BookListFilter::Order::AccessionNo : BookListFilter::Order::Barcode;
    return filter;
}

void frmBookList::showRows(const std::vector<BookListRow> &rows)
{
    Lv1->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(qsizetype(rows.size()));
    for (const BookListRow &row : rows) {
        // The tick column is too narrow for text: the key lives in the item's data only.
        auto *item = new QTreeWidgetItem(QStringList{QString()} + row.cells);
        item->setData(0, BookKeyRole, BookStore::keyOf(row.bookId));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        for (int i = 0; i < int(std::size(Columns)); ++i) {
            if (Columns[i].centred)
                item->setTextAlignment(i, Qt::AlignCenter);
        }
        items.append(item);
    }
    Lv1->addTopLevelItems(items);
    txtV1->setText(QString::number(Lv1->topLevelItemCount()));
}

void frmBookList::Lv1Load()
{
    m_listed = filter();
    listWhole();
}

void frmBookList::listWhole()
{
    guarded(this, [this] {
        pl::Database &db = companyDatabase();
        showRows(BookListQuery(db, m_listed).rows(0, -1));
        m_pageShown.reset();
        m_readAt = db.changeStamp();
    });
}

// A page link turns the page of the result loaded last (read again only if the data changed);
// a reload runs the query with the filters now typed.
void frmBookList::loadPage(long long page, bool freshQuery)
{
    guarded(
        this,
        [this, page, freshQuery] {
            pl::Database &db = companyDatabase();
            if (freshQuery)
                m_pages.reload(db, m_listed);
            const long long total = m_pages.count(db);
            // A page emptied by deletions gives way to the last page left.
            const long long shown = std::min(page, std::max(0LL, fraWindow->pager().pageCount(total) - 1));
            showRows(m_pages.page(db, fraWindow->pager().firstRowOf(shown), fraWindow->pager().pageSize()));
            fraWindow->showPage(shown, total);
            m_pageShown = shown;
            m_readAt = db.changeStamp();
        },
        ErrorMessage::information());
}

void frmBookList::Lv1LoadPage(long long page)
{
    loadPage(page, false);
}

void frmBookList::reloadList()
{
    if (chkEnableFastSearch->isChecked()) {
        m_listed = filter();
        loadPage(0, true);
    } else {
        Lv1Load();
    }
}

void frmBookList::keepInStep()
{
    bool changed = false;
    if (!guarded(this, [this, &changed] { changed = companyDatabase().changeStamp() != m_readAt; }) || !changed)
        return;
    QSet<qint64> ticked;
    for (const qint64 key : listedKeys(true))
        ticked.insert(key);
    const QTreeWidgetItem *current = Lv1->currentItem();
    const bool hadCurrent = current != nullptr;
    const qint64 currentKey = hadCurrent ? bookKeyOf(current) : 0;
    const int scrolled = Lv1->verticalScrollBar()->value();

    if (m_pageShown)
        loadPage(*m_pageShown, false);
    else
        listWhole();

    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = Lv1->topLevelItem(i);
        const qint64 key = bookKeyOf(item);
        if (ticked.contains(key))
            item->setCheckState(0, Qt::Checked);
        if (hadCurrent && key == currentKey)
            Lv1->setCurrentItem(item);
    }
    Lv1->verticalScrollBar()->setValue(scrolled);
}

bool frmBookList::recordentry(qint64 bookId)
{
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
    QList<QTreeWidgetItem *> ticked;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        if (Lv1->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked.append(Lv1->topLevelItem(i));
    }
    const QString question = QStringLiteral(
                                 "You have selected to delete %1 Items\r\rAre you sure to Delete these Books?")
                                 .arg(ticked.size());
    if (!pl::askYesNo(this, question, QStringLiteral("Confirm Delete")))
        return;
    const bool done = guarded(this, [&ticked] {
        // Books a voucher names stay; the rest go together or, on an error, none does.
        std::vector<qint64> keys;
        for (const QTreeWidgetItem *item : std::as_const(ticked))
            keys.push_back(bookKeyOf(item));
        BookStore::ofCompany().removeAll(keys);
    });
    if (!done)
        return;
    tell(this, QStringLiteral("Delete Selected Books"));
    reloadList();
}

std::vector<qint64> frmBookList::listedKeys(bool tickedOnly) const
{
    std::vector<qint64> keys;
    keys.reserve(size_t(Lv1->topLevelItemCount()));
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = Lv1->topLevelItem(i);
        if (!tickedOnly || item->checkState(0) == Qt::Checked)
            keys.push_back(bookKeyOf(item));
    }
    return keys;
}

// The labels come from the list's own texts: accession, title, author, subject, publisher,
// location, edition and barcode.
std::vector<LabelBook> frmBookList::tickedLabels() const
{
    std::vector<LabelBook> books;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = Lv1->topLevelItem(i);
        if (item->checkState(0) != Qt::Checked)
            continue;
        books.push_back({item->text(1), item->text(2), item->text(3), item->text(4), item->text(5), item->text(6),
                         item->text(7), item->text(13)});
    }
    return books;
}

void frmBookList::cmdExport_Click()
{
    exportBookList(this, listedKeys(false));
}

void frmBookList::cmdPrint_Click()
{
    printBookList(this, listedKeys(true));
}

void frmBookList::cmdSticker_Click()
{
    // The labels take the list's texts: brought in step first with what another program may have stored.
    keepInStep();
    printBarcodeLabels(this, tickedLabels());
}

void frmBookList::openSelectedBook()
{
    QTreeWidgetItem *selected = Lv1->currentItem();
    if (Lv1->topLevelItemCount() == 0 || !selected)
        return;
    program().EditRecordID = bookKeyOf(selected);
    LoadBookForEdit();
}

void frmBookList::showStatusOf(QTreeWidgetItem *item)
{
    if (!item)
        return;
    guarded(this, [this, item] {
        if (const std::optional<QString> status = BookStore::ofCompany().status(bookKeyOf(item)))
            lblStatus->setText(*status);
    });
}

bool frmBookList::previewKey(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    if (event->key() == Qt::Key_Escape) {
        if (!fraImport->isHidden())
            fraImport->hide();
        else if (!fraSearch->isHidden())
            fraSearch->hide();
        else
            Unload();
        return true;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == Lv1) {
        openSelectedBook();
        return true;
    }
    return false;
}

bool frmBookList::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label1) {
            fraSearch->hide();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

qint64 frmBookList::bookKeyOf(const QTreeWidgetItem *row)
{
    return row->data(0, BookKeyRole).toLongLong();
}

} // namespace pagelark

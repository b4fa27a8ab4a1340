#pragma once
// The book list: search by five columns, order, pages of 21 rows, ticking and bulk delete,
// and opening a book for modification.

#include "catalogue/rules/BookListQuery.h"
#include "catalogue/rules/LabelRows.h"
#include "catalogue/windows/BookWindowLinks.h"
#include "core/windows/controls/ChildWindow.h"

#include <QHash>
#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pagelark {

class SheetImportPanel;
class PageLinkBar;

class frmBookList : public ChildWindow
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView WindowName = windowname::BookList;

    explicit frmBookList(QWidget *parent = nullptr);

    // The BookID of a row of Lv1.
    static qint64 bookKeyOf(const QTreeWidgetItem *row);

    QLabel *lblHeader;
    QPushButton *cmdNew, *cmdSearch, *cmdDelete, *cmdExport, *cmdImport, *cmdPrint, *cmdSticker, *cmdClose;
    QCheckBox *chkSelectAll;
    QCheckBox *chkEnableFastSearch;
    QRadioButton *optAccessionNo;
    QRadioButton *optBarcode;
    QLineEdit *txtV1;
    QLabel *lblStatus;
    QTreeWidget *Lv1;
    // Search panel.
    QFrame *fraSearch;
    QLabel *Label1;
    QLineEdit *txtSearch, *txtSearch1, *txtSearch2, *txtSearch3, *txtSearch4;
    QPushButton *cmdSearch1;
    // Import panel.
    SheetImportPanel *fraImport;
    QLabel *lblClose;
    // Page panel.
    PageLinkBar *fraWindow;

    // True when no voucher names the book, so the bulk delete may remove it.
    bool recordentry(qint64 bookId);
    // Loads every row of the result at once.
    void Lv1Load();
    // Loads one page of 21 rows (0-based) of the search listed, and rebuilds the page panel.
    void Lv1LoadPage(long long page);
    // The reload an order change and the window's load do: the ticks stay.
    void reloadList();
    // A search typed and run, and the list after a bulk delete: a new result, nothing ticked.
    void runSearch();

    BookListFilter filter() const;

    void cmdDelete_Click();
    // Every listed book, ticked or not, into a new workbook.
    void cmdExport_Click();
    // The ticked books, in list order, as a printed list and as barcode labels.
    void cmdPrint_Click();
    void cmdSticker_Click();
    void chkSelectAll_Click();
    void openSelectedBook();
    void showStatusOf(QTreeWidgetItem *item);

protected:
    bool previewKey(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Changing
    {
        qint64 key = 0;
        // Where the book stood in the search listed before the change; none when it was not in it.
        std::optional<BookListPlace> place;
    };

    QWidget *buildButtons();
    QFrame *buildSearchPanel();
    SheetImportPanel *buildImportPanel();
    std::vector<qint64> listedKeys() const;
    // The ticked books as stored now, in list order, their rows shown brought in step; a ticked book
    // no longer stored is named in a message, and its tick and row go.
    std::vector<BookListRow> tickedBooks();
    void buildList();
    QTreeWidgetItem *newItem(const BookListRow &row) const;
    void showRows(const std::vector<BookListRow> &rows);
    void showCells(QTreeWidgetItem *item, const BookListRow &row);
    // The list row of the book, found by its place when given, else by looking at every row; -1 when
    // not shown.
    int rowOf(qint64 key, std::optional<BookListPlace> place) const;
    // Where a book standing there goes among the rows shown.
    int insertionRow(BookListPlace place) const;
    BookListPlace placeOfItem(const QTreeWidgetItem *item) const;
    // What the book entry window stores changes the book's row alone: read by its key, put where
    // the order and the search put it (on a page: when it falls within the page), removed when gone.
    void noteChanging(qint64 bookId);
    void follow(qint64 bookId, bool deleted);
    // Whether a book standing at that place keeps that row among its neighbours.
    bool staysAt(int row, BookListPlace place) const;
    // Whether a book the search lists, standing at that place, shows on the page shown.
    bool fallsOnPage(BookListPlace place) const;
    void noteTick(QTreeWidgetItem *item, int column);
    void listWhole();
    // Applies the Book Delete right to cmdDelete; true when the position may delete books.
    bool mayDeleteBooks();
    void loadPage(long long page, bool freshQuery);

    BookListPages m_pages;
    // The search the list shows, the page it shows (none: the whole result) and the number of books
    // the search lists (on pages).
    BookListFilter m_listed;
    std::optional<long long> m_pageShown;
    long long m_matches = 0;
    // The ticked books by key, with the accession number each showed: kept across pages and re-reads.
    QHash<qint64, QString> m_ticked;
    std::optional<Changing> m_changing;
};

} // namespace pagelark

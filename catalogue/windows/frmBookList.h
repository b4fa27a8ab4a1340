#pragma once
// The book list: search by five columns, order, pages of 21 rows, ticking and bulk delete,
// and opening a book for modification.

#include "catalogue/rules/BookListQuery.h"
#include "catalogue/rules/LabelRows.h"
#include "catalogue/windows/BookWindowLinks.h"
#include "core/windows/controls/ChildWindow.h"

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
    // The reload every search, order change, delete and the window's load do.
    void reloadList();
    // Reads the rows shown again when the data file has changed since: the same search and page, with
    // the ticked rows, the current row and the scrolling kept. A book added there shows, a book gone
    // leaves its row.
    void keepInStep();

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
    QWidget *buildButtons();
    QFrame *buildSearchPanel();
    SheetImportPanel *buildImportPanel();
    std::vector<qint64> listedKeys(bool tickedOnly) const;
    std::vector<LabelBook> tickedLabels() const;
    void buildList();
    void showRows(const std::vector<BookListRow> &rows);
    void listWhole();
    // Applies the Book Delete right to cmdDelete; true when the position may delete books.
    bool mayDeleteBooks();
    void loadPage(long long page, bool freshQuery);

    BookListPages m_pages;
    // The search the list shows, the page it shows (none: the whole result) and the data file's stamp
    // when the rows were read.
    BookListFilter m_listed;
    std::optional<long long> m_pageShown;
    std::pair<long long, long long> m_readAt{-1, -1};
};

} // namespace pagelark

/*
 * A search panel: a title strip that can close it, four filter boxes and a list backed by a
 * SearchListModel. It stays hidden until showPanel. Every edit in a filter box triggers
 * filtersChanged. The two load functions give the panel a reader built from the current box texts,
 * and setReader restarts the list with it. Enter or a double click in the list emits picked with
 * the key of the current row. One event filter handles the title strip, the boxes and the list.
 */
#include "circulation/windows/SearchPanel.h"

#include "circulation/rules/BookCirculation.h"
#include "circulation/rules/CirculationCardStore.h"
#include "core/rules/session/CompanyDatabase.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/controls/Colours.h"
#include "core/windows/controls/CutCellTips.h"
#include "core/windows/controls/Styling.h"
#include "platform/widgets/Geometry.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <memory>

namespace pagelark {

SearchPanel::SearchPanel(const QString &title, std::uint32_t background, const std::array<QString, 4> &captions,
                         const QList<SearchColumn> &columns, QWidget *parent)
    : QFrame(parent), lblClose(new QLabel(this)), list(new QTreeView(this))
{
    setFrameShape(QFrame::NoFrame);
    fillColour(this, background);
    // Sizes and positions are given in twips and turned into pixels.
    setFixedSize(pl::twipsToPixels(QSize(8775, 4695)));

    // The caption is the title, 38 blanks and the closing "X".
    lblClose->setText(title + QString(38, QLatin1Char(' ')) + QStringLiteral("X"));
    placeTwips(lblClose, QRect(0, 0, 8775, 345));
    lblClose->setFont(calibri(14.25, true));
    fillColour(lblClose, Colours::SearchTitle);
    textColour(lblClose, Colours::White);
    lblClose->setCursor(Qt::PointingHandCursor);
    // Clicks on the caption reach eventFilter, which closes the panel when the title strip is set
    // to close it.
    lblClose->installEventFilter(this);

    // Each caption sits above its box at the same left edge and width.
    const int lefts[4] = {120, 2685, 4605, 6335};
    const int widths[4] = {2565, 1920, 1725, 2280};
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(captions[std::size_t(i)], this);
        placeTwips(caption, QRect(lefts[i], 405, widths[i], 200));
        caption->setFont(calibri(9.75, true));
        textColour(caption, Colours::Black);
        auto *box = new QLineEdit(this);
        placeTwips(box, QRect(lefts[i], 600, widths[i], 390));
        box->setFont(calibri(11.25, true));
        fieldColours(box, Colours::White, Colours::Maroon);
        // The box's key presses pass through eventFilter, so Down moves to the list.
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, &SearchPanel::filtersChanged);
        filters[std::size_t(i)] = box;
    }

    placeTwips(list, QRect(120, 1080, 8535, 3540));
    list->setFont(programFont(QStringLiteral("Trebuchet MS"), 9, true));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    QStringList headers;
    QList<bool> centred;
    for (const SearchColumn &column : columns) {
        headers << column.header;
        centred << column.centred;
    }
    // A page that fails to read while scrolling is reported over this panel.
    rows = new SearchListModel(headers, centred, this);
    list->setModel(rows);
    // Column 0 holds the key and is hidden, which is why column widths are set from column i + 1.
    list->setColumnHidden(0, true);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i + 1, pl::twipsToPixels(columns[i].widthTwips));
    letColumnsWiden(list);
    list->installEventFilter(this);
    connect(list, &QTreeView::doubleClicked, this, &SearchPanel::pickCurrent);
    // The panel stays hidden until showPanel is called.
    hide();
}

QString SearchPanel::filterText(int index) const
{
    return filters[std::size_t(index)]->text();
}

void SearchPanel::setReader(SearchListModel::Reader reader)
{
    rows->restart(std::move(reader));
    // The first row is made current at its first visible column, so Enter right after a search
    // picks it.
    if (rows->rowCount() > 0)
        list->setCurrentIndex(rows->index(0, 1));
}

void SearchPanel::showPanel(QLineEdit *openedFrom)
{
    // dismiss hands the focus back to this box.
    m_openedFrom = openedFrom;
    show();
    raise();
    filters[0]->setFocus();
    // The text of the last search is selected, so typing starts a new one.
    filters[0]->selectAll();
}

void SearchPanel::dismiss()
{
    hidePanel(this, m_openedFrom);
}

void SearchPanel::hideAfterPick(QLineEdit *focusTo)
{
    // After a pick the caller chooses which box gets the focus, not the box that opened the panel.
    hidePanel(this, focusTo);
}

void SearchPanel::setTitleStripCloses(bool closes)
{
    m_titleStripCloses = closes;
    // When closing is off, eventFilter ignores clicks on the strip and the cursor stays an arrow.
    lblClose->setCursor(closes ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void SearchPanel::pickCurrent()
{
    // An empty list emits no pick.
    if (rows->rowCount() == 0)
        return;
    const QModelIndex current = list->currentIndex();
    // With no current row, the first row's key is emitted.
    emit picked(rows->keyAt(current.isValid() ? current.row() : 0));
}

bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Only a button release on the caption closes, and only while the strip is set to close.
    if (watched == lblClose && m_titleStripCloses && event->type() == QEvent::MouseButtonRelease) {
        dismiss();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Return or Enter picks only while the list has the focus.
        if (watched == list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            pickCurrent();
            return true;
        }
        // Down in a filter box moves the focus into the list.
        if (watched != list && key->key() == Qt::Key_Down) {
            list->setFocus();
            return true;
        }
    }
    // Every other event goes on to the base class.
    return QFrame::eventFilter(watched, event);
}

SearchPanel *newMemberSearchPanel(QWidget *parent)
{
    // Each column is a header and a width in twips, plus an optional centred flag. Only Group is
    // centred.
    const QList<SearchColumn> columns{{QStringLiteral("Name"), 2000},    {QStringLiteral("Group"), 1000, true},
                                      {QStringLiteral("Roll No"), 1800}, {QStringLiteral("Card"), 1000},
                                      {QStringLiteral("Father"), 1000},  {QStringLiteral("City"), 1300}};
    return new SearchPanel(QStringLiteral("SEARCH CARD DETAILS"), Colours::Yellow,
                           {QStringLiteral("Name"), QStringLiteral("Group"), QStringLiteral("Father"),
                            QStringLiteral("Roll No.")},
                           columns, parent);
}

void loadMemberSearch(SearchPanel *panel)
{
    const CardSearch filter{panel->filterText(0), panel->filterText(1), panel->filterText(2), panel->filterText(3)};
    // The search list is shared, so every copy of the reader continues from the same last row, and
    // each call reads the page after the one before.
    auto cards = std::make_shared<CardSearchList>(filter);
    panel->setReader([cards](int count) {
        QList<SearchListRow> rows;
        // The cells follow the order of the six columns in newMemberSearchPanel. The card id
        // becomes the row key that picked emits.
        for (const CardSearchRow &card : cards->next(companyDatabase(), count))
            rows.append({card.cardId, {card.name, card.groupName, card.rollNo, card.cardNo, card.father, card.city}});
        return rows;
    });
}

void loadBookSearch(SearchPanel *panel)
{
    const BookSearch filter{panel->filterText(0), panel->filterText(1), panel->filterText(2), panel->filterText(3)};
    // The book search keeps its position in the same shared way. The book id is the key, and the
    // six cells follow the book panel's columns.
    auto books = std::make_shared<BookSearchList>(filter);
    panel->setReader([books](int count) {
        QList<SearchListRow> rows;
        for (const BookSearchRow &book : books->next(companyDatabase(), count))
            rows.append({book.bookId,
                         {book.title, book.author, book.publisher, book.subject, book.location, book.topic}});
        return rows;
    });
}

} // namespace pagelark

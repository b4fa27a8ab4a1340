/*
 * Lists records from a ListedRows source: RecordListModel answers Qt's item roles from the rows
 * and from a parallel vector of ticks, while RecordList, a flat single-selection tree view, owns
 * the model, sizes its columns and turns a double-click or Enter into a call of the open callback
 * with the current row's key. With tick boxes, model column 0 is the tick column and each text
 * column moves one to the right; firstTextColumn() converts between model columns and the text
 * column indexes used by ListedRows, text() and rowTexts(). Replacing the rows resets the ticks in
 * the same model reset, so ticks never outlive their rows.
 */
#include "core/windows/controls/RecordList.h"

#include "core/windows/controls/Colours.h"
#include "core/windows/controls/WindowHelpers.h"
#include "platform/widgets/Geometry.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

namespace pagelark {

namespace {

// Draws a text cell as one line cut at its right end, as the style does, but with one layout of the text: the
// style lays out each cell's text twice (for its size and its drawing), which with a full page of rows was
// most of the list's painting. The tick boxes are drawn by the style.
class TextCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The option is copied and filled from the index (text, font, features, alignment), so the
        // checks below see what this cell actually shows.
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        // Cells with a tick box or an icon go to the base delegate, which lays them out itself;
        // only plain text cells take the single-layout path below.
        if (cell.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget *widget = cell.widget;
        // With no widget in the option, the application style draws the cell.
        QStyle *style = widget ? widget->style() : QApplication::style();
        painter->save();
        // The clip keeps long text and the focus frame inside this cell.
        painter->setClipRect(cell.rect);
        // Draws the cell's background, including the selection highlight, before the text goes
        // over it.
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
        if (!cell.text.isEmpty()) {
            // A disabled cell uses the Disabled group, a cell in the active window uses Normal,
            // and any other cell uses Inactive; a selected row in a window without focus is
            // therefore drawn in the Inactive HighlightedText colour.
            const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                               : (cell.state & QStyle::State_Active) ? QPalette::Normal
                                                                                     : QPalette::Inactive;
            painter->setPen(cell.palette.color(group, cell.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                          : QPalette::Text));
            painter->setFont(cell.font);
            // The same margins as the style's.
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
            // The text room is the cell narrowed by the margin on both sides: with a margin of 3,
            // a 100-pixel cell leaves 94 pixels for the text.
            const QRect room = cell.rect.adjusted(margin, 0, -margin, 0);
            // The text is laid out once here, cut in the cell's elide mode to the room's width.
            const QString shown = cell.fontMetrics.elidedText(cell.text, cell.textElideMode, room.width());
            // TextSingleLine treats line breaks in the text as spaces, so a row never grows taller
            // than the uniform row height.
            painter->drawText(room, int(cell.displayAlignment) | Qt::TextSingleLine, shown);
        }
        if (cell.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            // Only the base QStyleOption part (state, palette, rect, direction) is copied, because
            // a focus-rect option has no view-item fields.
            focus.QStyleOption::operator=(cell);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = cell.palette.color(cell.state & QStyle::State_Selected ? QPalette::Highlight
                                                                                           : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        // Restores the clip, pen and font saved above, so the next cell starts clean.
        painter->restore();
    }
};

} // namespace

RecordListModel::RecordListModel(std::vector<ListColumn> columns, bool tickBoxes, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_tickBoxes(tickBoxes)
{
}

void RecordListModel::setRows(std::unique_ptr<ListedRows> rows)
{
    // The reset around the swap makes views drop every index into the old rows before those rows
    // are freed.
    beginResetModel();
    m_rows = std::move(rows);
    // Every tick is cleared; a null rows pointer leaves no rows and no ticks.
    m_ticked.assign(std::size_t(m_rows ? m_rows->count() : 0), 0);
    endResetModel();
}

bool RecordListModel::isTicked(int row) const
{
    // Rows outside the list read as unticked instead of failing.
    return row >= 0 && row < int(m_ticked.size()) && m_ticked[std::size_t(row)];
}

void RecordListModel::setTicked(int row, bool ticked)
{
    // Ignored without tick boxes, outside the rows, or when the tick already has that state, so
    // dataChanged is emitted only for a real change.
    if (!m_tickBoxes || row < 0 || row >= int(m_ticked.size()) || bool(m_ticked[std::size_t(row)]) == ticked)
        return;
    m_ticked[std::size_t(row)] = ticked;
    const QModelIndex tick = index(row, 0);
    // Only the check state of the row's column 0 is reported as changed.
    emit dataChanged(tick, tick, {Qt::CheckStateRole});
}

std::vector<int> RecordListModel::tickedRows() const
{
    std::vector<int> ticked;
    // Rows come out in ascending order.
    for (int row = 0; row < int(m_ticked.size()); ++row)
        if (m_ticked[std::size_t(row)])
            ticked.push_back(row);
    return ticked;
}

int RecordListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: any valid parent has no children.
    return parent.isValid() || !m_rows ? 0 : m_rows->count();
}

int RecordListModel::columnCount(const QModelIndex &parent) const
{
    // Three text columns with tick boxes give four model columns.
    return parent.isValid() ? 0 : int(m_columns.size()) + firstTextColumn();
}

const ListColumn *RecordListModel::columnAt(int modelColumn) const
{
    // With tick boxes, model column 1 maps to m_columns[0], and model column 0 (the tick column)
    // or any column past the last text column gives null.
    const int column = modelColumn - firstTextColumn();
    return column >= 0 && column < int(m_columns.size()) ? &m_columns[std::size_t(column)] : nullptr;
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    // Also refuses indexes held for rows that are no longer there.
    if (!index.isValid() || !m_rows || index.row() >= m_rows->count())
        return {};
    const bool tickColumn = m_tickBoxes && index.column() == 0;
    switch (role) {
    case Qt::DisplayRole:
        // The tick column shows no text; the other columns ask ListedRows for the matching text
        // column.
        return tickColumn ? QVariant() : QVariant(m_rows->text(index.row(), index.column() - firstTextColumn()));
    case Qt::CheckStateRole:
        return tickColumn ? QVariant(isTicked(index.row()) ? Qt::Checked : Qt::Unchecked) : QVariant();
    case Qt::TextAlignmentRole:
        // The column's horizontal alignment is combined with vertical centring.
        if (const ListColumn *column = columnAt(index.column()))
            return QVariant::fromValue(column->alignment | Qt::AlignVCenter);
        return {};
    case Qt::UserRole:
        // The row's key is given for any column of the row.
        return m_rows->key(index.row());
    default:
        return {};
    }
}

bool RecordListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only check-state changes on the tick column are accepted; any other edit returns false.
    if (!index.isValid() || role != Qt::CheckStateRole || !m_tickBoxes || index.column() != 0)
        return false;
    // Anything but Qt::Checked, including a partial check, unticks the row.
    setTicked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags RecordListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_tickBoxes && index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant RecordListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and the tick column get no caption.
    const ListColumn *column = orientation == Qt::Horizontal ? columnAt(section) : nullptr;
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return column->caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column->alignment | Qt::AlignVCenter);
    return {};
}

RecordList::RecordList(std::vector<ListColumn> columns, TickBoxes tickBoxes, QWidget *parent)
    : QTreeView(parent), m_model(new RecordListModel(std::move(columns), tickBoxes == TickBoxes::InFirstColumn, this))
{
    setModel(m_model);
    setItemDelegate(new TextCellDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // Uniform heights let the view use one row's height for all rows instead of measuring each.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows cannot be edited; ticking goes through the check state, not an editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Columns keep the widths fitColumns gives them; the last one is not stretched to fill the
    // view.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    StripeListView(this, Colours::White, Colours::StripeBack);
    // The tree view answers each column resize with a repaint of the list from a timer: a list whose columns
    // are fitted before it shows (every window's list: widths, then the window's font) was painted once as
    // it showed and again when that timer went off. Hidden, the list only needs its geometry set again;
    // shown (the user dragging a column edge), it repaints as the tree view does.
    const bool replaced = disconnect(header(), SIGNAL(sectionResized(int, int, int)), this,
                                     SLOT(columnResized(int, int, int)));
    // Reports in debug builds when the tree view's own resize connection was not found.
    Q_ASSERT(replaced);
    // Replaces the tree view's resize handling with one that repaints only when the list is
    // visible.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int oldSize, int newSize) {
        if (isVisible())
            columnResized(column, oldSize, newSize);
        else
            updateGeometries();
    });
    // Fits the columns once here; changeEvent fits them again whenever the font changes.
    fitColumns();
    connect(this, &QTreeView::doubleClicked, this, [this] { openCurrent(); });
}

void RecordList::fitColumns()
{
    // The designed widths, widened where a caption would be cut in the program's fonts.
    const int first = m_model->firstTextColumn();
    if (first > 0) {
        const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
        // The tick column is the larger of 300 twips and the indicator plus 8 pixels: if 300 twips
        // come to 20 pixels and the indicator is 13, it is 21 pixels wide.
        setColumnWidth(0, std::max(pl::twipsToPixels(300), indicator + 8));
    }
    const auto &columns = m_model->columns();
    for (int i = 0; i < int(columns.size()); ++i)
        setColumnWidth(first + i, std::max(pl::twipsToPixels(columns[std::size_t(i)].widthTwips),
                                           header()->sectionSizeHint(first + i)));
}

void RecordList::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    // Captions measure differently in a new font, so the columns are fitted again after the base
    // handling.
    if (event->type() == QEvent::FontChange)
        fitColumns();
}

void RecordList::setListedRows(std::unique_ptr<ListedRows> rows)
{
    m_model->setRows(std::move(rows));
    // The first row becomes current only when there is one.
    if (rowCount() > 0)
        selectRow(0);
}

void RecordList::clear()
{
    // Leaves no rows, no ticks and no current row.
    m_model->setRows(nullptr);
}

int RecordList::rowCount() const
{
    return m_model->rowCount();
}

qint64 RecordList::keyAt(int row) const
{
    // A row outside the list gives key 0.
    return row >= 0 && row < rowCount() ? m_model->rows()->key(row) : 0;
}

void RecordList::selectRow(int row)
{
    // The current index goes on the first text column, because column 0 may hold the tick box;
    // scrollTo brings the row into view.
    const QModelIndex index = m_model->index(row, m_model->firstTextColumn());
    setCurrentIndex(index);
    scrollTo(index);
}

std::optional<int> RecordList::currentRow() const
{
    const QModelIndex current = currentIndex();
    // An empty list, or a list with no current index, has no current row.
    if (rowCount() == 0 || !current.isValid())
        return std::nullopt;
    return current.row();
}

std::optional<qint64> RecordList::currentKey() const
{
    if (const std::optional<int> row = currentRow())
        return keyAt(*row);
    return std::nullopt;
}

QString RecordList::text(int row, int column) const
{
    // The column counts text columns only, so the tick column is never addressed.
    if (row < 0 || row >= rowCount() || column < 0 || column >= int(m_model->columns().size()))
        return {};
    return m_model->rows()->text(row, column);
}

std::vector<QStringList> RecordList::rowTexts() const
{
    std::vector<QStringList> texts;
    const int columns = int(m_model->columns().size());
    texts.reserve(std::size_t(rowCount()));
    // Each row's texts come in text column order, without the tick column.
    for (int row = 0; row < rowCount(); ++row) {
        QStringList cells;
        cells.reserve(columns);
        for (int column = 0; column < columns; ++column)
            cells << m_model->rows()->text(row, column);
        texts.push_back(cells);
    }
    return texts;
}

void RecordList::openCurrent()
{
    // Nothing happens when there is no current row or no callback was given through onOpen.
    if (const std::optional<qint64> key = currentKey(); key && m_open)
        m_open(*key);
}

void RecordList::keyPressEvent(QKeyEvent *event)
{
    // On an empty list Enter goes on to the window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && rowCount() > 0) {
        // Enter is used up here and never reaches the tree view.
        openCurrent();
        return;
    }
    // Every other key keeps the view's usual navigation.
    QTreeView::keyPressEvent(event);
}

} // namespace pagelark

/*
 * Serves a flat list of rows to a single-selection tree view through a table model. Column 0 of
 * the model carries each row's key, and the later columns carry the row's cell texts. The view
 * hides column 0, sizes the other columns from their designed twip widths, and makes the first row
 * current after every refill. Double-click or Enter reads the key of the current row and passes it
 * to the callback set by onOpen; until one is set, nothing happens.
 */
#include "registers/windows/CirculationList.h"

#include "core/controls/Colours.h"
#include "core/controls/WindowHelpers.h"
#include "platform/widgets/Geometry.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace pagelark {

CirculationListModel::CirculationListModel(std::vector<RegisterColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

void CirculationListModel::setRows(std::vector<ListRow> rows)
{
    // This is a full reset rather than row inserts, so the view drops its current index and
    // selection; CirculationList::setRows selects a row again for that reason.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int CirculationListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CirculationListModel::columnCount(const QModelIndex &parent) const
{
    // There is one more model column than visible columns, for the key; three RegisterColumns give
    // four model columns, 0 to 3.
    return parent.isValid() ? 0 : int(m_columns.size()) + 1;
}

QVariant CirculationListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const ListRow &row = m_rows[std::size_t(index.row())];
    const int column = index.column();
    if (role == Qt::DisplayRole) {
        if (column == 0)
            return QString::number(row.key);
        // Visible column n shows cells[n - 1]; value() gives an empty string when a row has fewer
        // cells than there are columns.
        return row.cells.value(column - 1);
    }
    if (role == Qt::TextAlignmentRole && column > 0)
        return QVariant::fromValue(m_columns[std::size_t(column - 1)].alignment | Qt::AlignVCenter);
    return {};
}

QVariant CirculationListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Section 0 is the hidden key column and gets no caption.
    if (orientation != Qt::Horizontal || section <= 0 || section > int(m_columns.size()))
        return {};
    if (role == Qt::DisplayRole)
        return m_columns[std::size_t(section - 1)].caption;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[std::size_t(section - 1)].alignment | Qt::AlignVCenter);
    return {};
}

CirculationList::CirculationList(std::vector<RegisterColumn> columns, QWidget *parent)
    : QTreeView(parent), m_model(new CirculationListModel(std::move(columns), this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setColumnHidden(0, true);
    StripeListView(this, Colours::White, Colours::StripeBack);
    fitColumns();
    // The lambda ignores the clicked index and opens the current row, which the click has already
    // made current.
    connect(this, &QTreeView::doubleClicked, this, [this] { openSelected(); });
}

void CirculationList::fitColumns()
{
    // The designed widths, widened where a caption would be cut in the program's fonts.
    const auto &cols = m_model->columns();
    for (int i = 0; i < int(cols.size()); ++i)
        setColumnWidth(i + 1,
                       std::max(pl::twipsToPixels(cols[std::size_t(i)].widthTwips), header()->sectionSizeHint(i + 1)));
}

void CirculationList::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    // The base handler runs first; a font change then refits the columns, because the header's
    // size hints depend on the font.
    if (event->type() == QEvent::FontChange)
        fitColumns();
}

void CirculationList::setRows(std::vector<ListRow> rows)
{
    m_model->setRows(std::move(rows));
    // An empty list gets no selection, so selectedKey then gives nothing.
    if (rowCount() > 0)
        selectRow(0);
}

void CirculationList::selectRow(int row)
{
    // Column 1 is used because column 0 is hidden; for a row out of range the index is invalid, so
    // the current index is cleared.
    const QModelIndex index = m_model->index(row, 1);
    setCurrentIndex(index);
    scrollTo(index);
}

std::optional<qint64> CirculationList::selectedKey() const
{
    const QModelIndex current = currentIndex();
    // rowCount is checked first so an empty list never indexes rows().
    if (rowCount() == 0 || !current.isValid())
        return std::nullopt;
    return rows()[std::size_t(current.row())].key;
}

std::vector<QStringList> CirculationList::rowTexts() const
{
    std::vector<QStringList> texts;
    texts.reserve(rows().size());
    // Only the cells go in, not the key, so the printout holds just the visible columns.
    for (const ListRow &row : rows())
        texts.push_back(row.cells);
    return texts;
}

void CirculationList::openSelected()
{
    if (const std::optional<qint64> key = selectedKey(); key && m_open)
        m_open(*key);
}

void CirculationList::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter are taken here even when no row is selected, and they never reach the base
    // view; other keys keep the view's navigation.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        openSelected();
        return;
    }
    QTreeView::keyPressEvent(event);
}

} // namespace pagelark

/*
 * Shows records as a striped list of fixed-width columns, with each row's key stored out of sight
 * in the first column's item data. Rows are built by addRow and read back by keyOf. A
 * double-click, or Enter while the list has rows, passes the key of the chosen row to the callback
 * set with onOpen.
 */
#include "catalogue/windows/EntryList.h"

#include "core/controls/Colours.h"
#include "core/controls/WindowHelpers.h"
#include "platform/widgets/Geometry.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace pagelark {

EntryList::EntryList(const std::vector<ListColumn> &columns, QWidget *parent) : QTreeWidget(parent), m_columns(columns)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnCount(int(columns.size()));
    QStringList headers;
    for (const ListColumn &column : columns)
        headers << column.caption;
    setHeaderLabels(headers);
    // Without stretching, each column keeps the width given in twips, and any spare width stays
    // empty at the right.
    header()->setStretchLastSection(false);
    for (int i = 0; i < int(columns.size()); ++i) {
        setColumnWidth(i, pl::twipsToPixels(columns[std::size_t(i)].widthTwips));
        // Each header takes the column's horizontal alignment, always centred vertically, to match
        // the cells addRow aligns the same way.
        headerItem()->setTextAlignment(i, columns[std::size_t(i)].alignment | Qt::AlignVCenter);
    }
    StripeListView(this, Colours::White, Colours::StripeBack);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) { openItem(item); });
}

QTreeWidgetItem *EntryList::addRow(qint64 key, const QStringList &cells)
{
    // The key rides in the hidden first column's data; a narrow first column (the card list's tick
    // boxes) then shows no clipped digits.
    auto *item = new QTreeWidgetItem(QStringList{QString()} + cells);
    item->setData(0, Qt::UserRole, key);
    for (int i = 0; i < int(m_columns.size()); ++i)
        item->setTextAlignment(i, m_columns[std::size_t(i)].alignment | Qt::AlignVCenter);
    return item;
}

qint64 EntryList::keyOf(const QTreeWidgetItem *item)
{
    // A null item gives key 0, so callers need no check of their own.
    return item ? item->data(0, Qt::UserRole).toLongLong() : 0;
}

void EntryList::openItem(QTreeWidgetItem *item)
{
    // Nothing happens without a row or before onOpen set a callback.
    if (item && m_open)
        m_open(keyOf(item));
}

void EntryList::keyPressEvent(QKeyEvent *event)
{
    // With rows present, Enter is used up here even when no row is current, so the tree's own
    // Enter handling never runs.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && topLevelItemCount() > 0) {
        openItem(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

} // namespace pagelark

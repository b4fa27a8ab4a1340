/*
 * Shows a cell's whole display text as a tooltip only when the text needs more width than the cell
 * gives. letColumnsWiden fits a tree or table with this delegate and columns the user can resize.
 */
#include "core/windows/controls/CutCellTips.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>
#include <QTreeView>

namespace pagelark {

bool CutCellTips::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                            const QModelIndex &index)
{
    // Other help events, and positions off any item, go to the base delegate.
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    // The room the text had: the cell less what the style puts around it.
    QStyleOptionViewItem cell = option;
    // Filled from the index (text, font, icon), so sizeHint measures what the cell draws.
    initStyleOption(&cell, index);
    const QSize needed = sizeHint(cell, index);
    // E.g. a text needing 180 px in a 120 px column shows the tip, tied to the cell's rect.
    if (!text.isEmpty() && needed.width() > option.rect.width()) {
        QToolTip::showText(event->globalPos(), text, view, option.rect);
        return true;
    }
    // A text that fits, or an empty one, hides a tip left from another cell and still counts as
    // handled.
    QToolTip::hideText();
    return true;
}

void letColumnsWiden(QAbstractItemView *list)
{
    QHeaderView *header = nullptr;
    if (auto *tree = qobject_cast<QTreeView *>(list))
        header = tree->header();
    else if (auto *table = qobject_cast<QTableView *>(list))
        header = table->horizontalHeader();
    if (header) {
        header->setSectionResizeMode(QHeaderView::Interactive);
        // Without the stretch, the last column keeps the width it was given.
        header->setStretchLastSection(false);
    }
    // Other views get only the delegate; the list owns it.
    list->setItemDelegate(new CutCellTips(list));
}

} // namespace pagelark

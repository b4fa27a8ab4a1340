#pragma once
// Lists whose columns cut long texts: a cell shown cut gives its whole text as a tooltip.

#include <QStyledItemDelegate>

namespace pagelark {

class CutCellTips : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;
};

// Columns the user can widen, starting at the widths given, and tooltips on cut cells.
void letColumnsWiden(QAbstractItemView *list);

} // namespace pagelark

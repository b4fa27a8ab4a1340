#pragma once
// Clicks in a record list the way a user makes them.

#include "core/windows/controls/RecordList.h"

#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace pltest {

// Clicks the tick box of a row on screen.
inline void clickTickBox(pagelark::RecordList *list, int row)
{
    const QModelIndex tick = list->model()->index(row, 0);
    list->scrollTo(tick);
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(tick);
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
}

} // namespace pltest

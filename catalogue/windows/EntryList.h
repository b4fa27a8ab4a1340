#pragma once
// The list of an entry window (groups, cards): a report-style list whose first column holds each
// row's key, opened by a double-click or Enter.

#include "core/controls/RecordList.h"

#include <QTreeWidget>
#include <functional>
#include <vector>

namespace pagelark {

class EntryList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit EntryList(const std::vector<ListColumn> &columns, QWidget *parent = nullptr);

    // Called with the key of the row opened by a double-click, or by Enter on the selected row.
    void onOpen(std::function<void(qint64)> open) { m_open = std::move(open); }
    // Makes a row: the key goes into the first column, the cells into the others.
    QTreeWidgetItem *addRow(qint64 key, const QStringList &cells);
    static qint64 keyOf(const QTreeWidgetItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void openItem(QTreeWidgetItem *item);

    std::vector<ListColumn> m_columns;
    std::function<void(qint64)> m_open;
};

} // namespace pagelark

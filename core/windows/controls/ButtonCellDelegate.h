#pragma once
// A list column whose cells are push buttons: drawn by the view, pressed with the mouse or with the
// space bar on the current cell, and reported with the cell's row and column.

#include <QStyledItemDelegate>

namespace pagelark {

class ButtonCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // caption: the text on every button of the column.
    explicit ButtonCellDelegate(QString caption, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void clicked(int row, int column);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    QString m_caption;
    QPersistentModelIndex m_pressed;
};

} // namespace pagelark

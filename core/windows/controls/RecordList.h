#pragma once
// The report-style list of the entry and list windows: one row per record, a hidden key per row, opened by a
// double-click or Enter, optionally a tick box in front of each row. It shows its rows through a model that
// makes the text of the rows on screen only, so ten thousand cards or a year of vouchers fill it at once.

#include "core/rules/lists/ListedRows.h"

#include <QAbstractTableModel>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace pagelark {

struct ListColumn
{
    QString caption;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class RecordListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // With tick boxes, column 0 holds the tick box of each row and the text columns follow it.
    RecordListModel(std::vector<ListColumn> columns, bool tickBoxes, QObject *parent = nullptr);

    void setRows(std::unique_ptr<ListedRows> rows);
    const ListedRows *rows() const { return m_rows.get(); }
    const std::vector<ListColumn> &columns() const { return m_columns; }
    // The model column of text column `column`.
    int modelColumn(int column) const { return column + firstTextColumn(); }
    int firstTextColumn() const { return m_tickBoxes ? 1 : 0; }

    bool isTicked(int row) const;
    void setTicked(int row, bool ticked);
    std::vector<int> tickedRows() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ListColumn *columnAt(int modelColumn) const;

    std::vector<ListColumn> m_columns;
    bool m_tickBoxes;
    std::unique_ptr<ListedRows> m_rows;
    std::vector<char> m_ticked;
};

class RecordList : public QTreeView
{
    Q_OBJECT
public:
    enum class TickBoxes { None, InFirstColumn };

    explicit RecordList(std::vector<ListColumn> columns, TickBoxes tickBoxes = TickBoxes::None,
                        QWidget *parent = nullptr);

    // Replaces the rows; the first one becomes the current row. Ticks are cleared.
    template<ListableRow Row>
    void setRows(std::vector<Row> rows)
    {
        setListedRows(std::make_unique<RowsOf<Row>>(std::move(rows)));
    }
    // The rows as given to setRows; empty when the list holds none of that type.
    template<ListableRow Row>
    const std::vector<Row> &rows() const
    {
        static const std::vector<Row> none;
        const auto *typed = dynamic_cast<const RowsOf<Row> *>(m_model->rows());
        return typed ? typed->rows() : none;
    }
    void clear();

    int rowCount() const;
    qint64 keyAt(int row) const;
    // The current row and its key; nothing when the list is empty.
    std::optional<int> currentRow() const;
    std::optional<qint64> currentKey() const;
    void selectRow(int row);
    // The text of one cell and of every row, counting the text columns from 0.
    QString text(int row, int column) const;
    std::vector<QStringList> rowTexts() const;

    bool isTicked(int row) const { return m_model->isTicked(row); }
    void setTicked(int row, bool ticked) { m_model->setTicked(row, ticked); }
    std::vector<int> tickedRows() const { return m_model->tickedRows(); }

    void onOpen(std::function<void(qint64)> open) { m_open = std::move(open); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void setListedRows(std::unique_ptr<ListedRows> rows);
    void fitColumns();
    void openCurrent();

    RecordListModel *m_model;
    std::function<void(qint64)> m_open;
};

} // namespace pagelark

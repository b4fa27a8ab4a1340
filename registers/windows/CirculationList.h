#pragma once
// The list of the pending books and register windows: a report-style view over a model, so a year of
// vouchers fills it at once. The first column is hidden and holds each row's key; a double-click or Enter
// opens the selected row.

#include "registers/rules/ListRows.h"

#include <QAbstractTableModel>
#include <QTreeView>
#include <functional>
#include <vector>

namespace pagelark {

struct RegisterColumn
{
    QString caption;
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft;
};

class CirculationListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // columns: the visible ones; the hidden key column comes before them.
    explicit CirculationListModel(std::vector<RegisterColumn> columns, QObject *parent = nullptr);

    void setRows(std::vector<ListRow> rows);
    const std::vector<ListRow> &rows() const { return m_rows; }
    const std::vector<RegisterColumn> &columns() const { return m_columns; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<RegisterColumn> m_columns;
    std::vector<ListRow> m_rows;
};

class CirculationList : public QTreeView
{
    Q_OBJECT
public:
    explicit CirculationList(std::vector<RegisterColumn> columns, QWidget *parent = nullptr);

    // Replaces the rows; the first one becomes the selected row.
    void setRows(std::vector<ListRow> rows);
    const std::vector<ListRow> &rows() const { return m_model->rows(); }
    int rowCount() const { return int(m_model->rows().size()); }
    // The key of the selected row; nothing when the list is empty.
    std::optional<qint64> selectedKey() const;
    void selectRow(int row);
    // The texts of every row's visible columns, top to bottom.
    std::vector<QStringList> rowTexts() const;

    void onOpen(std::function<void(qint64)> open) { m_open = std::move(open); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitColumns();
    void openSelected();

    CirculationListModel *m_model;
    std::function<void(qint64)> m_open;
};

} // namespace pagelark

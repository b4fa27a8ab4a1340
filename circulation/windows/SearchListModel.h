#pragma once
// The rows of a search panel's list, read a page at a time as the list scrolls: the list asks for more
// (canFetchMore / fetchMore) when its last row comes into view. The first column holds each row's key.

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <functional>

class QWidget;

namespace pagelark {

struct SearchListRow
{
    qint64 key = 0;
    QStringList cells; // the visible columns, after the key
};

class SearchListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The next rows, at most the count asked; fewer once every row has been read.
    using Reader = std::function<QList<SearchListRow>(int count)>;

    // headers: the visible columns; a read that fails while scrolling is shown over errorParent.
    SearchListModel(const QStringList &headers, const QList<bool> &centred, QWidget *errorParent);

    // Empties the list and reads its first page at once (a failure reaches the caller, the list keeps its rows).
    void restart(Reader reader);
    qint64 keyAt(int row) const { return m_rows.at(row).key; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

    static constexpr int PageRows = 200;

private:
    void append(const QList<SearchListRow> &rows);

    QStringList m_headers;
    QList<bool> m_centred;
    QWidget *m_errorParent;
    Reader m_reader;
    QList<SearchListRow> m_rows;
};

} // namespace pagelark

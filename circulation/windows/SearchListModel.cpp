/*
 * Holds the rows of a search list and a Reader that supplies further pages. restart replaces the
 * rows with a first page. fetchMore appends one page each time the view scrolls to the end, and
 * shows a failed read through guarded. The Reader is dropped once a page comes back short or a
 * read fails, which turns canFetchMore false. Column 0 is the row key, placed before the caller's
 * headers.
 */
#include "circulation/windows/SearchListModel.h"

#include "core/windows/controls/GuardedAction.h"

namespace pagelark {

// "ID" and a false flag are put first, so visible header i sits at model column i + 1.
SearchListModel::SearchListModel(const QStringList &headers, const QList<bool> &centred, QWidget *errorParent)
    : m_headers(QStringList{QStringLiteral("ID")} + headers), m_centred(QList<bool>{false} + centred),
      m_errorParent(errorParent)
{
}

void SearchListModel::restart(Reader reader)
{
    // Read before the list is emptied: a failing read leaves the rows it showed.
    const QList<SearchListRow> first = reader(PageRows);
    beginResetModel();
    m_rows.clear();
    // A first page shorter than PageRows holds every row, so no reader is kept. With 150 matches
    // the list never asks for more.
    m_reader = first.size() < PageRows ? Reader() : std::move(reader);
    m_rows = first;
    endResetModel();
}

void SearchListModel::append(const QList<SearchListRow> &rows)
{
    if (rows.isEmpty())
        return;
    // The inserted range runs from the old size to the last new row: 200 rows plus 200 read gives
    // rows 200 to 399.
    beginInsertRows({}, int(m_rows.size()), int(m_rows.size() + rows.size() - 1));
    m_rows.append(rows);
    endInsertRows();
}

int SearchListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int SearchListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant SearchListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const SearchListRow &row = m_rows.at(index.row());
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return QString::number(row.key);
        // QStringList::value returns an empty string when a row has fewer cells than headers.
        return row.cells.value(index.column() - 1);
    }
    if (role == Qt::TextAlignmentRole && m_centred.value(index.column()))
        return int(Qt::AlignCenter);
    return {};
}

QVariant SearchListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    if (role == Qt::TextAlignmentRole && m_centred.value(section))
        return int(Qt::AlignCenter);
    return {};
}

bool SearchListModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && bool(m_reader);
}

void SearchListModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || !m_reader)
        return;
    Reader reader = m_reader;
    const bool read = guarded(
        m_errorParent,
        [&] {
            const QList<SearchListRow> rows = reader(PageRows);
            // A short page is the last one, so later scrolls ask for nothing more.
            if (rows.size() < PageRows)
                m_reader = Reader();
            append(rows);
        },
        ErrorMessage::information());
    // A list that cannot be read on stops where it is instead of asking again at every scroll.
    if (!read)
        m_reader = Reader();
}

} // namespace pagelark

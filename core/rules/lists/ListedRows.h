#pragma once
// The rows of a report-style list as a list model reads them: how many, each row's key, and the text of one
// cell. Rows keep what was read; a cell's text is made only when asked, so a long list costs the rows on
// screen, not all of them.

#include <QString>
#include <concepts>
#include <vector>

namespace pagelark {

class ListedRows
{
public:
    virtual ~ListedRows() = default;
    virtual int count() const = 0;
    virtual qint64 key(int row) const = 0;
    // column counts the list's text columns from 0.
    virtual QString text(int row, int column) const = 0;
};

// A row type a list can show: its key, and the text of each column.
template<typename Row>
concept ListableRow = requires(const Row &row, int column)
{
    {
        row.listKey()
        } -> std::convertible_to<qint64>;
    {
        row.cell(column)
        } -> std::convertible_to<QString>;
};

template<ListableRow Row>
class RowsOf final : public ListedRows
{
public:
    explicit RowsOf(std::vector<Row> rows) : m_rows(std::move(rows)) {}

    int count() const override { return int(m_rows.size()); }
    qint64 key(int row) const override { return m_rows[std::size_t(row)].listKey(); }
    QString text(int row, int column) const override { return m_rows[std::size_t(row)].cell(column); }
    const std::vector<Row> &rows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
};

} // namespace pagelark

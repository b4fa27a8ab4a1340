/*
 * Copies a recordset into memory: the field names become the columns, then each row read with
 * next() becomes a vector holding one value per column. Lookups then go by column name or by row
 * and column index.
 */
#include "platform/report/ReportData.h"

#include "platform/data/Database.h"

namespace pl {

ReportData ReportData::read(Recordset &rows)
{
    ReportData data;
    for (int i = 0; i < rows.fieldCount(); ++i)
        data.columns << rows.fieldName(i);
    while (rows.next()) {
        QVector<QVariant> row;
        row.reserve(data.columns.size());
        for (int i = 0; i < data.columns.size(); ++i)
            row << rows.value(i);
        data.rows << row;
    }
    return data;
}

int ReportData::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
        // With duplicate names the first match wins.
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant ReportData::value(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0)
        return {};
    const QVector<QVariant> &cells = rows.at(row);
    // A column past the row's end gives an invalid QVariant rather than failing.
    return column < cells.size() ? cells.at(column) : QVariant();
}

} // namespace pl

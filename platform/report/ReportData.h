#pragma once
// The rows a report prints: column names and values, as read from the staging table.

#include <QStringList>
#include <QVariant>
#include <QVector>

namespace pl {

class Recordset;

struct ReportData
{
    // Every row and column a query reads, in its order.
    static ReportData read(Recordset &rows);

    QStringList columns;
    QVector<QVector<QVariant>> rows;

    // Index of a column by name, ignoring letter case; -1 when there is none.
    int columnIndex(const QString &name) const;
    // The value of one cell; an invalid QVariant for a short row.
    QVariant value(int row, int column) const;
};

} // namespace pl

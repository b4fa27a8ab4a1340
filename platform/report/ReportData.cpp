#include "platform/report/ReportData.h"

namespace pl {

int ReportData::columnIndex(const QString &name) const
{
    for (int i = 0; i < columns.size(); ++i) {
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
    return column < cells.size() ? cells.at(column) : QVariant();
}

} // namespace pl

#pragma once
// Writes books into a new .xlsx workbook in the book sheet's layout: the company name and
// "BOOK LIST" in merged, centred title rows, the 24 headers in row 3, one book per row from row 4.

#include "catalogue/rules/BookSheetLayout.h"
#include "platform/data/Database.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

namespace pagelark {

class BookSheetExport
{
public:
    explicit BookSheetExport(pl::Database &companyDb) : m_db(companyDb) {}

    // Writes the books of these keys in this order; a key whose book has gone is skipped without a
    // gap in the running numbers. Returns the number of books written. Throws pl::RuntimeError.
    int write(const QString &path, const QString &companyName, const std::vector<qint64> &bookIds);

    // One book's stored values by sheet column (index 0, the running number, is not used).
    using Row = std::array<QVariant, BookSheetColumnCount>;
    // Writes the layout with the rows nextRow gives until it returns false; returns the rows written.
    static int writeRows(const QString &path, const QString &companyName, const std::function<bool(Row &)> &nextRow);

    // A new file "Book List 2024-01-05 14.30.00.xlsx" in the folder (see reserveExportFile).
    static QString reserveExportFile(const QString &folder, const QDateTime &moment);

private:
    pl::Database &m_db;
};

} // namespace pagelark

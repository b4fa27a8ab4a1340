/*
 * Stages the ticked books for printing: one prepared statement reads each key over the printed
 * catalogue columns, and each book found becomes one row holding its key and then every column as
 * text, with all rows committed together.
 */
#include "catalogue/rules/BookListPrint.h"

#include "core/rules/company/StagingWriter.h"
#include "core/rules/records/BookRecord.h"
#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

// T3 to T24: the catalogue columns from AccessionNo to OT16, Remarks left out.
const std::vector<BookColumn> &printedColumns()
{
    using C = BookColumn;
    static const std::vector<BookColumn> columns = {
        C::AccessionNo, C::Date, C::title,  C::Author, C::Subject, C::Publisher, C::Edition, C::Year,
        C::Pages,       C::VOL,  C::Source, C::BillNo, C::Cost,    C::Class,     C::BookNo,  C::WithdrawlNo,
        C::OT11,        C::OT12, C::OT13,   C::OT14,   C::OT15,    C::OT16,
    };
    return columns;
}

} // namespace

int BookListPrint::stage(const std::vector<qint64> &bookIds)
{
    const auto &columns = printedColumns();
    QStringList select;
    for (const BookColumn column : columns)
        select << bookColumnName(column);
    pl::Statement read = m_company.db().prepare(
        QStringLiteral("SELECT %1 FROM Book WHERE BookID = ?").arg(select.join(QStringLiteral(", "))));

    QStringList staged{QStringLiteral("T2")};
    // With the 22 printed columns, the staged names run T2 for the key and then T3 to T24, one per
    // printed column in list order.
    staged << StagingWriter::textColumns(3, int(columns.size()) + 2);
    StagingWriter writer(m_registry, m_company, staged);
    for (const qint64 id : bookIds) {
        pl::Recordset book = read.query({id});
        // A key whose book has gone reads no row and is skipped, so the returned count can be
        // below the number of keys.
        if (!book.next())
            continue;
        QVariantList values{QString::number(id)};
        for (int i = 0; i < int(columns.size()); ++i)
            values << pl::valueText(book.value(i));
        writer.add(values);
    }
    return writer.commit();
}

} // namespace pagelark

#include "catalogue/rules/BookListPrint.h"

#include "catalogue/rules/BookRecord.h"
#include "core/company/CompanyHeader.h"
#include "platform/data/ValueText.h"

#include <optional>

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
    pl::Statement read = m_company.prepare(
        QStringLiteral("SELECT %1 FROM Book WHERE BookID = ?").arg(select.join(QStringLiteral(", "))));

    QStringList staged{QStringLiteral("T2")};
    for (int i = 0; i < int(columns.size()); ++i)
        staged << QStringLiteral("T%1").arg(i + 3);
    for (int i = 1; i <= 7; ++i)
        staged << QStringLiteral("c%1").arg(i);
    pl::Transaction transaction(m_registry);
    m_registry.execute(QStringLiteral("DELETE FROM Printing"));
    pl::Statement write = m_registry.prepare(QStringLiteral("INSERT INTO Printing (%1) VALUES (%2)")
                                                 .arg(staged.join(QStringLiteral(", ")),
                                                      QStringLiteral("?, ").repeated(int(staged.size()) - 1) + u'?'));
    std::optional<CompanyHeader> header;
    int written = 0;
    for (const qint64 id : bookIds) {
        pl::Recordset book = read.query({id});
        if (!book.next())
            continue;
        if (!header)
            header = CompanyHeader::read(m_company);
        QVariantList values{QString::number(id)};
        for (int i = 0; i < int(columns.size()); ++i)
            values << pl::valueText(book.value(i));
        for (const QString &value : header->values)
            values << value;
        write.execute(values);
        ++written;
    }
    transaction.commit();
    return written;
}

} // namespace pagelark

/*
 * Holds the one table of header texts and the book column each sheet column carries, in sheet
 * column order, so the export and the import read a single mapping.
 */
#include "catalogue/rules/BookSheetLayout.h"

namespace pagelark {

const std::array<BookSheetColumn, BookSheetColumnCount> &bookSheetColumns()
{
    using C = BookColumn;
    // Built once on the first call and returned by reference. Moving an entry moves its book
    // column in both the export and the import at once, because both index this same array; the
    // last six headers are carried by OT11 to OT16.
    static const std::array<BookSheetColumn, BookSheetColumnCount> columns = {{
        {QStringLiteral("Sr. No."), C::BookID},
        {QStringLiteral("Date"), C::Date},
        {QStringLiteral("AccessionNo"), C::AccessionNo},
        {QStringLiteral("Title"), C::title},
        {QStringLiteral("Author"), C::Author},
        {QStringLiteral("Subject"), C::Subject},
        {QStringLiteral("Publisher"), C::Publisher},
        {QStringLiteral("Edition"), C::Edition},
        {QStringLiteral("Year"), C::Year},
        {QStringLiteral("Pages"), C::Pages},
        {QStringLiteral("Vol"), C::VOL},
        {QStringLiteral("Source"), C::Source},
        {QStringLiteral("BillNo"), C::BillNo},
        {QStringLiteral("Cost"), C::Cost},
        {QStringLiteral("Class"), C::Class},
        {QStringLiteral("BookNo"), C::BookNo},
        {QStringLiteral("WithdrawlNo"), C::WithdrawlNo},
        {QStringLiteral("Remarks"), C::Remarks},
        {QStringLiteral("Location"), C::OT11},
        {QStringLiteral("Topic"), C::OT12},
        {QStringLiteral("ISBN"), C::OT13},
        {QStringLiteral("Barcode"), C::OT14},
        {QStringLiteral("Category"), C::OT15},
        {QStringLiteral("Stream"), C::OT16},
    }};
    return columns;
}

} // namespace pagelark

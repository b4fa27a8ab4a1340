/*
 * Reads the first Company row into a header and lays it out as staging column names with matching
 * values, for either the full set or the short set.
 */
#include "core/rules/company/CompanyHeader.h"

#include "platform/errors/ErrorNumbers.h"

namespace pagelark {

CompanyHeader CompanyHeader::read(pl::Database &companyDb)
{
    pl::Recordset row = companyDb.query(
        QStringLiteral("SELECT CompanyName, Address, Address2, city, phone, mobile, TINNo FROM Company LIMIT 1"));
    if (!row.next())
        throw pl::DbError(pl::ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    // A null column becomes an empty string rather than text converted from the null.
    auto text = [&row](int column) { return row.value(column).isNull() ? QString() : row.value(column).toString(); };
    // Values are taken by position, in the order of the SELECT, to fill the fields from
    // companyName to tinNo.
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

QStringList CompanyHeader::columnNames(HeaderColumns columns)
{
    // The short set leaves out c3, c6 and c7. values must follow the same order, so that, for
    // example, c4 pairs with city in both sets.
    if (columns == HeaderColumns::NameAddressCityPhone)
        return {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c4"), QStringLiteral("c5")};
    return {QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c4"),
            QStringLiteral("c5"), QStringLiteral("c6"), QStringLiteral("c7")};
}

QVariantList CompanyHeader::values(HeaderColumns columns) const
{
    if (columns == HeaderColumns::NameAddressCityPhone)
        return {companyName, address, city, phone};
    return {companyName, address, address2, city, phone, mobile, tinNo};
}

} // namespace pagelark

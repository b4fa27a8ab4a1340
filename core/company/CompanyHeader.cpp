/*
 * Reads the first Company row into a list of strings.
 */
#include "core/company/CompanyHeader.h"

#include "platform/data/ErrorNumbers.h"

namespace pagelark {

CompanyHeader CompanyHeader::read(pl::Database &companyDb)
{
    pl::Recordset row = companyDb.query(
        QStringLiteral("SELECT CompanyName, Address, Address2, city, phone, mobile, TINNo FROM Company LIMIT 1"));
    if (!row.next())
        throw pl::RuntimeError(pl::ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    CompanyHeader header;
    // Values keep the SELECT's column order, and a NULL becomes an empty QString, so the list
    // always has one entry per field.
    for (int i = 0; i < row.fieldCount(); ++i)
        header.values.append(row.value(i).isNull() ? QString() : row.value(i).toString());
    return header;
}

} // namespace pagelark

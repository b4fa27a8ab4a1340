#pragma once
// The company header every print carries in the staging columns c1 to c7.

#include "platform/data/Database.h"

#include <QStringList>

namespace pagelark {

struct CompanyHeader
{
    // CompanyName, Address, Address2, city, phone, mobile, TINNo.
    QStringList values;

    // The first row of table Company. Throws pl::RuntimeError (no current record) when it is empty.
    static CompanyHeader read(pl::Database &companyDb);
};

} // namespace pagelark

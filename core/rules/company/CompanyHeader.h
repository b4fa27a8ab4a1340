#pragma once
// The company header every print carries in the staging columns c1 to c7.

#include "platform/data/Database.h"

#include <QString>

namespace pagelark {

// Which header columns a print fills: all seven, or c1, c2, c4 and c5 (the registers and slips).
enum class HeaderColumns { All, NameAddressCityPhone };

struct CompanyHeader
{
    QString companyName; // c1
    QString address;     // c2
    QString address2;    // c3
    QString city;        // c4
    QString phone;       // c5
    QString mobile;      // c6
    QString tinNo;       // c7

    // The first row of table Company. Throws pl::DbError (no current record) when it is empty.
    static CompanyHeader read(pl::Database &companyDb);

    // The staging columns of the chosen set, and their values in the same order.
    static QStringList columnNames(HeaderColumns columns);
    QVariantList values(HeaderColumns columns) const;
};

} // namespace pagelark

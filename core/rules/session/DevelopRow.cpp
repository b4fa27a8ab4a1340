/*
 * Reads the first row of table Develop in the package file into a DevelopRow, taking each column
 * by name.
 */
#include "core/rules/session/DevelopRow.h"

namespace pagelark {

std::optional<DevelopRow> DevelopRow::read(pl::Database &package)
{
    pl::Recordset rs = package.query(
        QStringLiteral("SELECT SplashPicture, OM2, OM3, OM6, OM7, OM8, Product, ON10 FROM Develop LIMIT 1"));
    // An empty table gives nothing, not a row of empty fields.
    if (!rs.next())
        return std::nullopt;
    DevelopRow row;
    // The picture column is taken as raw bytes through value(), not as text.
    row.splashPicture = rs.value(QStringLiteral("SplashPicture")).toByteArray();
    row.website = rs.text(QStringLiteral("OM2"));
    row.liveChat = rs.text(QStringLiteral("OM3"));
    row.socialLinks = {rs.text(QStringLiteral("OM6")), rs.text(QStringLiteral("OM7")), rs.text(QStringLiteral("OM8"))};
    row.product = rs.text(QStringLiteral("Product"));
    row.partnerNumber = rs.isNull(QStringLiteral("ON10")) ? QStringLiteral("0") : rs.text(QStringLiteral("ON10"));
    return row;
}

} // namespace pagelark

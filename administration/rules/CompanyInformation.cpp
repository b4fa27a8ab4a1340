#include "administration/rules/CompanyInformation.h"

#include "core/session/ProgramState.h"

namespace pagelark {

std::optional<CompanyInfo> CompanyInformation::read()
{
    pl::Recordset rows = m_db.query(QStringLiteral("SELECT CompanyName, Address, city, phone, OT3, "
                                                   "OT4 IS NOT NULL AND OT4 <> '' AS HasMailPassword FROM Company"));
    std::optional<CompanyInfo> info;
    // With several rows the last one read is shown, as it always was.
    while (rows.next()) {
        info = CompanyInfo{rows.text(QStringLiteral("CompanyName")),
                           rows.text(QStringLiteral("Address")),
                           rows.text(QStringLiteral("city")),
                           rows.text(QStringLiteral("phone")),
                           rows.text(QStringLiteral("OT3")),
                           rows.number(QStringLiteral("HasMailPassword")) != 0};
    }
    return info;
}

int CompanyInformation::apply(const CompanyInfoChange &change)
{
    QVariantList values{change.name, change.address, change.city, change.phone, change.senderEmail};
    QString sql = QStringLiteral("UPDATE Company SET CompanyName = ?, Address = ?, city = ?, phone = ?, OT3 = ?");
    if (change.mailPassword) {
        sql += QStringLiteral(", OT4 = ?");
        values.append(*change.mailPassword);
    }
    return m_db.execute(sql, values);
}

void takeSignedInDetails(ProgramState &state, const CompanyInfoChange &change)
{
    state.CurrentCompanyName = change.name;
    state.CurrentCompanyCity = change.city;
    state.CurrentCompanyEmail = change.senderEmail;
}

} // namespace pagelark

#include "administration/rules/CompanyInformation.h"

#include "core/rules/mail/MailPassword.h"
#include "core/rules/session/ProgramState.h"

namespace pagelark {

std::optional<CompanyInfo> CompanyInformation::read()
{
    pl::Recordset rows = m_db.query(QStringLiteral("SELECT CompanyName, Address, city, phone, OT3 FROM Company"));
    std::optional<CompanyInfo> info;
    // With several rows the last one read is shown, as it always was.
    while (rows.next()) {
        info = CompanyInfo{rows.text(QStringLiteral("CompanyName")), rows.text(QStringLiteral("Address")),
                           rows.text(QStringLiteral("city")),        rows.text(QStringLiteral("phone")),
                           rows.text(QStringLiteral("OT3")),         false};
    }
    if (info)
        info->mailPasswordStored = MailPassword(m_folder).isKnown();
    return info;
}

CompanyInfoApplied CompanyInformation::apply(const CompanyInfoChange &change)
{
    MailPassword password(m_folder);
    // A row whose password was put into the file by another program since the sign-in gives it up too, so
    // that every row goes on with the one current password.
    password.moveOutOfFile(m_db);
    CompanyInfoApplied applied;
    // Sign-in takes the sender address from email: both columns hold what was typed here.
    applied.rows = m_db.execute(QStringLiteral("UPDATE Company SET CompanyName = ?, Address = ?, city = ?, phone = ?, "
                                               "OT3 = ?, email = ?"),
                                {change.name, change.address, change.city, change.phone, change.senderEmail,
                                 change.senderEmail});
    if (applied.rows > 0 && change.mailPassword)
        applied.passwordForThisRunOnly = password.keep(*change.mailPassword) == MailPassword::KeptIn::ThisRunOnly;
    return applied;
}

void takeSignedInDetails(ProgramState &state, const CompanyInfoChange &change)
{
    state.CurrentCompanyName = change.name;
    state.CurrentCompanyCity = change.city;
    state.CurrentCompanyEmail = change.senderEmail;
}

} // namespace pagelark

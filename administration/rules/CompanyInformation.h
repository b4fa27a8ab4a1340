#pragma once
// The company's details in its Company row: the name, address, city and phone that reports print, and
// the mail account reports are sent from.

#include "platform/data/Database.h"

#include <QString>
#include <optional>

namespace pagelark {

struct ProgramState;

// What the details window shows. The mail password itself is never shown: the window learns only whether
// one is known.
struct CompanyInfo
{
    QString name;
    QString address;
    QString city;
    QString phone;
    QString senderEmail;
    bool mailPasswordStored = false;
};

struct CompanyInfoChange
{
    QString name;
    QString address;
    QString city;
    QString phone;
    QString senderEmail;
    // Nothing keeps the current password; a text (an empty one too) replaces it.
    std::optional<QString> mailPassword;
};

struct CompanyInfoApplied
{
    // How many Company rows took the values (0: there is none and nothing was written).
    int rows = 0;
    // No secret store runs: the new mail password is kept only until the program closes.
    bool passwordForThisRunOnly = false;
};

// The mail password is not a column value: it is the company's one password in the desktop's secret
// store (MailPassword), the same for every Company row.
class CompanyInformation
{
public:
    CompanyInformation(pl::Database &db, QString companyFolder) : m_db(db), m_folder(std::move(companyFolder)) {}

    // The details of the last Company row read; nothing when the table has no row.
    std::optional<CompanyInfo> read();
    // Writes the values whole into every Company row, the sender address also where sign-in reads it, and
    // keeps a typed mail password.
    CompanyInfoApplied apply(const CompanyInfoChange &change);

private:
    pl::Database &m_db;
    QString m_folder;
};

// After an applied change the signed-in program shows the new name, city and sender address.
void takeSignedInDetails(ProgramState &state, const CompanyInfoChange &change);

} // namespace pagelark

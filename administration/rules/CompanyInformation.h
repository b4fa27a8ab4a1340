#pragma once
// The company's details in its Company row: the name, address, city and phone that reports print, and
// the mail account reports are sent from.

#include "platform/data/Database.h"

#include <QString>
#include <optional>

namespace pagelark {

struct ProgramState;

// What the details window shows. The mail password itself never leaves the file: the window learns
// only whether one is stored.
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
    // Nothing keeps the stored password; a text (an empty one too) replaces it.
    std::optional<QString> mailPassword;
};

class CompanyInformation
{
public:
    explicit CompanyInformation(pl::Database &db) : m_db(db) {}

    // The details of the last Company row read; nothing when the table has no row.
    std::optional<CompanyInfo> read();
    // Writes the values whole into every Company row; returns how many rows took them (0: there is no
    // Company row and nothing was written).
    int apply(const CompanyInfoChange &change);

private:
    pl::Database &m_db;
};

// After an applied change the signed-in program shows the new name, city and sender address.
void takeSignedInDetails(ProgramState &state, const CompanyInfoChange &change);

} // namespace pagelark

#pragma once
// Making a new company: its number, its registry row, its folder and data file, its financial
// year, its details and its first user. Either all of it is made or none of it.

#include "core/rules/records/Refusal.h"
#include "platform/data/Database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace pagelark {

struct ProgramState;

struct NewCompany
{
    QString name;
    QString address;
    QString address2;
    QString city;
    QString state;
    QString stateCode;
    QString phone;
    QString mobile;
    QString email;
    QString website;
    QString vatNo;
    QString gstNo;
    QString panNo;
    QString cstNo;
    QString dlNo1;
    QString dlNo2;
    QString dealsIn;
    QDate yearStart;
    QDate yearEnd;
    QString userName;
    QString password;
};

// Leaves room in every file name the company's name becomes part of (backups).
inline constexpr int MaxCompanyNameLength = 100;

enum class CompanyField { Name, State, StateCode, Mobile, Password };

using CreationRefusal = Refusal<CompanyField>;

// The first check the entries fail, or nothing when a company can be made of them.
std::optional<CreationRefusal> checkNewCompany(const NewCompany &company);

// 1 April to 31 March: the year that holds today.
struct YearRange
{
    QDate start;
    QDate end;
};
YearRange defaultFinancialYear(const QDate &today);
// The day before the same date a year later (a year from 29 February runs to 28 February).
QDate financialYearEnd(const QDate &start);

// A name holding a lower-case letter gets each word's first letter upper case and the rest lower.
QString properCaseName(const QString &name);
// The PAN inside a GST number: the ten characters after the two-digit state code.
QString panFromGst(const QString &gstNo);
// Whether the mobile box takes a typed character: the text with it appended must still be a number.
bool mobileAccepts(const QString &text, QChar typed);

struct CreatedCompany
{
    long long number = 0;
    QString folder;
    pl::DatabasePtr database;
};

class CompanyCreation
{
public:
    explicit CompanyCreation(ProgramState &state);

    // One more than the registry's largest CompanyID (1 for an empty registry).
    long long nextCompanyNumber() const;
    // The next number that no existing "Data N" folder blocks, in the program's Data folder or
    // below the root. Throws pl::RuntimeError when the program's Data folder cannot be listed.
    long long chooseCompanyNumber(const QString &rootText) const;

    // Makes the company below the root. Throws pl::RuntimeError on any failure, after undoing
    // whatever it had made: no registry row, folder or file is left behind.
    CreatedCompany create(const NewCompany &company, const QString &rootText) const;

private:
    ProgramState &m_state;
};

// Removes what interrupted creations left in the root: folders that were never renamed into place.
void removeUnfinishedCompanies(const QString &root);

} // namespace pagelark

#pragma once
// The rules of signing in to a company: the user and password check, the sign-in log,
// the company and financial-year details the caption shows, and the last sign-in line.

#include "platform/data/Database.h"

#include <QDateTime>
#include <QString>

namespace pagelark {

struct SignInUser
{
    qint64 userId = 0;
    QString userName;
    QString position;
};

struct SignInCheck
{
    enum class Outcome { Accepted, UnknownUser, WrongPassword };
    Outcome outcome = Outcome::UnknownUser;
    SignInUser user;
};

struct CompanyDetails
{
    QString name;
    QString city;
    QString email;
};

class SignIn
{
public:
    explicit SignIn(pl::Database &companyDb) : m_db(companyDb) {}

    // Finds the user by name in any letter case (the first one when several match) and
    // compares the password in any letter case with the stored hash.
    SignInCheck check(const QString &userName, const QString &password) const;

    // One more than the largest LoginNo; 1 for an empty log.
    qint64 nextLoginNumber() const;
    void recordLogin(qint64 loginNo, qint64 userId, const QDateTime &when);

    // "dd-MM-yyyy To dd-MM-yyyy" from the first FinancialYear row; "" when there is none.
    QString financialYearText() const;
    // The first Company row; throws when the company file has none.
    CompanyDetails company() const;

    // "Last Login Dt : ..." CR " User : ... Position : ..." for the newest log row; "" when the
    // log is empty or its user is gone.
    QString lastLoginText() const;

private:
    pl::Database &m_db;
};

// The main window's caption after a sign-in.
struct CaptionParts
{
    QString executableName;
    QString programVersion;
    QString companyName;
    QString companyCity;
    QString financialYear;
    QString userName;
    QString loginPosition;
    QString companyFolder;
};
QString signedInCaption(const CaptionParts &parts);

} // namespace pagelark

/*
 * Holds the sign-in rules over a company database. check looks the user up by upper-cased name and
 * verifies the password against the stored hash. nextLoginNumber and recordLogin add a row to the
 * Login table. financialYearText, company and lastLoginText read the caption and status texts.
 * signedInCaption assembles the main window title from parts gathered by the caller.
 */
#include "core/rules/company/SignIn.h"

#include "platform/crypto/PasswordHash.h"
#include "platform/data/PresentParts.h"
#include "platform/data/ValueText.h"

namespace pagelark {

namespace {

// Stored dates are read as dates; a text that is no date shows as it stands.
QString captionDate(const QString &stored)
{
    const std::optional<QDate> date = pl::parseDate(stored);
    // "dd-MM-yyyy" keeps the day first; a stored value that does not parse is returned unchanged.
    return date ? pl::formatDate(*date, QStringLiteral("dd-MM-yyyy")) : stored;
}

QString loginTimeText(const QString &stored)
{
    const std::optional<QDateTime> when = pl::parseDateTime(stored);
    return when ? pl::generalDate(*when) : stored;
}

} // namespace

SignInCheck SignIn::check(const QString &userName, const QString &password) const
{
    SignInCheck result;
    // The names compare in upper case, letters of every script included; the name is only ever a bound value.
    pl::Recordset user = m_db.query(QStringLiteral("SELECT * FROM Users WHERE UCase(UserName) = ? ORDER BY UserID"),
                                    {userName.toUpper()});
    // No matching row leaves the default outcome, UnknownUser, with an empty user.
    if (!user.next())
        return result;
    // ORDER BY UserID makes the lowest UserID win when several names differ only in case.
    result.user.userId = qint64(user.number(QStringLiteral("UserID")));
    result.user.userName = user.text(QStringLiteral("UserName"));
    result.user.position = user.text(QStringLiteral("UserPosition"));
    // A null Password is never verified and counts as WrongPassword; the user's fields are still
    // filled.
    const bool matches = !user.isNull(QStringLiteral("Password"))
                         && pl::PasswordHash::verify(password, user.text(QStringLiteral("Password")));
    result.outcome = matches ? SignInCheck::Outcome::Accepted : SignInCheck::Outcome::WrongPassword;
    return result;
}

qint64 SignIn::nextLoginNumber() const
{
    const QVariant largest = m_db.scalar(QStringLiteral("SELECT Max(LoginNo) FROM [Login]"));
    // Same "largest plus one" as the number series: an empty log gives 1.
    return (largest.isNull() ? 0 : largest.toLongLong()) + 1;
}

void SignIn::recordLogin(qint64 loginNo, qint64 userId, const QDateTime &when)
{
    // LoginTime is stored as ISO text; lastLoginText parses it back and shows it through
    // pl::generalDate.
    m_db.insert(QStringLiteral("Login"), {{QStringLiteral("LoginNo"), loginNo},
                                          {QStringLiteral("UserID"), userId},
                                          {QStringLiteral("LoginTime"), pl::isoDateTime(when)}});
}

QString SignIn::financialYearText() const
{
    pl::Recordset year = m_db.query(QStringLiteral("SELECT * FROM FinancialYear"));
    // Only the first FinancialYear row is read; any others are ignored.
    if (!year.next())
        return QString();
    return captionDate(year.text(QStringLiteral("StartDate"))) + QStringLiteral(" To ")
           + captionDate(year.text(QStringLiteral("EndDate")));
}

CompanyDetails SignIn::company() const
{
    pl::Recordset company = m_db.query(QStringLiteral("SELECT * FROM Company"));
    if (!company.next())
        throw pl::RuntimeError(pl::ErrorNumber::NoCurrentRecord, QStringLiteral("No current record."));
    return {company.text(QStringLiteral("CompanyName")), company.text(QStringLiteral("city")),
            company.text(QStringLiteral("email"))};
}

QString SignIn::lastLoginText() const
{
    // The highest LoginNo is taken as the newest sign-in.
    pl::Recordset login = m_db.query(QStringLiteral("SELECT * FROM [Login] ORDER BY LoginNo DESC"));
    if (!login.next())
        return QString();
    pl::Recordset user = m_db.query(QStringLiteral("SELECT * FROM Users WHERE UserID = ?"),
                                    {login.value(QStringLiteral("UserID"))});
    if (!user.next())
        return QString();
    // The two parts are separated by a carriage return alone.
    return QStringLiteral("Last Login Dt : ") + loginTimeText(login.text(QStringLiteral("LoginTime")))
           + QStringLiteral("\r User : ") + user.text(QStringLiteral("UserName")) + QStringLiteral(" Position : ")
           + user.text(QStringLiteral("UserPosition"));
}

// With every part set, this gives "App #2[Lib,Town ] [FY=X] User =  ann [Admin] @folder". Note the
// two spaces after "User =" and the space before the closing bracket.
QString signedInCaption(const CaptionParts &parts)
{
    // A library without a city shows its name alone, as the print headers do.
    return parts.executableName + QStringLiteral(" #") + parts.programVersion + u'['
           + pl::joinPresent(QStringLiteral(","), {parts.companyName, parts.companyCity}) + QStringLiteral(" ]")
           + QStringLiteral(" [FY=") + parts.financialYear + u']' + QStringLiteral(" User = ") + u' ' + parts.userName
           + u' ' + u'[' + parts.loginPosition + u']' + QStringLiteral(" @") + parts.companyFolder;
}

} // namespace pagelark

#pragma once
// The values the whole program shares: the open data files, the chosen company and the signed-in user.

#include "platform/data/Database.h"

#include <QString>

namespace pagelark {

inline const QString ProgramVersionNumber = QStringLiteral("070526");

struct ProgramState
{
    // Data files opened at start; MessageDb and SmsDb stay empty when their files are absent.
    pl::DatabasePtr RegistryDb;
    pl::DatabasePtr PackageDb;
    pl::DatabasePtr LabelDb;
    pl::DatabasePtr SmsDb;
    pl::DatabasePtr MessageDb;
    // The open company's data file: replaced on every company scan, choice and creation.
    pl::DatabasePtr CompanyDb;

    QString CompanyFolder;
    QString CurrentCompanyName;
    QString CurrentCompanyCity;
    QString CurrentCompanyEmail;
    QString CurrentUserName;
    QString CurrentUserId;
    QString CurrentUserPosition;
    QString LoginPosition;

    // The key a list window hands to a record loader.
    qint64 EditRecordID = 0;
    // Set by the splash when it loads.
    QString ProgramVersion;
};

ProgramState &program();
// The program's executable name without extension: the main window's caption before sign-in and
// after the backup window.
QString programExecutableName();
// Back to the empty start state (tests).
void resetProgramState();

} // namespace pagelark

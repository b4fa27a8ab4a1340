#pragma once
// Archives the open company's data file: a consistent copy, packed into a .zip in AutoBKP/,
// checked, recorded in the registry file, and copied to a folder of the user's choice.

#include "core/rules/session/DataFiles.h"

#include <QDateTime>
#include <QString>

namespace pagelark {

struct BackupNames
{
    QString base;          // company part, "_", stamp
    QString temporaryCopy; // <root>/Temp/<base>.mdb
    QString archive;       // <root>/AutoBKP/<base>.zip
};

class CompanyBackup
{
public:
    // root stands for the backup drive: Temp/ and AutoBKP/ are made inside it.
    explicit CompanyBackup(QString root);

    // The company name as part of a file name: blanks and "/" become "_", and so does anything
    // else a file name should not hold. Cut to a length that leaves every backup file name valid.
    static QString companyPart(const QString &companyName);
    // Day of the month, "_", hour and minute, zero-padded: "03_1430".
    static QString stamp(const QDateTime &moment);
    BackupNames names(const QString &companyName, const QDateTime &moment) const;

    // Makes, checks and records the archive; the temporary copy is removed afterwards.
    // Throws pl::RuntimeError naming the step that failed; nothing is recorded then.
    QString makeArchive(CompanyFile company, RegistryFile registry, const QString &companyName,
                        const QDateTime &moment) const;

    // Copies the archive into the folder, replacing a file of the same name; returns the copy's path.
    static QString copyArchive(const QString &archive, const QString &folder);

    // The name of the one entry inside an archive, and the entry read back (for checking).
    static QByteArray readSingleEntry(const QString &archive, QString *entryName = nullptr);

private:
    // Removes the copies and partial archives an interrupted backup left behind.
    void removeLeftovers() const;

    QString m_root;
};

} // namespace pagelark

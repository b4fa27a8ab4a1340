/*
 * Moves a company's mail password between the company file, the desktop secret store and an
 * in-memory table for this run, all under one key built from the company folder's path. Reads look
 * in memory first and then in the store. Writes try the store and fall back to memory when it does
 * not answer Done. moveOutOfFile passes any password found in the file through keep before
 * blanking the column.
 */
#include "core/rules/mail/MailPassword.h"

#include "platform/secrets/SecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace pagelark {

namespace {

// Passwords given in this run where no secret store runs, by store key. Never written anywhere.
QHash<QString, QString> &keptForThisRun()
{
    // One table for the whole process, shared by every MailPassword object; the passwords of
    // different companies stay apart because each uses its own store key.
    static QHash<QString, QString> kept;
    return kept;
}

pl::SecretStore secretStore()
{
    return pl::SecretStore();
}

} // namespace

MailPassword::MailPassword(QString companyFolder) : m_key(storeKey(companyFolder)) {}

QString MailPassword::storeKey(const QString &companyFolder)
{
    const QFileInfo folder(companyFolder);
    // This is empty when the folder does not exist, so the absolute path is used instead; a linked
    // folder that resolves to the same place gets the same key.
    const QString canonical = folder.canonicalFilePath();
    return QStringLiteral("mail password ")
           + QDir::cleanPath(canonical.isEmpty() ? folder.absoluteFilePath() : canonical);
}

bool MailPassword::moveOutOfFile(pl::Database &company)
{
    const QVariant found = company.scalar(
        QStringLiteral("SELECT OT4 FROM Company WHERE OT4 IS NOT NULL AND OT4 <> '' ORDER BY rowid LIMIT 1"));
    if (found.isNull())
        return false;
    // The password is kept before the column is blanked, so it survives even when no store runs
    // (it then lands in memory).
    keep(found.toString());
    // The old value is overwritten where it stood, not only unlinked from its row: the file opens with a
    // key anyone can read. A file in WAL mode gets its pages back in place at once.
    company.execute(QStringLiteral("PRAGMA secure_delete = ON"));
    company.execute(QStringLiteral("UPDATE Company SET OT4 = '' WHERE OT4 IS NOT NULL AND OT4 <> ''"));
    company.execute(QStringLiteral("PRAGMA secure_delete = OFF"));
    company.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return true;
}

std::optional<QString> MailPassword::current() const
{
    const auto kept = keptForThisRun().constFind(m_key);
    if (kept != keptForThisRun().constEnd())
        return *kept;
    const pl::SecretStore::Read read = secretStore().read(m_key);
    switch (read.status) {
    case pl::SecretStore::Status::Done:
        return read.secret;
    // The store was reached but holds nothing, so the result is "" rather than nothing; the caller
    // does not ask for a password, and isKnown still reports it as unknown.
    case pl::SecretStore::Status::NotFound:
        return QString();
    case pl::SecretStore::Status::NoStore:
        break;
    }
    return std::nullopt;
}

bool MailPassword::isKnown() const
{
    const std::optional<QString> password = current();
    return password && !password->isEmpty();
}

MailPassword::KeptIn MailPassword::keep(const QString &password)
{
    const pl::SecretStore store = secretStore();
    // Any status but Done, a failed remove included, puts the value in memory; an empty password
    // kept that way then reads back as "" from current.
    const pl::SecretStore::Status status = password.isEmpty() ? store.remove(m_key) : store.write(m_key, password);
    if (status == pl::SecretStore::Status::Done) {
        keptForThisRun().remove(m_key);
        return KeptIn::SecretStore;
    }
    keepForThisRun(password);
    return KeptIn::ThisRunOnly;
}

void MailPassword::keepForThisRun(const QString &password)
{
    keptForThisRun().insert(m_key, password);
}

QString MailPassword::noStorePrompt()
{
    return QStringLiteral("No secret store (GNOME Keyring, KeePassXC or KWallet) is running on this desktop, so the "
                          "mail password cannot be saved.\rEnter the Gmail A/c Password for this session:");
}

QString MailPassword::keptForThisRunMessage()
{
    return QStringLiteral("No secret store (GNOME Keyring, KeePassXC or KWallet) is running on this desktop: the mail "
                          "password is kept only until the program closes, and asked for again at the first mail "
                          "after that.");
}

void MailPassword::forgetThisRun()
{
    keptForThisRun().clear();
}

} // namespace pagelark

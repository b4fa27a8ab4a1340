#pragma once
// The company's mail password, out of the company file: in the desktop's secret store, keyed by the company
// folder. Where no secret store runs it is kept in memory only, for the rest of this run of the program.
// The company file's own column for it (Company.OT4) is emptied wherever a value is found there.

#include "platform/data/Database.h"

#include <QString>
#include <optional>

namespace pagelark {

class MailPassword
{
public:
    explicit MailPassword(QString companyFolder);

    // The key the secret store holds the password under.
    static QString storeKey(const QString &companyFolder);

    // A password left in the company file (by an older version of the program, or a restored backup) goes
    // to the secret store, or to memory when none runs; the column is then emptied in every row, so that no
    // row keeps a password of its own. Returns whether a password was found there.
    bool moveOutOfFile(pl::Database &company);

    // The password the mail goes out with: the stored one ("" when the store holds none), or the one kept
    // for this run. Nothing when no store runs and none was given in this run: the caller asks for it.
    std::optional<QString> current() const;
    // Whether a password is known (stored, or kept for this run): the details window says so.
    bool isKnown() const;

    enum class KeptIn { SecretStore, ThisRunOnly };
    // A new password (an empty one takes the stored one away).
    KeptIn keep(const QString &password);
    // A password given at a mail, where no store runs.
    void keepForThisRun(const QString &password);

    // Why the password is asked for and not kept: no secret store runs.
    static QString noStorePrompt();
    static QString keptForThisRunMessage();

    // Forgets every password kept for this run (tests).
    static void forgetThisRun();

private:
    QString m_key;
};

} // namespace pagelark

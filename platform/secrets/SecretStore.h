#pragma once
// Secrets kept in the desktop's secret store (the Secret Service of GNOME Keyring or KeePassXC, or KWallet),
// never in a file of the program. Each call waits for the store, with a time limit, so callers stay simple.

#include <QString>

namespace pl {

class SecretStore
{
public:
    enum class Status {
        Done,
        NotFound, // the store runs and holds nothing under that key
        NoStore,  // no store answers (none runs, it is locked, or it refused)
    };
    struct Read
    {
        Status status = Status::NoStore;
        QString secret;
    };

    // Every key lives under the program's own service name.
    explicit SecretStore(QString service = QStringLiteral("Pagelark"));

    Read read(const QString &key) const;
    Status write(const QString &key, const QString &secret) const;
    // Removing a key the store does not hold is done as well.
    Status remove(const QString &key) const;

    // How long one call may wait for the store before it counts as not running.
    static constexpr int TimeLimitMs = 30000;

private:
    QString m_service;
};

} // namespace pl

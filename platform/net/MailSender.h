#pragma once
// One mail with one attached file, sent over SMTP with implicit TLS and a login. The server's
// certificate is always verified. Nothing here logs or shows the password.

#include <QString>

namespace pl {

struct MailServer
{
    QString host;
    int port = 465;
    // A CA bundle to trust instead of the system's; empty uses the system's.
    QString caFile;
    // Connecting, and every later wait on a silent server, gives up after this long.
    int timeoutSeconds = 40;
};

struct MailAddress
{
    QString displayName;
    QString address;
};

struct MailMessage
{
    MailAddress from;
    MailAddress to;
    QString subject;
    // Lines may end in CR, LF or CR LF; they go out as CR LF.
    QString body;
    // Empty: no attachment.
    QString attachmentPath;
};

struct MailResult
{
    bool sent = false;
    QString error; // what went wrong, for a developer; never holds the password
};

class MailSender
{
public:
    // Blocks until the server took the message or gave up; safe to call off the window's thread.
    static MailResult send(const MailServer &server, const QString &userName, const QString &password,
                           const MailMessage &message);

    // "Name <address>" as a header wants it: a plain name stays, others are quoted or encoded.
    static QByteArray headerAddress(const MailAddress &address);
};

} // namespace pl

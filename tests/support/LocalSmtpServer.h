#pragma once
// A mail server for tests on 127.0.0.1 (aiosmtpd): implicit TLS with a certificate and CA made for
// the test, and a login. Every message it accepts is kept and can be read back.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace pltest {

class LocalSmtpServer
{
public:
    enum class Mode { Accepting, Silent };

    LocalSmtpServer(const QString &user, const QString &password, Mode mode = Mode::Accepting);
    ~LocalSmtpServer();

    bool isRunning() const { return m_port != 0; }
    int port() const { return m_port; }
    // The CA that signed the server's certificate.
    QString caFile() const { return m_caFile; }

    // The saved messages, oldest first.
    QStringList messages() const;
    // One message as mail_describe.py sees it: from, to, subject, date, mime_version, body, attachments (each
    // with filename, type and the path it was saved to), plus mail_from and rcpt_tos of the envelope.
    static QJsonObject describe(const QString &messageFile);

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    int m_port = 0;
    QString m_caFile;
};

} // namespace pltest

/*
 * Starts the test mail server as a python3 child process, passing it the message folder, the login
 * and, in Silent mode, "stall". It then reads the first line the script prints as JSON to learn
 * the port and the CA file. The port stays 0 when the process does not start or the line names no
 * port, and isRunning reports that. Saved messages are found by number in the temporary folder,
 * and describe merges the Python description of one message with the envelope JSON saved beside
 * it.
 */
#include "tests/support/LocalSmtpServer.h"

#include "tests/support/PythonScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace pltest {

namespace {

QString sourceFile(const QString &relative)
{
    // When the environment variable is set, it takes the place of the source folder built into the
    // test, so the scripts are found in a moved tree.
    return qEnvironmentVariable("PAGELARK_SOURCE_DIR", QStringLiteral(PAGELARK_SOURCE_DIR)) + u'/' + relative;
}

} // namespace

LocalSmtpServer::LocalSmtpServer(const QString &user, const QString &password, Mode mode)
{
    QStringList arguments{sourceFile(QStringLiteral("tests/support/smtp_server.py")), m_folder.path(), user, password};
    if (mode == Mode::Silent)
        arguments << QStringLiteral("stall");
    // The script's errors go straight to the test's own stderr, so only its standard output is
    // left to read here.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    // The first line names the port and the CA once the server listens.
    while (m_process.state() == QProcess::Running && !m_process.canReadLine())
        m_process.waitForReadyRead(20000);
    const QJsonObject ready = QJsonDocument::fromJson(m_process.readLine()).object();
    m_port = ready.value(QStringLiteral("port")).toInt();
    m_caFile = ready.value(QStringLiteral("ca")).toString();
}

LocalSmtpServer::~LocalSmtpServer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList LocalSmtpServer::messages() const
{
    QStringList files;
    // Numbering starts at 1 and stops at the first number with no file, so mail-1, mail-2 and
    // onwards come back in order.
    for (int n = 1;; ++n) {
        const QString file = QDir(m_folder.path()).filePath(QStringLiteral("mail-%1.eml").arg(n));
        if (!QFileInfo::exists(file))
            return files;
        files << file;
    }
}

QJsonObject LocalSmtpServer::describe(const QString &messageFile)
{
    QJsonObject mail = runPythonJson(QStringLiteral("tests/support/mail_describe.py"), {messageFile}).object();
    // The envelope file has the message's name with .json in place of .eml, and its keys overwrite
    // any of the same name from the description.
    QFile envelope(QString(messageFile).replace(QStringLiteral(".eml"), QStringLiteral(".json")));
    if (envelope.open(QIODevice::ReadOnly)) {
        const QJsonObject sent = QJsonDocument::fromJson(envelope.readAll()).object();
        for (auto it = sent.begin(); it != sent.end(); ++it)
            mail.insert(it.key(), it.value());
    }
    return mail;
}

} // namespace pltest

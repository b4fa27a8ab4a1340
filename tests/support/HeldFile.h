#pragma once
// Another program in the middle of a change: the sqlcipher shell holding a write transaction on a data file until
// it is released, so every write of ours has to wait for it.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace pltest {

class ShellWriteLock
{
public:
    ShellWriteLock(const QString &file, const QString &password)
    {
        m_shell.setProcessChannelMode(QProcess::MergedChannels);
        m_shell.start(QStringLiteral("sqlcipher"), {file});
        if (!m_shell.waitForStarted())
            return;
        // The password goes in as a quoted literal: test files use plain ones.
        m_shell.write("PRAGMA key = '" + password.toUtf8()
                      + "';\nPRAGMA cipher_page_size = 4096;\nBEGIN IMMEDIATE;\nSELECT 'held';\n");
        while (!m_said.contains("held") && m_shell.waitForReadyRead(30000))
            m_said += m_shell.readAll();
    }
    ~ShellWriteLock() { release(); }
    ShellWriteLock(const ShellWriteLock &) = delete;
    ShellWriteLock &operator=(const ShellWriteLock &) = delete;

    // True once the shell holds the file; otherwise said() tells why not.
    bool held() const { return m_said.contains("held"); }
    QByteArray said() const { return m_said; }

    // Gives the change up and ends the shell.
    void release()
    {
        if (m_shell.state() == QProcess::NotRunning)
            return;
        m_shell.write("ROLLBACK;\n.quit\n");
        m_shell.closeWriteChannel();
        if (!m_shell.waitForFinished(30000)) {
            m_shell.kill();
            m_shell.waitForFinished();
        }
    }

private:
    QProcess m_shell;
    QByteArray m_said;
};

} // namespace pltest

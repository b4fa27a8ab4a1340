#pragma once
// Another program, the sqlcipher shell, that commits to a data file and is killed before anything writes its
// log back: a log left behind as a killed run leaves it, made without a connection of ours, whose own
// write-back a moment later would race the test.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace pltest {

// Empty once the statements are committed and the shell is killed; otherwise what the shell said.
inline QByteArray commitAndKill(const QString &file, const QByteArray &password, const QByteArray &statements)
{
    QProcess writer;
    writer.start(QStringLiteral("sqlcipher"), {file});
    if (!writer.waitForStarted())
        return "no sqlcipher shell";
    writer.write("PRAGMA key = '" + password + "';\nPRAGMA cipher_page_size = 4096;\n" + statements
                 + "\nSELECT 'committed';\n");
    QByteArray said;
    while (!said.contains("committed") && writer.waitForReadyRead(30000))
        said += writer.readAllStandardOutput();
    writer.kill();
    writer.waitForFinished();
    return said.contains("committed") ? QByteArray() : said + writer.readAllStandardError();
}

} // namespace pltest

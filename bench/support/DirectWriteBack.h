#pragma once
// The program's idle write-back done directly on SQLCipher, for the twins of the cases that time what follows a
// write-back. As ours: on a thread of its own, a moment after the commit it is told of, through a connection of
// its own opened with the key the program derived once (no key derivation per write-back), that writes the log
// back without waiting for anyone and closes; and it opens the file through the program's own write-back file
// access (the very file opened, the log opened as it is), so it looks and flushes as ours does.

#include "platform/data/FileIdentity.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace benchcirc {

class DirectWriteBack
{
public:
    DirectWriteBack(QString path, const QString &password);
    ~DirectWriteBack();
    DirectWriteBack(const DirectWriteBack &) = delete;
    DirectWriteBack &operator=(const DirectWriteBack &) = delete;

    // Once a commit to the file has ended: its log is written back as long after it as ours would be. A write-back
    // still waiting when the object goes is dropped.
    void afterCommit();

private:
    void run();
    void writeBack() const;

    QString m_path;
    QByteArray m_key;
    pl::FileIdentity m_file;
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::optional<std::chrono::steady_clock::time_point> m_due;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace benchcirc

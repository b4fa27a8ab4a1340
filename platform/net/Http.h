#pragma once
// Plain HTTP for the vendor services. Every call has a short time limit, so a stalled host
// holds the program up for a few seconds at most.

#include <QByteArray>
#include <QString>

namespace pl {

struct HttpReply
{
    bool ok = false;     // the transfer completed (whatever the status)
    long status = 0;
    QByteArray body;
    QString error;
};

class Http
{
public:
    static constexpr long ConnectTimeoutMs = 3000;
    static constexpr long TotalTimeoutMs = 6000;
    // A download may take a little longer, but a stalled host still gives up within seconds.
    static constexpr long DownloadTimeoutMs = 8000;

    // maxBytes > 0 caps the body: a longer answer is a failed transfer, not a truncated one.
    static HttpReply get(const QString &url, long totalTimeoutMs = TotalTimeoutMs, qsizetype maxBytes = 0);
    // Writes the body into the file only when the whole transfer succeeded with a 2xx status;
    // otherwise nothing new is left on disk.
    // True for an http or https address: the only addresses the program fetches or hands to the desktop.
    static bool isWebAddress(const QString &url);

    static bool download(const QString &url, const QString &filePath, long totalTimeoutMs = DownloadTimeoutMs);
};

} // namespace pl

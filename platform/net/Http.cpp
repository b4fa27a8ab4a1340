#include "platform/net/Http.h"

#include "platform/net/CurlGlobal.h"

#include <QSaveFile>

#include <curl/curl.h>

namespace pl {

namespace {

// Where the body goes while it arrives, and what has been read so far.
struct BodySink
{
    QByteArray *memory = nullptr;
    QSaveFile *file = nullptr;
    qint64 received = 0;
    qint64 maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

size_t takeBody(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<BodySink *>(userData);
    const qint64 bytes = qint64(size * count);
    if (sink->received + bytes > sink->maxBytes) {
        // Returning less than was handed over ends the transfer.
        sink->tooLarge = true;
        return 0;
    }
    sink->received += bytes;
    if (sink->memory)
        sink->memory->append(data, bytes);
    else if (sink->file->write(data, bytes) != bytes) {
        sink->writeFailed = true;
        return 0;
    }
    return size_t(bytes);
}

int checkCancel(void *userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto *cancel = static_cast<const std::atomic<bool> *>(userData);
    return cancel && cancel->load() ? 1 : 0;
}

} // namespace

namespace {

// One transfer into the sink; fills in the reply's outcome but not its body.
void transfer(const QString &url, long totalTimeoutMs, BodySink &sink, const HttpCancel &cancel, HttpReply &reply)
{
    if (!Http::isWebAddress(url)) {
        reply.error = QStringLiteral("Not a web address");
        return;
    }
    ensureCurl();
    CURL *curl = curl_easy_init();
    if (!curl) {
        reply.error = QStringLiteral("No HTTP client");
        return;
    }
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(Http::ConnectTimeoutMs, totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    // A declared length over the cap is refused before the body comes.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    if (cancel) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel.get());
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        reply.ok = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    } else {
        reply.tooLarge = sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED;
        reply.error = reply.tooLarge ? QStringLiteral("The reply is longer than %1 bytes").arg(sink.maxBytes)
                                     : QString::fromUtf8(curl_easy_strerror(rc));
    }
    curl_easy_cleanup(curl);
}

} // namespace

bool Http::isWebAddress(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

HttpReply Http::get(const QString &url, long totalTimeoutMs, qint64 maxBytes, const HttpCancel &cancel)
{
    HttpReply reply;
    BodySink sink;
    sink.memory = &reply.body;
    sink.maxBytes = maxBytes;
    transfer(url, totalTimeoutMs, sink, cancel, reply);
    if (!reply.ok)
        reply.body.clear();
    return reply;
}

bool Http::download(const QString &url, const QString &filePath, qint64 maxBytes, long totalTimeoutMs,
                    const HttpCancel &cancel)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    HttpReply reply;
    BodySink sink;
    sink.file = &file;
    sink.maxBytes = maxBytes;
    transfer(url, totalTimeoutMs, sink, cancel, reply);
    if (!reply.ok || sink.writeFailed || reply.status < 200 || reply.status >= 300) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace pl

/*
 * Runs one libcurl transfer over http or https and sends the body either into a byte array or into
 * a QSaveFile, through a shared BodySink. get and download each build a sink, call transfer, then
 * decide what to keep. get clears the body unless the transfer completed. download commits the
 * file only after a completed 2xx transfer with no write failure, and cancels it otherwise. The
 * sink counts received bytes so that takeBody can stop the transfer before maxBytes is passed, and
 * checkCancel polls the shared cancel flag from libcurl's progress callback.
 */
#include "platform/net/Http.h"

#include "platform/net/CurlLibrary.h"

#include <QSaveFile>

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
    // The check runs before counting. With a cap of 100 and 60 already received, a 50-byte chunk
    // is refused and received stays at 60, while a chunk that fills exactly to 100 is still
    // accepted.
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
    // A nonzero return tells libcurl to abort, so a set flag ends the transfer with an error
    // instead of a reply.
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
    const CurlApi *api = curlOrReason(reply.error);
    if (!api)
        return;
    CURL *handle = api->easy_init();
    if (!handle) {
        reply.error = QStringLiteral("No HTTP client");
        return;
    }
    const QByteArray address = url.toUtf8();
    api->easy_setopt(handle, CURLOPT_URL, address.constData());
    api->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    api->easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api->easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    api->easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    api->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    // The connect limit never exceeds the whole limit: with a 2000 ms total, connecting also gets
    // 2000 ms instead of 3000.
    api->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, std::min(Http::ConnectTimeoutMs, totalTimeoutMs));
    api->easy_setopt(handle, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    // A declared length over the cap is refused before the body comes.
    api->easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(sink.maxBytes));
    api->easy_setopt(handle, CURLOPT_WRITEFUNCTION, takeBody);
    api->easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    // Without a flag, NOPROGRESS keeps libcurl's default, so the progress callback is never
    // called.
    if (cancel) {
        api->easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkCancel);
        api->easy_setopt(handle, CURLOPT_XFERINFODATA, cancel.get());
        api->easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    const CURLcode rc = api->easy_perform(handle);
    if (rc == CURLE_OK) {
        reply.ok = true;
        // ok only means the transfer finished, so status may be any code, such as 404, and get
        // keeps that body.
        api->easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &reply.status);
    } else {
        // tooLarge covers both the callback's own refusal and libcurl's refusal of a declared
        // length over the cap.
        reply.tooLarge = sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED;
        reply.error = reply.tooLarge ? QStringLiteral("The reply is longer than %1 bytes").arg(sink.maxBytes)
                                     : QString::fromUtf8(api->easy_strerror(rc));
    }
    api->easy_cleanup(handle);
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
    // On any failure the temporary file is discarded, so whatever was at filePath before stays as
    // it was.
    if (!reply.ok || sink.writeFailed || reply.status < 200 || reply.status >= 300) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace pl

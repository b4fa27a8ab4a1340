#include "platform/net/Http.h"

#include <QSaveFile>

#include <curl/curl.h>

namespace pl {

namespace {

struct CurlGlobal
{
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
};

void ensureCurl()
{
    static CurlGlobal global;
}

struct BodySink
{
    QByteArray body;
    qsizetype maxBytes = 0;
};

size_t appendBody(char *data, size_t size, size_t count, void *userData)
{
    auto *sink = static_cast<BodySink *>(userData);
    const qsizetype length = qsizetype(size * count);
    // Taking less than offered makes curl end the transfer with a write error.
    if (sink->maxBytes > 0 && sink->body.size() + length > sink->maxBytes)
        return 0;
    sink->body.append(data, length);
    return size * count;
}

} // namespace

bool Http::isWebAddress(const QString &url)
{
    return url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

HttpReply Http::get(const QString &url, long totalTimeoutMs, qsizetype maxBytes)
{
    HttpReply reply;
    if (!isWebAddress(url)) {
        reply.error = QStringLiteral("Not a web address");
        return reply;
    }
    ensureCurl();
    CURL *curl = curl_easy_init();
    if (!curl) {
        reply.error = QStringLiteral("No HTTP client");
        return reply;
    }
    const QByteArray address = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, std::min(ConnectTimeoutMs, totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    BodySink sink{QByteArray(), maxBytes};
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        reply.ok = true;
        reply.body = std::move(sink.body);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    } else {
        reply.error = QString::fromUtf8(curl_easy_strerror(rc));
    }
    curl_easy_cleanup(curl);
    return reply;
}

bool Http::download(const QString &url, const QString &filePath, long totalTimeoutMs)
{
    const HttpReply reply = get(url, totalTimeoutMs);
    if (!reply.ok || reply.status < 200 || reply.status >= 300)
        return false;
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(reply.body);
    return file.commit();
}

} // namespace pl

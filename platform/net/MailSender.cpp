/*
 * Builds and sends one SMTPS message through libcurl. send checks every field that ends up in a
 * header or command, then sets up a login over a certificate-verified connection. It adds Date,
 * From, To, Subject and Message-ID headers and posts a MIME body: a UTF-8 text part plus an
 * optional PDF attachment. The handle, the lists and the MIME tree are held by unique_ptrs whose
 * deleters call back into curl(), so each early return frees them. headerAddress, encodedText and
 * crlfText shape text into header and line form before libcurl gets it.
 */
#include "platform/net/MailSender.h"

#include "platform/net/CurlLibrary.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace pl {

namespace {

// A large report on a slow line may take a while; a silent server is caught much sooner by the
// speed check.
constexpr long LongestTransferSeconds = 600;

bool hasLineBreakOrControl(const QString &text)
{
    // Catches CR, LF, tab and every other C0 control, plus DEL.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool isAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// A header text that is not plain ASCII goes as one encoded word.
QByteArray encodedText(const QString &text)
{
    if (isAscii(text))
        return text.toLatin1();
    // A subject such as "Grüße" goes out as =?UTF-8?B?, then the base64 of its UTF-8 bytes, then
    // ?=.
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray crlfText(const QString &text)
{
    QString lines = text;
    // CR LF is turned into LF first so it is not doubled. Then a bare CR becomes LF and every LF
    // becomes CR LF, so "a\r\nb\rc\n" ends as "a\r\nb\r\nc\r\n".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return lines.toUtf8();
}

QByteArray dateHeader()
{
    const QDateTime now = QDateTime::currentDateTime();
    // offsetFromUtc is in seconds. For example, -16200 gives 270 minutes and the zone -0430.
    const int seconds = now.offsetFromUtc();
    const int minutes = std::abs(seconds) / 60;
    // The C locale keeps day and month names in English, as a mail Date header needs.
    return "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1()
           + QStringLiteral("%1%2%3")
                 .arg(seconds < 0 ? QStringLiteral("-") : QStringLiteral("+"),
                      QString::number(minutes / 60).rightJustified(2, u'0'),
                      QString::number(minutes % 60).rightJustified(2, u'0'))
                 .toLatin1();
}

// These deleters let unique_ptr release each libcurl object on every return path of send.
struct CurlCleanup
{
    void operator()(CURL *handle) const { curl().easy_cleanup(handle); }
};
struct MimeCleanup
{
    void operator()(curl_mime *mime) const { curl().mime_free(mime); }
};
struct ListCleanup
{
    void operator()(curl_slist *list) const { curl().slist_free_all(list); }
};

void append(std::unique_ptr<curl_slist, ListCleanup> &list, const QByteArray &line)
{
    // When the list is not empty, the returned head is the one passed in, so release must come
    // before reset or reset would free the list it keeps. On failure the list stays as it was and
    // the line is dropped.
    curl_slist *grown = curl().slist_append(list.get(), line.constData());
    if (grown) {
        list.release();
        list.reset(grown);
    }
}

MailResult failed(const QString &error)
{
    return MailResult{false, error};
}

} // namespace

QByteArray MailSender::headerAddress(const MailAddress &address)
{
    const QByteArray angle = "<" + address.address.toUtf8() + ">";
    const QString name = address.displayName.trimmed();
    if (name.isEmpty())
        return angle;
    if (!isAscii(name))
        return encodedText(name) + " " + angle;
    // Atom characters plus space: a name made only of these, such as Ann Lee, goes unquoted.
    static const QRegularExpression atomText(QStringLiteral("^[A-Za-z0-9!#$%&'*+/=?^_`{|}~ -]+$"));
    if (atomText.match(name).hasMatch())
        return name.toLatin1() + " " + angle;
    // Other ASCII names, such as Lee, Ann with its comma, go in double quotes with backslash and
    // quote escaped.
    QString quoted = name;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return "\"" + quoted.toLatin1() + "\" " + angle;
}

MailResult MailSender::send(const MailServer &server, const QString &userName, const QString &password,
                            const MailMessage &message)
{
    // Text that would end a header line or an SMTP command early never goes out.
    for (const QString *field : {&message.from.displayName, &message.from.address, &message.to.displayName,
                                 &message.to.address, &message.subject, &userName}) {
        if (hasLineBreakOrControl(*field))
            return failed(QStringLiteral("A mail address, name or subject holds a line break"));
    }
    // A slash would change the path of the smtps URL built below, so such a host is refused like
    // an empty one.
    if (server.host.isEmpty() || hasLineBreakOrControl(server.host) || server.host.contains(QLatin1Char('/')))
        return failed(QStringLiteral("No mail server is set up"));
    if (!message.attachmentPath.isEmpty() && !QFileInfo(message.attachmentPath).isReadable())
        return failed(QStringLiteral("The attachment cannot be read: %1").arg(message.attachmentPath));

    QString unavailable;
    const CurlApi *api = curlOrReason(unavailable);
    if (!api)
        return failed(unavailable);
    std::unique_ptr<CURL, CurlCleanup> client(api->easy_init());
    if (!client)
        return failed(QStringLiteral("No mail client"));
    CURL *handle = client.get();
    // Zeroed so that an empty string after the transfer means libcurl wrote no detail, and
    // easy_strerror is used instead.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    const QByteArray url = QStringLiteral("smtps://%1:%2").arg(server.host, QString::number(server.port)).toUtf8();
    const QByteArray user = userName.toUtf8();
    QByteArray secret = password.toUtf8();
    const QByteArray caFile = server.caFile.toLocal8Bit();
    const QByteArray mailFrom = "<" + message.from.address.toUtf8() + ">";
    // A zero or negative setting becomes 1 second, so the timeouts below never get 0.
    const long timeout = std::max(1, server.timeoutSeconds);

    api->easy_setopt(handle, CURLOPT_URL, url.constData());
    // Implicit TLS only: the login never travels in the clear.
    api->easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtps");
    api->easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    api->easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        api->easy_setopt(handle, CURLOPT_CAINFO, caFile.constData());
    api->easy_setopt(handle, CURLOPT_USERNAME, user.constData());
    api->easy_setopt(handle, CURLOPT_PASSWORD, secret.constData());
    api->easy_setopt(handle, CURLOPT_MAIL_FROM, mailFrom.constData());
    api->easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    api->easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeout);
    // A server that stops answering is given up after the same time.
    api->easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // The transfer ends when it runs below 1 byte per second for this long, which is 40 seconds
    // with the default setting.
    api->easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeout);
    // The whole transfer gets the longer of 600 seconds and the timeout: a 40-second timeout gives
    // 600, and a 900-second timeout gives 900.
    api->easy_setopt(handle, CURLOPT_TIMEOUT, std::max(timeout, LongestTransferSeconds));
    api->easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

    std::unique_ptr<curl_slist, ListCleanup> recipients;
    append(recipients, "<" + message.to.address.toUtf8() + ">");
    api->easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());

    std::unique_ptr<curl_slist, ListCleanup> headers;
    append(headers, dateHeader());
    append(headers, "From: " + headerAddress(message.from));
    append(headers, "To: " + headerAddress(message.to));
    append(headers, "Subject: " + encodedText(message.subject));
    // The text after the last @ becomes the Message-ID's domain. With no @, section returns the
    // whole address, so localhost is used only for an empty address.
    const QString domain = message.from.address.section(QLatin1Char('@'), -1);
    append(headers, "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@"
                        + (domain.isEmpty() ? QByteArray("localhost") : domain.toUtf8()) + ">");
    // For SMTP, libcurl sends this list as the mail's header lines.
    api->easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());

    std::unique_ptr<curl_mime, MimeCleanup> mime(api->mime_init(handle));
    const QByteArray body = crlfText(message.body);
    curl_mimepart *text = api->mime_addpart(mime.get());
    api->mime_data(text, body.constData(), size_t(body.size()));
    api->mime_type(text, "text/plain; charset=utf-8");
    api->mime_encoder(text, "quoted-printable");
    if (!message.attachmentPath.isEmpty()) {
        const QByteArray path = message.attachmentPath.toLocal8Bit();
        curl_mimepart *file = api->mime_addpart(mime.get());
        // The file is checked again here because it may have gone or changed since the readability
        // check.
        if (api->mime_filedata(file, path.constData()) != CURLE_OK)
            return failed(QStringLiteral("The attachment cannot be read: %1").arg(message.attachmentPath));
        // Every attachment is labelled application/pdf, whatever its file name.
        api->mime_type(file, "application/pdf");
        api->mime_encoder(file, "base64");
    }
    api->easy_setopt(handle, CURLOPT_MIMEPOST, mime.get());

    const CURLcode rc = api->easy_perform(handle);
    // The password copy is overwritten once the transfer is over, whether or not it succeeded.
    secret.fill('\0');
    if (rc != CURLE_OK) {
        const QString detail = QString::fromUtf8(errorBuffer);
        // libcurl's detailed message is preferred over the generic text for the code.
        return failed(detail.isEmpty() ? QString::fromUtf8(api->easy_strerror(rc)) : detail);
    }
    return MailResult{true, QString()};
}

} // namespace pl

/*
 * Holds the mail rules for sending a report. An address check gives a result that the caller maps
 * to a MailTexts message. The message is built around the PDF, and the server comes from the
 * settings; the caller does the sending.
 */
#include "core/rules/mail/ReportMail.h"

#include "platform/data/Settings.h"

namespace pagelark {

MailCheck checkMailAddresses(const QString &senderAddress, const QString &recipient, const QString &providerDomain)
{
    // The checks run in this order, so an empty recipient is reported even when the sender is also
    // wrong.
    if (recipient.isEmpty())
        return MailCheck::NoRecipient;
    if (!senderAddress.contains(QLatin1Char('@') + providerDomain, Qt::CaseInsensitive))
        return MailCheck::SenderNotAtProvider;
    // Only an "@" is required: "x@" passes and "x" does not.
    if (!recipient.contains(QLatin1Char('@')))
        return MailCheck::RecipientInvalid;
    return MailCheck::Ready;
}

namespace MailTexts {

QString noRecipient()
{
    return QStringLiteral("No Email ID given for \rWould you like to define Email ID in Account master....?");
}

QString senderNotAtProvider(const QString &exampleAddress)
{
    return QStringLiteral("Email address is not a valid gmail address. Please enter correct gmail address like ")
           + exampleAddress + QLatin1Char('.');
}

QString recipientInvalid(const QString &exampleAddress)
{
    return QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address like ")
           + exampleAddress + QLatin1Char('.');
}

QString sent()
{
    return QStringLiteral("Email(s) sent sucessfully.");
}

QString failed()
{
    return QStringLiteral("An error occoured when sending email. Please try again.\r\n"
                          "And please also check for right gmail address & password.");
}

} // namespace MailTexts

pl::MailMessage reportMail(const QString &companyName, const QString &senderAddress, const QString &recipient,
                           const QString &pdfPath)
{
    pl::MailMessage message;
    message.from = {companyName, senderAddress};
    // The recipient's display name is the fixed word "Hello", not a name from the data.
    message.to = {QStringLiteral("Hello"), recipient};
    message.subject = QStringLiteral("Kindly Find Attached herewith ");
    message.body = QStringLiteral("Kindly Find Attached here with\r\r......");
    message.attachmentPath = pdfPath;
    return message;
}

pl::MailServer configuredMailServer()
{
    // The settings are read at each call, so a changed setting applies to the next mail.
    pl::MailServer server;
    server.host = pl::Settings::mailHost();
    server.port = pl::Settings::mailPort();
    server.caFile = pl::Settings::mailCaFile();
    server.timeoutSeconds = pl::Settings::mailTimeoutSeconds();
    return server;
}

} // namespace pagelark

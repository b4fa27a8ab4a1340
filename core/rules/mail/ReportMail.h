#pragma once
// A previewed report sent by mail: the checks before sending, the message itself and the mail
// server the settings name. No widgets here; the preview window asks and shows.

#include "platform/data/Database.h"
#include "platform/net/MailSender.h"

#include <QString>

namespace pagelark {

enum class MailCheck { Ready, NoRecipient, SenderNotAtProvider, RecipientInvalid };

// The provider's domain is matched without regard to case; any recipient holding "@" is taken.
MailCheck checkMailAddresses(const QString &senderAddress, const QString &recipient, const QString &providerDomain);

namespace MailTexts {
QString noRecipient();
QString senderNotAtProvider(const QString &exampleAddress);
QString recipientInvalid(const QString &exampleAddress);
QString sent();
inline const QString SentTitle = QStringLiteral("Sucess");
QString failed();
inline const QString FailedTitle = QStringLiteral("Error");
} // namespace MailTexts

// The mail carrying a report PDF from the company's sender address to the recipient.
pl::MailMessage reportMail(const QString &companyName, const QString &senderAddress, const QString &recipient,
                           const QString &pdfPath);

// Host, port, CA file and time limit from the settings.
pl::MailServer configuredMailServer();

} // namespace pagelark

/*
 * Prepares a report for the external message sender. It builds the text from the first Company
 * row, then replaces every row of table wa in the message file with a single row holding the
 * number, the PDF path and the text. It then starts the configured sender program detached. Each
 * refusal or start failure has its own text in MessageTexts, and startSender's result picks the
 * one the caller shows.
 */
#include "core/rules/mail/MessageHandOff.h"

#include "platform/data/ProgramFolder.h"
#include "platform/data/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace pagelark {

namespace {

// Used for every line break in messageText, so the text holds no real newline.
const QString Separator = QStringLiteral("\\n");

} // namespace

namespace MessageTexts {

QString noMessageFile()
{
    return QStringLiteral(
        "Wa Folder doesn't exist in your application Folder\r\rConsult your software vendor for more details");
}

QString numberRefused()
{
    return QStringLiteral("Enter the Whatsapp number as 10 digits, without country code, blanks or signs.");
}

QString senderNotSetUp()
{
    return QStringLiteral("The message is ready, but no message sender program is set up to send it.");
}

QString senderMissing(const QString &program)
{
    return QStringLiteral("The message is ready, but the message sender program was not found:\r") + program;
}

QString senderNotStarted(const QString &program)
{
    return QStringLiteral("The message is ready, but the message sender program could not be started:\r") + program;
}

} // namespace MessageTexts

QString MessageHandOff::messageFile()
{
    return pl::programPath(QStringLiteral("\\wa\\WaDB.mdb"));
}

bool MessageHandOff::isValidNumber(const QString &number)
{
    // Compiled once. [0-9] rather than \d keeps out digits of other scripts, and the anchors
    // refuse "98765 43210" or an eleventh digit.
    static const QRegularExpression tenDigits(QStringLiteral("^[0-9]{10}$"));
    return tenDigits.match(number).hasMatch();
}

QString MessageHandOff::messageText(pl::Database &company, const QString &programName, const QString &webAddress)
{
    // With no Company row, the text is only this header, the separators and the sender line with
    // the web address. With several rows, only the first is read.
    QString text = QStringLiteral("File has been Generated To") + Separator + Separator + QStringLiteral("From :-")
                   + Separator;
    pl::Recordset rs = company.query(QStringLiteral("SELECT * FROM Company"));
    if (rs.next()) {
        text += QLatin1Char('*') + rs.text(QStringLiteral("CompanyName")) + QLatin1Char('*') + Separator
                + rs.text(QStringLiteral("Address")) + Separator + rs.text(QStringLiteral("Address2"));
        const QString mobile = rs.text(QStringLiteral("mobile"));
        // An empty mobile leaves out the whole contact line, not just the number.
        if (!mobile.isEmpty())
            text += Separator + QStringLiteral("Contact : *") + mobile + QLatin1Char('*');
    }
    text += Separator + Separator + Separator + QStringLiteral("Whatsapp Send Through : ") + programName + Separator
            + webAddress;
    return text;
}

void MessageHandOff::writeMessage(pl::Database &messageDb, const QString &number, const QString &pdfPath,
                                  const QString &text)
{
    pl::Transaction tx(messageDb);
    // Every earlier row goes, so the sender only ever finds one message.
    messageDb.execute(QStringLiteral("DELETE FROM wa"));
    messageDb.insert(QStringLiteral("wa"), {{QStringLiteral("T1"), QStringLiteral("N/A")},
                                            {QStringLiteral("wanumber"), QStringLiteral("91") + number},
                                            {QStringLiteral("M1"), pdfPath},
                                            {QStringLiteral("Msg"), text}});
    tx.commit();
}

QString MessageHandOff::senderProgram()
{
    const QString configured = pl::Settings::messageSenderProgram().trimmed();
    if (configured.isEmpty())
        return QString();
    // A relative setting is resolved against the program folder through pl::programPath.
    if (QDir::isAbsolutePath(configured))
        return QDir::cleanPath(configured);
    return QDir::cleanPath(pl::programPath(configured));
}

MessageHandOff::SenderStart MessageHandOff::startSender()
{
    const QString program = senderProgram();
    if (program.isEmpty())
        return SenderStart::NotSetUp;
    const QFileInfo info(program);
    // This is checked first, so a missing or non-executable file reports Missing rather than
    // NotStarted.
    if (!info.isFile() || !info.isExecutable())
        return SenderStart::Missing;
    // Started directly with no arguments, never through a shell, in its own folder.
    if (!QProcess::startDetached(program, {}, info.absolutePath()))
        return SenderStart::NotStarted;
    return SenderStart::Started;
}

} // namespace pagelark

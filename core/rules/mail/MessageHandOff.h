#pragma once
// A previewed report handed to the external message sender: one waiting row in table wa of the
// message file, then the sender program is started and left to read it. No widgets here.

#include "platform/data/Database.h"

#include <QString>

namespace pagelark {

namespace MessageTexts {
QString noMessageFile();
QString numberRefused();
QString senderNotSetUp();
QString senderMissing(const QString &program);
QString senderNotStarted(const QString &program);
} // namespace MessageTexts

class MessageHandOff
{
public:
    // The message file, relative to the program folder.
    static QString messageFile();

    // A mobile number without country code: exactly ten digits, nothing else.
    static bool isValidNumber(const QString &number);

    // What the receiver reads. The line separator is the two characters "\n", which the sender
    // turns into line breaks itself; "*" marks bold. The company row may be absent.
    static QString messageText(pl::Database &company, const QString &programName, const QString &webAddress);

    // Replaces the waiting message with this one, whole or not at all.
    static void writeMessage(pl::Database &messageDb, const QString &number, const QString &pdfPath,
                             const QString &text);

    enum class SenderStart { Started, NotSetUp, Missing, NotStarted };
    // Starts the configured sender program without waiting for it; it gets no arguments.
    static SenderStart startSender();
    // The configured program as a full path, "" when none is set up.
    static QString senderProgram();
};

} // namespace pagelark

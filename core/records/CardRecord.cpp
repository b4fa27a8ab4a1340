/*
 * Checks a typed card number and gives either its value or the message that refuses it.
 */
#include "catalogue/rules/CardRecord.h"

namespace pagelark {

CardNumber CardNumber::read(const QString &typed)
{
    CardNumber number;
    QString digits = typed;
    digits.remove(QLatin1Char(' '));
    digits.remove(QLatin1Char('\t'));
    // The emptiness test is on the typed text, so blanks alone fall through with no digits and are
    // refused as not a whole number.
    if (typed.isEmpty()) {
        number.refusal = QStringLiteral("Enter Card No.");
        return number;
    }
    // Eighteen digits at most keeps toLongLong from overflowing: the largest, 999999999999999999,
    // is below the qint64 limit of about 9.22e18.
    bool isWhole = !digits.isEmpty() && digits.size() <= 18;
    for (const QChar c : digits)
        isWhole = isWhole && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!isWhole) {
        number.refusal = QStringLiteral("Card No. must be a whole number");
        return number;
    }
    const qint64 value = digits.toLongLong();
    // All zeros, such as "000", passes the digit check and is refused here.
    if (value <= 0) {
        number.refusal = QStringLiteral("Card No. must be greater than 0");
        return number;
    }
    number.value = value;
    return number;
}

} // namespace pagelark

/*
 * Reads typed card numbers and Card rows. parseCardNumber does the digit check alone, and
 * CardNumber::read wraps it with the three refusals the windows show. CardRecord::fromRow maps the
 * columns, OT11 to OT15 and OD1 included, into named fields.
 */
#include "core/rules/records/CardRecord.h"

#include "platform/data/ValueText.h"

namespace pagelark {

std::optional<qint64> parseCardNumber(const QString &typed)
{
    QString digits;
    for (const QChar c : typed) {
        if (!c.isSpace())
            digits.append(c);
    }
    // At most 18 digits keeps toLongLong within qint64: 999999999999999999 is below its maximum of
    // about 9.2 × 10^18.
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    for (const QChar c : digits) {
        // Only ASCII digits pass; a sign is refused, so no value below 0 gets through.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return digits.toLongLong();
}

CardNumber CardNumber::read(const QString &typed)
{
    CardNumber number;
    // This tests the raw text, so "   " does not get "Enter Card No." but "must be a whole
    // number", since its digits are empty.
    if (typed.isEmpty()) {
        number.refusal = Refusal<>{QStringLiteral("Enter Card No.")};
        return number;
    }
    const std::optional<qint64> value = parseCardNumber(typed);
    if (!value) {
        number.refusal = Refusal<>{QStringLiteral("Card No. must be a whole number")};
        return number;
    }
    // Only zero reaches this, for example "000".
    if (*value <= 0) {
        number.refusal = Refusal<>{QStringLiteral("Card No. must be greater than 0")};
        return number;
    }
    number.value = value;
    return number;
}

CardRecord CardRecord::fromRow(const pl::Recordset &row)
{
    CardRecord card;
    card.cardId = row.key(QStringLiteral("CardID"));
    card.cardNo = row.key(QStringLiteral("CardNo"));
    if (!row.isNull(QStringLiteral("GroupID")))
        card.groupId = row.key(QStringLiteral("GroupID"));
    card.groupName = row.text(QStringLiteral("GroupName"));
    card.rollNo = row.text(QStringLiteral("RollNo"));
    card.name = row.text(QStringLiteral("Name"));
    card.contact1 = row.text(QStringLiteral("Contact1"));
    card.contact2 = row.text(QStringLiteral("Contact2"));
    card.fatherName = row.text(QStringLiteral("OT11"));
    card.address = row.text(QStringLiteral("OT12"));
    card.city = row.text(QStringLiteral("OT13"));
    card.distt = row.text(QStringLiteral("OT14"));
    card.photo = row.text(QStringLiteral("OT15"));
    card.remarks = row.text(QStringLiteral("Remarks"));
    if (!row.isNull(QStringLiteral("OD1")))
        card.validUpto = pl::parseDate(row.text(QStringLiteral("OD1")));
    return card;
}

} // namespace pagelark

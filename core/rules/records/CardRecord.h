#pragma once
// One member card as every area holds it (the card window, the spreadsheet exchange, the issue and return
// windows, the ledger), its mapper from a Card row, and the one reading of a typed card number.

#include "core/rules/records/Refusal.h"
#include "platform/data/Database.h"

#include <QDate>
#include <QString>
#include <optional>

namespace pagelark {

struct CardRecord
{
    qint64 cardId = 0;
    qint64 cardNo = 0;
    std::optional<qint64> groupId; // none when no group of the picked name existed
    QString groupName;
    QString rollNo;
    QString name;
    QString contact1;
    QString contact2;
    QString fatherName; // OT11
    QString address;    // OT12
    QString city;       // OT13
    QString distt;      // OT14
    QString photo;      // OT15, full path of the photo file
    QString remarks;
    std::optional<QDate> validUpto; // OD1

    // A card as read from a row of Card (nulls as 0 and empty text, no group key when it is null).
    static CardRecord fromRow(const pl::Recordset &row);
};

// A card number as typed: blanks anywhere are ignored, then 1 to 18 digits; anything else ("12A",
// "0 or 1=1", "") is no card number.
std::optional<qint64> parseCardNumber(const QString &typed);

// A typed card number: a whole number above 0, blanks ignored. Anything else is refused with the
// message the window shows, since the issue and return windows could never find such a card.
struct CardNumber
{
    std::optional<qint64> value;
    std::optional<Refusal<>> refusal; // set when value is empty

    static CardNumber read(const QString &typed);
};

} // namespace pagelark

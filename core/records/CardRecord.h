#pragma once
// One member card as the card window and the spreadsheet exchange hold it, and the rule a card
// number must pass before circulation can find the member by it.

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
};

// A typed card number: a whole number above 0, blanks ignored. Anything else is refused with the
// message the window shows, since the issue and return windows could never find such a card.
struct CardNumber
{
    std::optional<qint64> value;
    QString refusal; // set when value is empty

    static CardNumber read(const QString &typed);
};

} // namespace pagelark

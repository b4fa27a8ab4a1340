/*
 * Turns the video-link service's JSON reply into HelpVideo records and keeps a stored copy in
 * VideosLink. parseVideoList accepts the reply only when every element reads cleanly. replace
 * swaps the stored rows in one transaction. list reads them back for the window. partnerNumber
 * reads the Develop row the service request needs.
 */
#include "core/rules/home/HelpVideos.h"

#include "core/rules/session/DevelopRow.h"
#include "platform/data/CollectRows.h"
#include "platform/data/ValueText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

namespace pagelark {

namespace {

// A field's text; false when the field holds something that is no plain value (an object or array).
bool fieldText(const QJsonObject &object, const QString &key, QString &text)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    // An absent or null field reads as empty text and still counts as readable.
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        text.clear();
        return true;
    case QJsonValue::String:
        text = value.toString();
        return true;
    case QJsonValue::Double:
        text = pl::numberText(value.toDouble());
        return true;
    case QJsonValue::Bool:
        // Booleans become "True" or "False".
        text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    default:
        return false;
    }
}

// The numeric value of a field: a number as it is, a text by its leading number, 0 otherwise.
bool fieldNumber(const QJsonObject &object, const QString &key, double &number)
{
    const QJsonValue value = object.value(key);
    if (value.isDouble()) {
        number = value.toDouble();
        return true;
    }
    QString text;
    if (!fieldText(object, key, text))
        return false;
    // A text field goes through pl::Val, so a numeric text still yields a number; an object or
    // array makes the field unreadable.
    number = pl::Val(text);
    return true;
}

std::optional<HelpVideo> readVideo(const QJsonValue &element)
{
    // One element that is not an object rejects the whole reply, not just that entry.
    if (!element.isObject())
        return std::nullopt;
    const QJsonObject object = element.toObject();
    HelpVideo video;
    double id = 0;
    QString releaseDate;
    // Keys are matched as written: "Description" is the only one with a capital.
    if (!fieldNumber(object, QStringLiteral("id"), id)
        || !fieldNumber(object, QStringLiteral("serialno"), video.serialNo)
        || !fieldText(object, QStringLiteral("title"), video.title)
        || !fieldText(object, QStringLiteral("videolink"), video.videoLink)
        || !fieldText(object, QStringLiteral("Description"), video.description)
        || !fieldText(object, QStringLiteral("releasedate"), releaseDate))
        return std::nullopt;
    // A key beyond 64 bits cannot be stored: the reply is no usable list.
    if (!(std::abs(id) < 9.2e18))
        return std::nullopt;
    video.id = pl::roundHalfEven(id);
    const QJsonValue dateValue = object.value(QStringLiteral("releasedate"));
    // The raw field is checked again because fieldText turns null into empty text. Null must stay
    // a null QVariant, and only a parsable date-time is reduced to its ISO date.
    if (dateValue.isNull() || dateValue.isUndefined())
        video.releaseDate = QVariant();
    else if (const auto date = pl::parseDateTime(releaseDate))
        video.releaseDate = pl::isoDate(date->date());
    else
        video.releaseDate = releaseDate;
    return video;
}

const QString ListSql = QStringLiteral("SELECT SerialNo, Title, VideoLink FROM VideosLink ORDER BY SerialNo, id");

} // namespace

std::optional<std::vector<HelpVideo>> parseVideoList(const QByteArray &reply)
{
    // Only the exact bytes "null" mean an empty list; anything else must parse as a JSON array.
    if (reply == "null")
        return std::vector<HelpVideo>();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    std::vector<HelpVideo> videos;
    for (const QJsonValue &element : document.array()) {
        auto video = readVideo(element);
        // All or nothing: a single unreadable video makes the whole reply unusable.
        if (!video)
            return std::nullopt;
        videos.push_back(std::move(*video));
    }
    return videos;
}

pl::BoundSql VideoStore::listStatement()
{
    return {ListSql, {}};
}

std::vector<HelpVideoRow> VideoStore::list()
{
    return pl::collectRows(m_db.query(ListSql), [](const pl::Recordset &rs) {
        // A null SerialNo shows as empty text rather than a number.
        return HelpVideoRow{rs.isNull(QStringLiteral("SerialNo"))
                                ? QString()
                                : pl::numberText(rs.number(QStringLiteral("SerialNo"))),
                            rs.text(QStringLiteral("Title")), rs.text(QStringLiteral("VideoLink"))};
    });
}

void VideoStore::replace(const std::vector<HelpVideo> &videos)
{
    // The DELETE and every INSERT share one transaction. If a write throws before commit, the old
    // list is not replaced.
    pl::Transaction transaction(m_db);
    m_db.execute(QStringLiteral("DELETE FROM VideosLink"));
    pl::Statement insert = m_db.prepare(QStringLiteral(
        "INSERT INTO VideosLink (id, SerialNo, Title, VideoLink, Description, ReleaseDate) VALUES (?, ?, ?, ?, ?, ?)"));
    for (const HelpVideo &video : videos)
        insert.execute({video.id, video.serialNo, video.title, video.videoLink, video.description, video.releaseDate});
    transaction.commit();
}

QString VideoStore::partnerNumber()
{
    const auto develop = DevelopRow::read(m_db);
    return develop ? develop->partnerNumber : QString();
}

} // namespace pagelark

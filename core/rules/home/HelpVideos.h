#pragma once
// The help-video list: what the video-link service answers and the stored copy in table VideosLink.

#include "platform/data/Database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace pagelark {

// One video as the service describes it, ready for a VideosLink row.
struct HelpVideo
{
    qint64 id = 0;
    double serialNo = 0;
    QString title;
    QString videoLink;
    QString description;
    // A date the service sent is kept as a stored date; any other text as it came; null when absent.
    QVariant releaseDate;
};

// A row of the list window.
struct HelpVideoRow
{
    QString serialNo;
    QString title;
    QString videoLink;
};

// Reads the service's whole answer. "null" is an empty list; an answer that is not an array of
// objects (a single object, broken JSON, an empty text) is no list at all.
std::optional<std::vector<HelpVideo>> parseVideoList(const QByteArray &reply);

class VideoStore
{
public:
    explicit VideoStore(pl::Database &package) : m_db(package) {}

    // Every stored video in serial-number order.
    std::vector<HelpVideoRow> list();
    // Puts the list in place of the stored one, whole or not at all.
    void replace(const std::vector<HelpVideo> &videos);
    // The partner number the service is asked with: Develop.ON10, "0" when it is null, "" without a row.
    QString partnerNumber();

    // The statement behind list(), for its query plan.
    static pl::BoundSql listStatement();

private:
    pl::Database &m_db;
};

} // namespace pagelark

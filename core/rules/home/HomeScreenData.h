#pragma once
// What the home screen reads: the featured video, the support links and the time of the last backup.

#include "platform/data/Database.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace pagelark {

struct FeaturedVideo
{
    QString title;
    QString description;
};

// The first row of MainVideos, or nothing when the table is empty.
std::optional<FeaturedVideo> featuredVideo(pl::Database &package);

// A support link of the product row (OM2 web site, OM3 live chat); "" when empty or without a row.
enum class SupportLink { Website, LiveChat };
QString supportLink(pl::Database &package, SupportLink link);

// OD1 of the last Path row, written by every backup; nothing when there is no row or no time in it.
std::optional<QDateTime> lastBackupTime(pl::Database &registry);

} // namespace pagelark

/*
 * Reads the home screen's data: the lowest-id MainVideos row, one Develop link chosen by
 * SupportLink, and the backup time from the newest Path row.
 */
#include "core/rules/home/HomeScreenData.h"

#include "core/rules/session/DevelopRow.h"
#include "platform/data/ValueText.h"

namespace pagelark {

std::optional<FeaturedVideo> featuredVideo(pl::Database &package)
{
    pl::Recordset rs = package.query(QStringLiteral("SELECT Title, Description FROM MainVideos ORDER BY id LIMIT 1"));
    if (!rs.next())
        return std::nullopt;
    return FeaturedVideo{rs.text(QStringLiteral("Title")), rs.text(QStringLiteral("Description"))};
}

QString supportLink(pl::Database &package, SupportLink link)
{
    const auto develop = DevelopRow::read(package);
    // Without a Develop row both links are empty.
    if (!develop)
        return QString();
    return link == SupportLink::Website ? develop->website : develop->liveChat;
}

std::optional<QDateTime> lastBackupTime(pl::Database &registry)
{
    // Every row is meant to hold the same time; the last one read decides.
    pl::Recordset rs = registry.query(QStringLiteral("SELECT OD1 FROM [Path] ORDER BY rowid DESC LIMIT 1"));
    if (!rs.next())
        return std::nullopt;
    // A stored text that does not parse as a date-time yields nothing.
    return pl::parseDateTime(rs.text(QStringLiteral("OD1")));
}

} // namespace pagelark

/*
 * Builds the vendor service addresses from the configured bases; each gives "" when its setting is
 * blank, and callers then make no request.
 */
#include "core/rules/session/VendorService.h"

#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"

namespace pagelark {

QString vendorServiceAddress(const QString &serviceBase, const QString &pathAndQuery)
{
    QString base = serviceBase.trimmed();
    if (base.isEmpty())
        return QString();
    // Trailing slashes are dropped so the path's own slash is the only one: a base "svc//" with
    // "/updates" gives "svc/updates".
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + pathAndQuery;
}

QString releaseNoticeAddress()
{
    return vendorServiceAddress(pl::Settings::releaseNoticeUrl(),
                                QStringLiteral("/test/json.php?type=releasedetails&software=bindery"));
}

QString updaterAddress()
{
    return vendorServiceAddress(pl::Settings::updateUrl(), QStringLiteral("/updates/Nexvane.exe"));
}

QString videoListAddress(const QString &partnerNumber)
{
    // The partner text goes through Val and numberText, so it enters the query as a number rather
    // than as typed.
    return vendorServiceAddress(pl::Settings::videoListUrl(),
                                QStringLiteral("/test/json.php?type=videolinks&software=ninefold&partnerid=")
                                    + pl::numberText(pl::Val(partnerNumber)));
}

} // namespace pagelark

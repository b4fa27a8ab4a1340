/*
 * Builds the release-notice and updater addresses from their configured bases, giving "" when a
 * base is blank.
 */
#include "core/shell/VendorService.h"

#include "platform/data/Settings.h"

namespace pagelark {

QString vendorServiceAddress(const QString &serviceBase, const QString &pathAndQuery)
{
    QString base = serviceBase.trimmed();
    if (base.isEmpty())
        return QString();
    // Every trailing slash goes, so "svc/" gives "svc" before the path is appended.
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

} // namespace pagelark

/*
 * Joins or labels text parts and drops any part that is empty after trimming, so a missing part
 * leaves no separator or label behind.
 */
#include "platform/data/PresentParts.h"

namespace pl {

QString joinPresent(const QString &separator, const QStringList &parts)
{
    QStringList present;
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            present << trimmed;
    }
    return present.join(separator);
}

QString labelPresent(const QString &label, const QString &value)
{
    const QString trimmed = value.trimmed();
    return trimmed.isEmpty() ? QString() : label + trimmed;
}

} // namespace pl

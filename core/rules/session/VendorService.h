#pragma once
// Addresses of the vendor's web services. Their host comes from the settings; an empty setting
// keeps the program off-line, and then no request is made at all.

#include <QString>
#include <QtGlobal>

namespace pagelark {

// The service base from the settings with the path appended; "" when the base is empty.
QString vendorServiceAddress(const QString &serviceBase, const QString &pathAndQuery);

QString releaseNoticeAddress();
QString updaterAddress();
// The help-video list for a partner; the partner text counts by its numeric value.
QString videoListAddress(const QString &partnerNumber);

// What is read of each answer at most: a notice is a few lines of text, the updater a program file.
inline constexpr qint64 ReleaseNoticeMaxBytes = 1024 * 1024;
inline constexpr qint64 UpdaterMaxBytes = 64 * 1024 * 1024;

} // namespace pagelark

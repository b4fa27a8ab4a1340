#pragma once
// The vendor's release notice: what the service answered and what the splash makes of it.

#include "platform/net/Http.h"

#include <QByteArray>
#include <QString>

namespace pagelark {

struct ReleaseNotice
{
    QString title;
    QString whatsNew;
    QString version;
    QString version1;
    QString notification;
    QString jpgFileName;

    // Only a notice that names a version gate other than 23 stops this version from running.
    bool endsProgram() const;
    // The panel picture as a plain file name inside the updates folder; "" when the service
    // named none or named something that is not a plain file name.
    QString picturePath(const QString &updatesFolder) const;
};

struct ReleaseNoticeReply
{
    enum class Kind {
        Nothing,    // "null", no answer or a service error: the splash goes on by itself
        Unreadable, // an answer that is no notice: the panel shows its design captions
        Notice,
    };
    Kind kind = Kind::Nothing;
    ReleaseNotice notice;

    // Reads the service's answer: every "[" and "]" is dropped first, then one JSON object is expected.
    static ReleaseNoticeReply parse(const QByteArray &body);
    // Asks the service and reads at most maxBytes of its answer (a longer one is no answer); an empty
    // address makes no request. Blocks: windows run it off their thread.
    static ReleaseNoticeReply fetch(const QString &address, long timeoutMs, qint64 maxBytes,
                                    const pl::HttpCancel &cancel = {});
};

} // namespace pagelark

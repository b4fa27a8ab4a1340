/*
 * Turns the vendor service's answer into a release notice and answers two questions about it.
 * fetch makes a blocking GET and hands a 2xx body to parse, which strips brackets, expects one
 * JSON object and copies six named fields as text through fieldText. endsProgram then gates the
 * run on version1, and picturePath builds a path only from a name that cannot leave the updates
 * folder.
 */
#include "core/rules/session/ReleaseNotice.h"

#include "platform/data/ValueText.h"
#include "platform/net/Http.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace pagelark {

namespace {

// A field as text: absent or null is "", numbers as the program writes them (23.0 gives "23").
QString fieldText(const QJsonObject &object, const QString &name)
{
    // JSON numbers are always doubles, so a whole-number field arrives as Double and is written
    // back through numberText.
    const QJsonValue value = object.value(name);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        return pl::numberText(value.toDouble());
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Arrays, objects, null and absent fields all give "".
    default:
        return QString();
    }
}

// Rejects empty, "." and "..", any "/" or "\", a drive colon and control characters below 0x20, so
// the name cannot point outside the updates folder.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

bool ReleaseNotice::endsProgram() const
{
    // A blank version1 never ends the program; otherwise its value as read by Val must equal 23 to
    // let it run, so "24" ends it.
    return !version1.trimmed().isEmpty() && pl::Val(version1) != 23;
}

QString ReleaseNotice::picturePath(const QString &updatesFolder) const
{
    if (!isPlainFileName(jpgFileName))
        return QString();
    return QDir(updatesFolder).filePath(jpgFileName);
}

ReleaseNoticeReply ReleaseNoticeReply::parse(const QByteArray &body)
{
    ReleaseNoticeReply reply;
    // Only the exact body "null" means nothing to announce; any other text, even "null" with
    // trailing whitespace, goes on to parsing.
    if (body == "null")
        return reply;
    // From here every failure is Unreadable, not Nothing.
    reply.kind = Kind::Unreadable;
    QByteArray text = body;
    // Removing every bracket turns a one-element array "[{...}]" into its object, while two
    // objects "[{..},{..}]" become "{..},{..}", which is no document and stays Unreadable;
    // brackets inside string values are removed too.
    text.replace('[', QByteArray()).replace(']', QByteArray());
    const QJsonDocument document = QJsonDocument::fromJson(text);
    if (!document.isObject())
        return reply;
    const QJsonObject object = document.object();
    // Any JSON object counts as a notice, even one holding none of the six fields.
    reply.kind = Kind::Notice;
    reply.notice.title = fieldText(object, QStringLiteral("title"));
    reply.notice.whatsNew = fieldText(object, QStringLiteral("whatsnew"));
    reply.notice.version = fieldText(object, QStringLiteral("version"));
    reply.notice.version1 = fieldText(object, QStringLiteral("version1"));
    reply.notice.notification = fieldText(object, QStringLiteral("notification"));
    reply.notice.jpgFileName = fieldText(object, QStringLiteral("jpgfilename"));
    return reply;
}

ReleaseNoticeReply ReleaseNoticeReply::fetch(const QString &address, long timeoutMs, qint64 maxBytes,
                                             const pl::HttpCancel &cancel)
{
    if (address.isEmpty())
        return {};
    const pl::HttpReply answer = pl::Http::get(address, timeoutMs, maxBytes, cancel);
    // No connection, a service error or an endless answer is the same as nothing to announce.
    if (!answer.ok || answer.status < 200 || answer.status >= 300)
        return {};
    return parse(answer.body);
}

} // namespace pagelark

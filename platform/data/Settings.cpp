/*
 * Keeps the program's settings in a per-user INI file, opened through a fresh QSettings on each
 * call, and offers typed getters with built-in defaults. Every write goes through setValue, which
 * first makes sure the file exists and is private to the user, then syncs at once. Reads never
 * touch the file's mode.
 */
#include "platform/data/Settings.h"

#include "platform/data/Database.h"
#include "platform/data/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <QSettings>

namespace pl {

namespace {

QSettings store()
{
    // Each call opens the same user-scope INI file for the same organisation and application
    // names, so no settings object is kept between calls.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Pagelark"),
                     QStringLiteral("Pagelark"));
}

// The file holds the data password: private to the user like the data files. It is made private before
// anything is written, since the settings writer keeps the mode of the file it replaces.
void keepFilePrivate(const QString &path)
{
    // An existing file only has its mode reset. A missing one is created empty and private, so the
    // first write keeps that mode.
    if (QFileInfo::exists(path)) {
        makePrivate(path);
        return;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    createPrivateFile(path);
}

} // namespace

QVariant Settings::value(const QString &key, const QVariant &defaultValue)
{
    return store().value(key, defaultValue);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    QSettings settings = store();
    keepFilePrivate(settings.fileName());
    settings.setValue(key, value);
    settings.sync();
}

QString Settings::fileName()
{
    return store().fileName();
}

QString Settings::dataPassword()
{
    // A missing key yields the built-in default, so only a value stored as empty reaches the error
    // below.
    const QString password = value(QStringLiteral("data/password"), QStringLiteral("quorvantel")).toString();
    // An empty key would open nothing and the engine's own message says nothing useful.
    if (password.isEmpty())
        throw DbError(ErrorNumber::InvalidProcedureCall,
                      QStringLiteral("The data password setting (data/password in %1) is empty.").arg(fileName()));
    return password;
}

QString Settings::designerAccessWord()
{
    return value(QStringLiteral("report/designerAccessWord"), QStringLiteral("qlom")).toString();
}

QString Settings::mailHost()
{
    return value(QStringLiteral("mail/host"), QStringLiteral("smtp.gmail.com")).toString();
}

int Settings::mailPort()
{
    // toInt gives 0 for a stored value that is not a number.
    return value(QStringLiteral("mail/port"), 465).toInt();
}

QString Settings::mailDomain()
{
    return value(QStringLiteral("mail/domain"), QStringLiteral("gmail.com")).toString();
}

QString Settings::mailExampleAddress()
{
    return value(QStringLiteral("mail/exampleAddress"), QStringLiteral("yourname@gmail.com")).toString();
}

QString Settings::mailAccountHost()
{
    return value(QStringLiteral("mail/accountHost"), QStringLiteral("myaccount.google.com")).toString();
}

QString Settings::mailCaFile()
{
    // Keys without a default read as an empty string when unset. This holds here and for the web
    // addresses and backup root below.
    return value(QStringLiteral("mail/caFile")).toString();
}

int Settings::mailTimeoutSeconds()
{
    return value(QStringLiteral("mail/timeoutSeconds"), 40).toInt();
}

QString Settings::releaseNoticeUrl()
{
    return value(QStringLiteral("web/releaseNoticeUrl")).toString();
}

QString Settings::videoListUrl()
{
    return value(QStringLiteral("web/videoListUrl")).toString();
}

QString Settings::updateUrl()
{
    return value(QStringLiteral("web/updateUrl")).toString();
}

QString Settings::messageSenderProgram()
{
    return value(QStringLiteral("messaging/senderProgram"), QStringLiteral("wa/wa")).toString();
}

QString Settings::messageWebAddress()
{
    return value(QStringLiteral("messaging/webAddress"), QStringLiteral("https://pagelark.example/")).toString();
}

QString Settings::firstUserPreset()
{
    return value(QStringLiteral("company/firstUserPreset"), QStringLiteral("1")).toString();
}

QString Settings::backupRoot()
{
    return value(QStringLiteral("backup/root")).toString();
}

void Settings::setQav(const QString &newValue)
{
    // Goes through setValue, so this write also keeps the file private.
    setValue(QStringLiteral("qav/qav/qav"), newValue);
}

} // namespace pl

#pragma once
// The program's own settings (an INI file under the user's configuration folder).
// Built-in passwords and vendor addresses live here so they can be changed without a rebuild.

#include <QString>
#include <QVariant>

namespace pl {

class Settings
{
public:
    // Password of every data file.
    static QString dataPassword();
    // Word that opens the report designer shortcut of the preview window.
    static QString designerAccessWord();

    // Outgoing mail.
    static QString mailHost();
    static int mailPort();
    static QString mailDomain();
    static QString mailExampleAddress();
    // The mail provider's account host, whose settings page the company details window links to.
    static QString mailAccountHost();
    // A CA bundle for the mail server's certificate; empty uses the system's.
    static QString mailCaFile();
    // Seconds a mail may wait on a server that does not answer.
    static int mailTimeoutSeconds();

    // Vendor services: empty means the program stays off-line.
    static QString releaseNoticeUrl();
    static QString videoListUrl();
    static QString updateUrl();

    // The external message sender, relative to the program folder.
    static QString messageSenderProgram();
    // The web address that closes every handed-off message.
    static QString messageWebAddress();

    // What the company creation window fills into the first user's name and password boxes.
    static QString firstUserPreset();

    // The folder that stands for the backup drive root; empty means the program folder.
    static QString backupRoot();

    // The per-user value "qav" that the sign-in window writes each time it opens; nothing reads it.
    static void setQav(const QString &value);

    static QVariant value(const QString &key, const QVariant &defaultValue = {});
    static void setValue(const QString &key, const QVariant &value);
    // The settings file in use.
    static QString fileName();
};

} // namespace pl

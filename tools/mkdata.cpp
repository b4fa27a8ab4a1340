// Builds one encrypted data file of the program folder from SQL scripts.
// Usage: pagelark_mkdata OUTPUT PASSWORD [--splash WIDTHxHEIGHT] SCRIPT...
// With --splash the picture is also kept decoded beside the file, as the program keeps it from one start to the next.

#include "core/windows/shell/KeptSplashPicture.h"
#include "platform/data/Database.h"
#include "tools/SplashArt.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

// Builds one encrypted database file by running SQL scripts in command-line order, and can also
// store a drawn splash picture in it. The file is built under a temporary name and moved onto the
// output path only after the database handle is gone, so a failure while building leaves any
// earlier output untouched. With --splash the same PNG bytes also go to a KeptSplashPicture beside
// the output. Database errors are reported with their number and description and give exit status
// 1.
int main(int argc, char *argv[])
{
    // Must be set before QGuiApplication is constructed; the offscreen platform lets the splash
    // picture be drawn without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: pagelark_mkdata OUTPUT PASSWORD [--splash WxH] SCRIPT...\n");
        return 2;
    }
    const QString output = args.takeFirst();
    const QString password = args.takeFirst();
    QSize splash;
    // --splash counts only when a value follows it; "--splash 640x480" gives QSize(640, 480).
    // Without it, splash keeps the default invalid size and no picture is made.
    if (args.size() >= 2 && args.first() == QLatin1String("--splash")) {
        args.removeFirst();
        const QStringList wh = args.takeFirst().split(u'x');
        splash = QSize(wh.value(0).toInt(), wh.value(1).toInt());
    }
    try {
        QDir().mkpath(QFileInfo(output).absolutePath());
        const QString temporary = output + QStringLiteral(".building");
        // Clears a temporary file left by an earlier run that stopped before the rename.
        QFile::remove(temporary);
        {
            // The inner block ends the life of the database handle before the file is renamed.
            pl::DatabasePtr db = pl::Database::create(temporary, password);
            for (const QString &script : args) {
                QFile file(script);
                if (!file.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "cannot read %s\n", qPrintable(script));
                    return 1;
                }
                db->executeScript(QString::fromUtf8(file.readAll()));
            }
            if (splash.isValid()) {
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                drawSplashPicture(splash).save(&buffer, "PNG");
                // The statement has no WHERE clause, so every row of Develop gets the picture.
                db->execute(QStringLiteral("UPDATE Develop SET SplashPicture = ?"), {png});
                const QDir folder = QFileInfo(output).absoluteDir();
                pagelark::KeptSplashPicture(folder.filePath(pagelark::KeptSplashPicture::FileName))
                    .keep(QImage::fromData(png, "PNG"), png);
            }
        }
        // QFile::rename does not overwrite an existing file, so the old output is removed first.
        QFile::remove(output);
        if (!QFile::rename(temporary, output)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
            return 1;
        }
    } catch (const pl::DbError &error) {
        std::fprintf(stderr, "%s: error %ld: %s\n", qPrintable(output), error.number(),
                     qPrintable(error.description()));
        return 1;
    }
    return 0;
}

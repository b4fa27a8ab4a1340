/*
 * Reserves an export name by creating the file empty with NewOnly, so the name is held at once.
 * The name is the list name and the moment; if it clashes, " (2)", " (3)" and so on are tried, up
 * to " (9999)".
 */
#include "catalogue/rules/ExportFile.h"

#include "platform/data/ValueText.h"
#include "platform/errors/RuntimeError.h"

#include <QDir>
#include <QFile>

namespace pagelark {

QString reserveExportFile(const QString &folder, const QString &listName, const QDateTime &moment)
{
    if (!QDir().mkpath(folder))
        throw pl::RuntimeError(pl::ErrorNumber::PathNotFound, QStringLiteral("Path not found"));
    const QString stem = listName + u' ' + pl::formatDateTime(moment, QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QString name = attempt == 1 ? stem : QStringLiteral("%1 (%2)").arg(stem, QString::number(attempt));
        QFile file(QDir(folder).filePath(name + QStringLiteral(".xlsx")));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file.fileName();
        // NewOnly fails on an existing file. A failure while no file exists means the folder
        // cannot be written, so trying further names would not help.
        if (!file.exists())
            throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
    }
    throw pl::RuntimeError(pl::ErrorNumber::PathFileAccess, QStringLiteral("Path/File access error"));
}

} // namespace pagelark

#pragma once
// The names of spreadsheet exports: "<list name> 2024-01-05 14.30.00.xlsx" in the given folder.

#include <QDateTime>
#include <QString>

namespace pagelark {

// A new file in the folder (created when missing) named after the list and the moment, with " (2)",
// " (3)" ... when that name is taken. The file is created empty to hold the name, so two exports in
// one second never share a file. Throws pl::RuntimeError.
QString reserveExportFile(const QString &folder, const QString &listName, const QDateTime &moment);

} // namespace pagelark

#pragma once
// Runs a Python script of the source tree (openpyxl checks of spreadsheet files) and returns what
// it prints.

#include <QJsonDocument>
#include <QString>
#include <QStringList>

namespace pltest {

// Runs /usr/bin/python3 with the script (a path from the source tree's top folder, e.g.
// "tests/support/xlsx_describe.py") and the arguments; a failing script fails the calling test
// through QTest (the returned text is then empty).
QString runPython(const QString &script, const QStringList &arguments = {});
// Same, for a script that prints one JSON document.
QJsonDocument runPythonJson(const QString &script, const QStringList &arguments = {});

} // namespace pltest

#pragma once
// Reading PDFs back the way a user's tools see them.

#include <QString>
#include <QStringList>

namespace pltest {

// Runs a program and returns what it printed, or "<program failed: ...>" when it failed.
QString runTool(const QString &program, const QStringList &arguments);
// The text of a PDF as pdftotext lays it out; page 0 means every page.
QString pdfText(const QString &path, int page = 0);

} // namespace pltest

#pragma once
// The program folder: the folder that holds the executable, or the one PAGELARK_HOME names.

#include <QString>

namespace pl {

QString programFolder();
// A name written with backslashes ("\BarDb\dbCake.mdb") as a path inside the program folder.
QString programPath(const QString &relativeName);
// Turns a stored Windows-style path into a Linux one; names stay as written.
QString toNativeSeparators(const QString &path);

} // namespace pl

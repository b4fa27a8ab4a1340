#pragma once
// Texts made of parts a record may leave empty: a library without a second address line, a city or a phone.
// The main window's caption and every print header build them by these rules, so none of them shows a
// separator or a label with nothing after it.

#include <QString>
#include <QStringList>

namespace pl {

// The parts that hold more than blanks, trimmed, with the separator between them:
// ", " over {"12 Quay Road", "", "Nashik"} gives "12 Quay Road, Nashik", over {"", " Nashik"} "Nashik".
QString joinPresent(const QString &separator, const QStringList &parts);

// The label followed by the value, trimmed, when the value holds more than blanks, and nothing otherwise:
// "Phone: " over "0484 555 010" gives "Phone: 0484 555 010", over "" or "  " gives "".
QString labelPresent(const QString &label, const QString &value);

} // namespace pl

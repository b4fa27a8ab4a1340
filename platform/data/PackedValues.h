#pragma once
// Some fields of a result row kept as the engine gave them (null, integer, real, text, blob) in one block of
// bytes: a list of many rows then costs one allocation per row, and a value becomes a QVariant, its text a
// QString, only when it is asked for.

#include "platform/data/Database.h"

#include <QByteArray>
#include <QVariant>

namespace pl {

class PackedValues
{
public:
    PackedValues() = default;

    // The `count` fields of the current row from field `first` on.
    static PackedValues read(const Recordset &row, int first, int count);

    int size() const { return m_count; }
    // As Recordset::value gave it; an invalid QVariant past the end.
    QVariant value(int index) const;

private:
    QByteArray m_bytes;
    int m_count = 0;
};

} // namespace pl

#pragma once
// Some fields of a result row kept as the engine gave them (null, integer, real, text, blob) as bytes, and a
// value becomes a QVariant, its text a QString, only when it is asked for. The rows of one reading are packed
// into shared blocks (PackedBlock): a list of ten thousand rows costs a few allocations, not one per row.

#include "platform/data/Database.h"

#include <QVariant>

#include <memory>

namespace pl {

class PackedValues
{
public:
    PackedValues() = default;

    // The `count` fields of the current row from field `first` on, in a block of their own.
    static PackedValues read(const Recordset &row, int first, int count);

    int size() const { return m_count; }
    // As Recordset::value gave it; an invalid QVariant past the end.
    QVariant value(int index) const;

private:
    friend class PackedBlock;

    // Points into a block that stays as long as any of its rows does.
    std::shared_ptr<const char> m_bytes;
    int m_count = 0;
};

// Packs rows one after the other into blocks of `blockBytes` (a row larger than that gets a block of its own
// size). Rows are never moved once packed, so a packed row keeps its block and stays valid after the packer
// and the other rows are gone.
class PackedBlock
{
public:
    static constexpr qsizetype DefaultBlockBytes = 64 * 1024;

    explicit PackedBlock(qsizetype blockBytes = DefaultBlockBytes) : m_blockBytes(blockBytes) {}

    // The `count` fields of the current row from field `first` on.
    PackedValues read(const Recordset &row, int first, int count);

private:
    qsizetype m_blockBytes;
    std::shared_ptr<char[]> m_block;
    qsizetype m_used = 0;
    qsizetype m_size = 0;
};

} // namespace pl

/*
 * Packs chosen fields of a result row into shared byte blocks and turns one value back into a
 * QVariant only when asked. PackedBlock::read sizes every field first, takes a new block when the
 * rest of the current one is too small, then writes each field as a type byte and its payload. It
 * returns a PackedValues that points at the row's first byte and shares ownership of the whole
 * block. PackedValues::value walks the fields from the start up to the one asked for.
 */
#include "platform/data/PackedValues.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>

namespace pl {

// Each value is its type byte, then 8 bytes for a number, or a 4-byte length and the bytes for text and blobs.

namespace {

constexpr qsizetype LengthBytes = sizeof(quint32);

// The bytes a field takes once packed: an integer takes 1 + 8 = 9, and text "abc" takes 1 + 4 + 3
// = 8.
qsizetype packedSize(const FieldView &field)
{
    switch (field.type) {
    case FieldView::Type::Null:
        return 1;
    case FieldView::Type::Integer:
    case FieldView::Type::Real:
        return 1 + 8;
    case FieldView::Type::Text:
    case FieldView::Type::Blob:
        break;
    }
    return 1 + LengthBytes + field.bytes.size();
}

char *put(char *at, const void *data, std::size_t size)
{
    std::memcpy(at, data, size);
    return at + size;
}

} // namespace

// With a block size of 0, std::max picks the row's own size, so the row gets a block of exactly
// its size and shares it with no other row.
PackedValues PackedValues::read(const Recordset &row, int first, int count)
{
    return PackedBlock(0).read(row, first, count);
}

PackedValues PackedBlock::read(const Recordset &row, int first, int count)
{
    QVarLengthArray<FieldView, 16> fields;
    qsizetype size = 0;
    for (int i = 0; i < count; ++i) {
        fields.append(row.field(first + i));
        size += packedSize(fields.back());
    }
    // The first row, or one that does not fit in the bytes left, opens a new block. Rows handed
    // out earlier keep the old block alive.
    if (!m_block || m_size - m_used < size) {
        m_size = std::max(size, m_blockBytes);
        m_block = std::shared_ptr<char[]>(new char[std::size_t(m_size)]);
        m_used = 0;
    }
    char *start = m_block.get() + m_used;
    m_used += size;
    char *at = start;
    for (const FieldView &field : fields) {
        *at++ = char(field.type);
        switch (field.type) {
        case FieldView::Type::Null:
            break;
        case FieldView::Type::Integer:
            at = put(at, &field.integer, 8);
            break;
        case FieldView::Type::Real:
            at = put(at, &field.real, 8);
            break;
        case FieldView::Type::Text:
        case FieldView::Type::Blob: {
            const auto length = quint32(field.bytes.size());
            at = put(at, &length, LengthBytes);
            at = put(at, field.bytes.data(), std::size_t(length));
            break;
        }
        }
    }
    PackedValues packed;
    // The aliasing constructor shares ownership of the whole block but points at this row's start.
    packed.m_bytes = std::shared_ptr<const char>(m_block, start);
    packed.m_count = count;
    return packed;
}

QVariant PackedValues::value(int index) const
{
    // This check is the walk's only bound, because the loop below has no end test.
    if (index < 0 || index >= m_count)
        return QVariant();
    const char *at = m_bytes.get();
    for (int i = 0;; ++i) {
        FieldView field;
        field.type = FieldView::Type(*at++);
        switch (field.type) {
        case FieldView::Type::Null:
            break;
        case FieldView::Type::Integer:
            std::memcpy(&field.integer, at, 8);
            at += 8;
            break;
        case FieldView::Type::Real:
            std::memcpy(&field.real, at, 8);
            at += 8;
            break;
        case FieldView::Type::Text:
        case FieldView::Type::Blob: {
            quint32 length = 0;
            std::memcpy(&length, at, LengthBytes);
            at += LengthBytes;
            field.bytes = QByteArrayView(at, qsizetype(length));
            at += length;
            break;
        }
        }
        if (i == index)
            return field.toVariant();
    }
}

} // namespace pl

#pragma once
// How many characters the entry boxes of the book and card windows take. The windows set their
// boxes from here and the spreadsheet imports keep no more of a cell, so an imported value always
// fits the box that later shows it.

#include "core/rules/records/BookRecord.h"

namespace pagelark {

inline constexpr int ShortBoxLimit = 50;
inline constexpr int LongBoxLimit = 255;

// The book window's box for the column: 50 for the accession, barcode and ISBN numbers, else 255.
inline int bookBoxLimit(BookColumn column)
{
    switch (column) {
    case BookColumn::AccessionNo:
    case BookColumn::OT13: // ISBN
    case BookColumn::OT14: // barcode
        return ShortBoxLimit;
    default:
        return LongBoxLimit;
    }
}

// The card window: card and roll numbers take 50, the other boxes 255.
inline constexpr int CardNoBoxLimit = ShortBoxLimit;
inline constexpr int RollNoBoxLimit = ShortBoxLimit;
inline constexpr int CardTextBoxLimit = LongBoxLimit;

// Cuts a text to a box's limit; counts the cut in cutCells.
inline QString fitToBox(const QString &text, int limit, bool alreadyCut, int &cutCells)
{
    if (alreadyCut || text.size() > limit) {
        ++cutCells;
        return text.left(limit);
    }
    return text;
}

} // namespace pagelark

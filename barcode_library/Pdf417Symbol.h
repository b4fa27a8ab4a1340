#pragma once

#include <string>
#include <vector>

namespace kestrel::pdf417 {

// Layout of a symbol: error-correction level, data columns and rows.
struct SymbolLayout
{
    int level = 0;
    int columns = 0;
    int rows = 0;
    int padCount = 0;
};

// Chooses level and columns for L0 data codewords; false when they do not fit in one symbol.
bool chooseLayout(size_t dataCount, SymbolLayout &layout);

// Appends the error-correction codewords of the given level to the codewords in front of them.
void appendErrorCorrection(std::vector<int> &codewords, int level);

// The symbol's glyph rows, "+*" ... "-" and CR LF per row, or "" when the data do not fit.
std::string symbolGlyphs(const std::vector<int> &dataCodewords);

} // namespace kestrel::pdf417

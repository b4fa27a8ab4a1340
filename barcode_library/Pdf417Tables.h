#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace kestrel::pdf417 {

// Text Compaction sub-modes as bits of a mask.
enum SubMode : int { Alpha = 1, Lower = 2, Mixed = 4, Punctuation = 8 };

struct TextCharEntry
{
    int mask = 0;  // sub-modes that hold the character; 0 when Text Compaction has no place for it
    int value = 0; // its value (0 to 29) in each of them
};

// Sub-modes and value of a character code (0 to 255) in Text Compaction.
TextCharEntry textCharEntry(unsigned char code);

constexpr int MaxLevel = 8;

// Generator coefficients a0 .. a(k-1), lowest degree first, of error-correction level 0 to 8.
const std::vector<int> &rsCoefficients(int level);

// For each row cluster 0, 3, 6: codeword v is written as letters 3v to 3v + 2.
extern const std::array<std::string_view, 3> ClusterGlyphs;

constexpr int CodewordCount = 929;

} // namespace kestrel::pdf417

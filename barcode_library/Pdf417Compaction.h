#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kestrel::pdf417 {

// Mode latch codewords; runs carry them as their mode.
enum class Compaction : int { Text = 900, Byte = 901, Numeric = 902 };

struct CompactionRun
{
    size_t length = 0;
    Compaction mode = Compaction::Text;
};

// Splits a Windows-1252 text into runs and moves short runs into a neighbour's mode.
std::vector<CompactionRun> compactionRuns(std::string_view text);

// Joins neighbouring runs of the same mode.
void MergeAdjacentRuns(std::vector<CompactionRun> &runs);

struct DecimalDivision
{
    std::string quotient; // no leading zeros; empty when the quotient is 0
    int remainder = 0;    // 0 to 899
};

// Long division of a non-empty decimal digit string by 900.
DecimalDivision DivideDecimalString(std::string_view digits);

// The data codewords of a text (without length descriptor, padding or error correction);
// empty for an empty text.
std::vector<int> dataCodewords(std::string_view text);

} // namespace kestrel::pdf417

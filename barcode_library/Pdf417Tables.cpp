/*
 * Looks up the Text Compaction sub-modes and value of single characters, and builds the PDF417
 * error-correction generator coefficients. Characters 32 to 126 are read from a digit table, four
 * digits each; tab, LF and CR are handled separately, and all other codes get mask 0. The
 * coefficients of every level from 0 to MaxLevel are computed on the first call to rsCoefficients
 * and kept from then on.
 */
#include "Pdf417Tables.h"

namespace kestrel::pdf417 {

namespace {

// Codes 32 to 126, four digits each: the sub-mode mask, then the value.
constexpr std::string_view TextCharTable =
    "0726081008200415121804210410082808230824122204201213121612171219040004010402040304040405040604070408"
    "0409121408000801042308020825080301000101010201030104010501060107010801090110011101120113011401150116"
    "0117011801190120012101220123012401250804080508060424080708080200020102020203020402050206020702080209"
    "02100211021202130214021502160217021802190220022102220223022402250826082108270809";

constexpr int twoDigits(std::string_view s, size_t at)
{
    // Two ASCII digits read as a number: "12" gives 12.
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
}

constexpr int Modulus = 929;

// g(x) = (x - 3)(x - 3^2) ... (x - 3^k) over GF(929), coefficients below the leading 1.
std::vector<int> generatorCoefficients(int level)
{
    // Multiplies by (x − root) once per root, with root running 3, 9, 27 ... modulo 929. Level 0
    // gives (x − 3)(x − 9) = [27, 917, 1], and dropping the leading 1 leaves [27, 917].
    const size_t k = size_t(1) << (level + 1);
    std::vector<int> poly{1}; // lowest degree first
    int root = 1;
    for (size_t i = 0; i < k; ++i) {
        root = root * 3 % Modulus;
        std::vector<int> next(poly.size() + 1, 0);
        for (size_t j = 0; j < poly.size(); ++j) {
            next[j + 1] = (next[j + 1] + poly[j]) % Modulus;
            next[j] = (next[j] + Modulus - poly[j] * root % Modulus) % Modulus;
        }
        poly = std::move(next);
    }
    poly.pop_back();
    return poly;
}

} // namespace

TextCharEntry textCharEntry(unsigned char code)
{
    switch (code) {
    case '\t':
        return {Mixed | Punctuation, 12};
    case '\n':
        return {Punctuation, 15};
    case '\r':
        return {Mixed | Punctuation, 11};
    default:
        break;
    }
    if (code < 32 || code > 126)
        return {};
    // The entry of character c starts at digit (c − 32) × 4, so 'A' (65) starts at 132.
    const size_t at = size_t(code - 32) * 4;
    return {twoDigits(TextCharTable, at), twoDigits(TextCharTable, at + 2)};
}

const std::vector<int> &rsCoefficients(int level)
{
    // A static local is initialised only once, even across threads; level must lie in 0 to
    // MaxLevel, and level 8 yields 512 coefficients.
    static const std::array<std::vector<int>, MaxLevel + 1> table = [] {
        std::array<std::vector<int>, MaxLevel + 1> levels;
        for (int s = 0; s <= MaxLevel; ++s)
            levels[size_t(s)] = generatorCoefficients(s);
        return levels;
    }();
    return table[size_t(level)];
}

} // namespace kestrel::pdf417

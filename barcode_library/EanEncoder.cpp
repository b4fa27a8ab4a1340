/*
 * Encodes EAN-8 and EAN-13 for an EAN barcode font. The digits are checked for length, and the
 * check digit is appended to the caller's string. Each digit then becomes a letter offset from
 * 'A', 'K' or 'a'. ':' and '+' mark the side guards and '*' the centre guard. In EAN-13 the first
 * digit is written as itself and picks, through Ean13Parity, which of the next six digits use set
 * A or set B.
 */
#include "EanEncoder.h"

#include <array>
#include <string_view>

namespace kestrel {

namespace {

// Glyph letters of the three digit sets of the font.
constexpr char SetA = 'A'; // odd parity, left half
constexpr char SetB = 'K'; // even parity, left half
constexpr char SetC = 'a'; // right half

// Which of EAN-13's digits 2 to 7 use set A or B, chosen by the first digit.
constexpr std::array<std::string_view, 10> Ean13Parity = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB", "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

// Offsets the set's letter by the digit's value, so set A with '3' gives 'D'.
char glyph(char set, char digit)
{
    return char(set + (digit - '0'));
}

} // namespace

bool EanEncoder::isDigitsOfLength(const std::string &text, size_t length)
{
    if (text.size() != length)
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Weights 3 and 1 alternate from the rightmost digit. For "1234567", tripled = 7+5+3+1 = 16 and
// single = 6+4+2 = 12, so the total is 60 and the check digit is 0.
int EanEncoder::checkDigit(const std::string &digits)
{
    int tripled = 0;
    int single = 0;
    const int n = int(digits.size());
    for (int i = n - 1, fromRight = 0; i >= 0; --i, ++fromRight) {
        const int d = digits[size_t(i)] - '0';
        (fromRight % 2 == 0 ? tripled : single) += d;
    }
    const int total = 3 * tripled + single;
    return (10 - total % 10) % 10;
}

std::string EanEncoder::encodeEan8(std::string &digits)
{
    if (!isDigitsOfLength(digits, 7))
        return {};
    digits += char('0' + checkDigit(digits));

    std::string glyphs = ":";
    for (size_t i = 0; i < 4; ++i)
        glyphs += glyph(SetA, digits[i]);
    glyphs += '*';
    for (size_t i = 4; i < 8; ++i)
        glyphs += glyph(SetC, digits[i]);
    glyphs += '+';
    return glyphs;
}

std::string EanEncoder::encodeEan13(std::string &digits)
{
    if (!isDigitsOfLength(digits, 12))
        return {};
    digits += char('0' + checkDigit(digits));

    // digits[0] has already passed isDigitsOfLength, so the index is 0 to 9.
    const std::string_view parity = Ean13Parity[size_t(digits[0] - '0')];
    std::string glyphs(1, digits[0]);
    for (size_t i = 1; i < 7; ++i)
        glyphs += glyph(parity[i - 1] == 'A' ? SetA : SetB, digits[i]);
    glyphs += '*';
    for (size_t i = 7; i < 13; ++i)
        glyphs += glyph(SetC, digits[i]);
    glyphs += '+';
    return glyphs;
}

} // namespace kestrel

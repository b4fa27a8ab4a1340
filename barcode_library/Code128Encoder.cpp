/*
 * Builds a Code 128 glyph string in one pass over the text. Every character is first checked
 * against what the font can show. The pass starts in set B or C and switches to C for a long
 * enough digit run, packing two digits into each symbol. It switches back to B as soon as no digit
 * pair follows. A modulo-103 check symbol and the Stop symbol end the string.
 */
#include "Code128Encoder.h"

namespace kestrel {

namespace {

constexpr int CodeC = 99;
constexpr int CodeB = 100;
constexpr int StartB = 104;
constexpr int StartC = 105;
constexpr int Stop = 106;

// Code 203 stands for value 98 and is passed through as it is.
constexpr unsigned char PassThroughGlyph = 203;

bool isEncodable(unsigned char c)
{
    return (c >= 32 && c <= 126) || c == PassThroughGlyph;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Callers keep from below the text size, so the unsigned difference never wraps; a run that
// reaches past the end returns false.
bool digitsAt(const std::string &text, size_t from, size_t count)
{
    if (text.size() - from < count)
        return false;
    for (size_t i = from; i < from + count; ++i) {
        if (!isDigit(text[i]))
            return false;
    }
    return true;
}

} // namespace

int Code128Encoder::glyphValue(unsigned char glyph)
{
    // Inverse of glyphOf: codes below 127 lose 32, higher codes lose 105, so code 203 gives value
    // 98.
    return glyph < 127 ? glyph - 32 : glyph - 105;
}

char Code128Encoder::glyphOf(int value)
{
    return char(value < 95 ? value + 32 : value + 105);
}

std::string Code128Encoder::encode(const std::string &text)
{
    if (text.empty())
        return {};
    for (const char c : text) {
        if (!isEncodable(static_cast<unsigned char>(c)))
            return {};
    }

    const size_t n = text.size();
    std::string glyphs;
    glyphs.reserve(n + n / 2 + 4);
    bool inSetB = true;
    size_t i = 0; // 0-based position in the text
    while (i < n) {
        if (inSetB) {
            // Set C pays off for four digits at the start or filling the last four places, else six.
            const size_t wanted = (i == 0 || i + 4 == n) ? 4 : 6;
            if (digitsAt(text, i, wanted)) {
                glyphs += glyphOf(i == 0 ? StartC : CodeC);
                inSetB = false;
            } else if (i == 0) {
                glyphs += glyphOf(StartB);
            }
        }
        if (!inSetB) {
            // In set C a lone trailing digit or any non-digit costs a Code B symbol. For "12345"
            // this gives Start C, 12, 34, Code B, then '5'.
            if (digitsAt(text, i, 2)) {
                glyphs += glyphOf((text[i] - '0') * 10 + (text[i + 1] - '0'));
                i += 2;
            } else {
                glyphs += glyphOf(CodeB);
                inSetB = true;
            }
        }
        if (inSetB) {
            glyphs += text[i];
            ++i;
        }
    }

    // The start symbol is counted once with weight 1, and each later symbol is weighted by its
    // position. For "AB": Start B 104, then 104 + 1×33 = 137 → 34, then 34 + 2×34 = 102, so the
    // check value is 102.
    long long sum = glyphValue(static_cast<unsigned char>(glyphs[0]));
    for (size_t k = 0; k < glyphs.size(); ++k)
        sum = (sum + (long long)k * glyphValue(static_cast<unsigned char>(glyphs[k]))) % 103;
    glyphs += glyphOf(int(sum));
    glyphs += glyphOf(Stop);
    return glyphs;
}

} // namespace kestrel

/*
 * Converts text between UTF-8 and Windows-1252. Decoding reads one code point at a time with
 * nextCodePoint and maps it with windows1252Code. Codes below 0x80 and from 0xA0 to 0xFF map to
 * themselves, and the 32-entry table covers 0x80 to 0x9F; anything else becomes '?'. Encoding maps
 * each byte through the same table and writes the result as UTF-8.
 */
#include "Windows1252.h"

#include <array>

namespace kestrel {

namespace {

// Unicode of the codes 0x80 to 0x9F; the five codes Windows leaves unassigned map to the C1 control
// of the same number, as Windows' own conversion does.
constexpr std::array<char32_t, 32> HighControlBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t ReplacementCharacter = 0xFFFD;

char32_t unicodeOf(unsigned char code)
{
    if (code >= 0x80 && code <= 0x9F)
        return HighControlBlock[code - 0x80];
    return code;
}

void appendUtf8(std::string &out, char32_t cp)
{
    // Uses the standard UTF-8 lengths by range: U+20AC becomes E2 82 AC.
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t nextCodePoint(std::string_view utf8, size_t &pos)
{
    // pos must be below utf8.size() on entry.
    const auto lead = static_cast<unsigned char>(utf8[pos++]);
    if (lead < 0x80)
        return lead;

    int trailing = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        trailing = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        trailing = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        trailing = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte, or a lead of 0xF8 or above, consumes one byte and gives one
        // replacement.
        return ReplacementCharacter;
    }

    for (int i = 0; i < trailing; ++i) {
        // A missing continuation leaves pos on the offending byte, so the next call starts a new
        // sequence there. Example: C3 A9 decodes to (0x03 << 6) | 0x29 = U+00E9.
        if (pos >= utf8.size() || (static_cast<unsigned char>(utf8[pos]) & 0xC0) != 0x80)
            return ReplacementCharacter; // the bytes read so far count as one bad character
        cp = (cp << 6) | (static_cast<unsigned char>(utf8[pos++]) & 0x3F);
    }
    // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values above U+10FFFF
    // and UTF-16 surrogates.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return ReplacementCharacter;
    return cp;
}

int windows1252Code(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return int(codePoint);
    // A linear search over the 32 entries: U+20AC is found at index 0 and gives 0x80. Code points
    // 0x80 to 0x9F that are not in the table give -1.
    for (size_t i = 0; i < HighControlBlock.size(); ++i) {
        if (HighControlBlock[i] == codePoint)
            return int(0x80 + i);
    }
    return -1;
}

std::string utf8ToWindows1252(std::string_view utf8)
{
    std::string ansi;
    ansi.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        const int code = windows1252Code(nextCodePoint(utf8, pos));
        // U+FFFD from a bad sequence has no code here either, so it also becomes '?'.
        ansi += code < 0 ? '?' : char(code);
    }
    return ansi;
}

std::string windows1252ToUtf8(std::string_view ansi)
{
    std::string utf8;
    // Only an estimate: a byte of 0x80 or above takes 2 or 3 bytes in UTF-8, so the string can
    // still grow past this.
    utf8.reserve(ansi.size() + ansi.size() / 2);
    for (const char c : ansi)
        appendUtf8(utf8, unicodeOf(static_cast<unsigned char>(c)));
    return utf8;
}

} // namespace kestrel

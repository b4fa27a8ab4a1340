// What each glyph of the barcode fonts draws, as a sequence of modules ('1' bar, '0' space).

#include "KestrelGlyphs.h"

#include "Windows1252.h"

#include <array>
#include <optional>
#include <string_view>

namespace kestrel {

namespace {

using Modules = std::string;

// Bar and space widths, alternating from the first element; `startDark` says which comes first.
void appendWidths(Modules &out, std::string_view widths, bool startDark)
{
    // Each character is a width from '0' to '9'. For example "3211" drawn from a space gives
    // "0001101".
    bool dark = startDark;
    for (const char w : widths) {
        out.append(size_t(w - '0'), dark ? '1' : '0');
        dark = !dark;
    }
}

// ---- EAN ----------------------------------------------------------------------------------

// Odd-parity left-hand digits: space, bar, space, bar widths.
constexpr std::array<std::string_view, 10> EanOddWidths = {
    "3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112",
};

constexpr std::string_view EanSideGuard = "101";
constexpr std::string_view EanCentreGuard = "01010";

// Letters 'A'–'J' draw the odd-parity widths starting with a space. 'K'–'T' draw the same widths
// reversed, and 'a'–'j' draw them starting with a bar. A digit is accepted only where the caller
// allows a leading digit.
std::optional<Modules> eanGlyph(unsigned char g, bool leadingDigitAllowed)
{
    Modules m;
    if (g == ':' || g == '+') {
        m = EanSideGuard;
    } else if (g == '*') {
        m = EanCentreGuard;
    } else if (g >= '0' && g <= '9' && leadingDigitAllowed) {
        m = EanSideGuard; // the leading digit is printed beside the left guard it draws
    } else if (g >= 'A' && g <= 'J') {
        appendWidths(m, EanOddWidths[g - 'A'], false);
    } else if (g >= 'K' && g <= 'T') {
        const std::string_view w = EanOddWidths[g - 'K'];
        // Reversing "3211" gives "1123", drawn as "0100111".
        appendWidths(m, std::string(w.rbegin(), w.rend()), false);
    } else if (g >= 'a' && g <= 'j') {
        appendWidths(m, EanOddWidths[g - 'a'], true);
    } else {
        return std::nullopt;
    }
    return m;
}

// ---- Code 128 -----------------------------------------------------------------------------

// Bar, space, bar, space, bar, space widths of symbol values 0 to 106 (106, Stop, has a final bar).
constexpr std::array<std::string_view, 107> Code128Widths = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Codes 200–211 map to values 95–106, the inverse of Code128Encoder::glyphOf. Any other code,
// including 127–199, is refused.
std::optional<Modules> code128Glyph(unsigned char g)
{
    int value = -1;
    if (g >= 32 && g <= 126)
        value = g - 32;
    else if (g >= 200 && g <= 211)
        value = g - 105;
    if (value < 0)
        return std::nullopt;
    Modules m;
    // Stop is the only entry with seven widths, so its final bar comes out here without any
    // special case.
    appendWidths(m, Code128Widths[size_t(value)], true);
    return m;
}

// ---- PDF417 -------------------------------------------------------------------------------

// "+" is the start pattern without its last space; "*" is the space that ends one symbol
// character and the bar that begins the next; "-" is the stop pattern without its first bar.
constexpr std::string_view Pdf417Start = "1111111101010100";
constexpr std::string_view Pdf417Joint = "01";
constexpr std::string_view Pdf417Stop = "11111101000101001";

// Letters 'A'–'F' stand for values 0–5 and 'a'–'z' for 6–31. Each letter is drawn as five modules,
// most significant bit first, so 'c' (value 8) gives "01000".
std::optional<Modules> pdf417Glyph(unsigned char g)
{
    if (g == '+')
        return Modules(Pdf417Start);
    if (g == '*')
        return Modules(Pdf417Joint);
    if (g == '-')
        return Modules(Pdf417Stop);

    int value = -1;
    if (g >= 'A' && g <= 'F')
        value = g - 'A';
    else if (g >= 'a' && g <= 'z')
        value = g - 91;
    if (value < 0)
        return std::nullopt;
    Modules m;
    for (int bit = 4; bit >= 0; --bit)
        m += (value >> bit) & 1 ? '1' : '0';
    return m;
}

// ---- common -------------------------------------------------------------------------------

std::optional<std::string> toWindows1252(const std::string &utf8)
{
    std::string ansi;
    ansi.reserve(utf8.size());
    for (size_t pos = 0; pos < utf8.size();) {
        // The loop has no step of its own, so it relies on nextCodePoint to move pos forward. A
        // code point with no Windows-1252 code rejects the whole string.
        const int code = windows1252Code(nextCodePoint(utf8, pos));
        if (code < 0)
            return std::nullopt;
        ansi += char(code);
    }
    return ansi;
}

std::optional<Modules> rowModules(Symbology symbology, std::string_view row)
{
    Modules modules;
    for (size_t i = 0; i < row.size(); ++i) {
        const auto g = static_cast<unsigned char>(row[i]);
        std::optional<Modules> m;
        switch (symbology) {
        case Symbology::EAN8:
            // Only EAN-13 allows a digit glyph, and only at the start of the row.
            m = eanGlyph(g, false);
            break;
        case Symbology::EAN13:
            m = eanGlyph(g, i == 0);
            break;
        case Symbology::Code128:
            m = code128Glyph(g);
            break;
        case Symbology::PDF417:
            m = pdf417Glyph(g);
            break;
        }
        if (!m)
            return std::nullopt;
        modules += *m;
    }
    return modules;
}

// A PDF417 text splits at each CR LF. A final CR LF leaves no empty row, since the loop stops once
// the text is used up; "ab\r\ncd\r\n" gives "ab" and "cd".
std::vector<std::string_view> symbolRows(Symbology symbology, std::string_view text)
{
    if (symbology != Symbology::PDF417)
        return {text};
    std::vector<std::string_view> rows;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        rows.push_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 2);
    }
    return rows;
}

} // namespace

// Any bad glyph, empty row or row of a different width turns the whole result into an empty
// matrix. dark is filled row by row, so at(x, y) reads index y × width + x.
ModuleMatrix glyphsToModules(Symbology symbology, const std::string &glyphsUtf8)
{
    const std::optional<std::string> ansi = toWindows1252(glyphsUtf8);
    if (!ansi || ansi->empty())
        return {};

    ModuleMatrix matrix;
    for (const std::string_view row : symbolRows(symbology, *ansi)) {
        const std::optional<Modules> modules = rowModules(symbology, row);
        if (!modules || modules->empty())
            return {};
        // The first row sets the width that every later row must match.
        if (matrix.height == 0)
            matrix.width = int(modules->size());
        else if (int(modules->size()) != matrix.width)
            return {}; // rows of one symbol are equally wide
        for (const char m : *modules)
            matrix.dark.push_back(m == '1');
        ++matrix.height;
    }
    return matrix;
}

} // namespace kestrel

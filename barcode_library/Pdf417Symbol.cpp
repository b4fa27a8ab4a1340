/*
 * Turns PDF417 data codewords into the text rows of a symbol. chooseLayout fixes the level,
 * columns, rows and padding. symbolGlyphs then adds a length descriptor in front, the pads after
 * the data, and, through appendErrorCorrection, the error-correction codewords modulo 929. Each
 * row is written as a start mark, left indicator, codeword glyphs, right indicator and end mark,
 * using the cluster string of row modulo 3.
 */
#include "Pdf417Symbol.h"

#include "Pdf417Tables.h"

#include <cmath>

namespace kestrel::pdf417 {

namespace {

constexpr int PadCodeword = 900;
constexpr int MaxCodewords = 928;
constexpr int Modulus = 929;

// Level 2 gives 8 codewords and level 5 gives 64.
int errorCorrectionCount(int level)
{
    return 1 << (level + 1);
}

int initialLevel(size_t dataCount)
{
    if (dataCount < 41)
        return 2;
    if (dataCount < 161)
        return 3;
    if (dataCount < 321)
        return 4;
    return 5;
}

// Example: a total of 39 gives sqrt(12717) ≈ 112.8, minus 69 is 43.8, divided by 26.15 is 1.67,
// rounded to 2 columns.
int columnsFor(long long total)
{
    // Aims at a symbol about as high as it is wide; nearbyint rounds a tie to the even integer.
    const double columns = std::nearbyint((std::sqrt(204.0 * double(total) + 4761.0) - 69.0) / (34.0 / 1.3));
    return columns < 1.0 ? 1 : int(columns);
}

long long roundedUp(long long count, int columns)
{
    // The next multiple of columns at or above count: 39 with 2 columns gives 40, and 40 stays 40.
    return (count + columns - 1) / columns * columns;
}

struct RowIndicators
{
    int left;
    int right;
};

RowIndicators rowIndicators(int row, const SymbolLayout &layout)
{
    // Example with 20 rows, level 2, 2 columns and row 4: base 30, rows part 36, level part 30 + 6
    // + 1 = 37, columns part 31. Row 4 % 3 = 1 gives left 37 and right 36.
    const int q = 30 * (row / 3);
    const int rowsPart = q + (layout.rows - 1) / 3;
    const int levelPart = q + 3 * layout.level + (layout.rows - 1) % 3;
    const int columnsPart = q + layout.columns - 1;
    switch (row % 3) {
    case 0:
        return {rowsPart, columnsPart};
    case 1:
        return {levelPart, rowsPart};
    default:
        return {columnsPart, levelPart};
    }
}

void appendGlyph(std::string &out, std::string_view cluster, int codeword)
{
    // Codeword 5 takes characters 15 to 17 of the cluster string.
    out.append(cluster.substr(size_t(codeword) * 3, 3));
    out += '*';
}

} // namespace

bool chooseLayout(size_t dataCount, SymbolLayout &layout)
{
    // The column count is fixed once, from the starting level. After that only the level drops,
    // while the padded total of data, length descriptor and error correction exceeds 928. If level
    // 1 still does not fit, the function returns false and leaves layout untouched. Example: 30
    // data codewords start at level 2, giving a total of 39 and 2 columns; padded to 40, that is 1
    // pad and 20 rows.
    if (dataCount > MaxCodewords)
        return false;
    const long long data = (long long)dataCount;
    int level = initialLevel(dataCount);
    const int columns = columnsFor(data + 1 + errorCorrectionCount(level));
    while (roundedUp(data + 1 + errorCorrectionCount(level), columns) > MaxCodewords) {
        if (level == 1)
            return false;
        --level;
    }
    const long long total = data + 1 + errorCorrectionCount(level);
    layout.level = level;
    layout.columns = columns;
    layout.padCount = int(roundedUp(total, columns) - total);
    layout.rows = int(roundedUp(total, columns) / columns);
    return true;
}

void appendErrorCorrection(std::vector<int> &codewords, int level)
{
    const std::vector<int> &a = rsCoefficients(level);
    const size_t k = a.size();
    std::vector<int> e(k, 0);
    // A shift register of k cells divides the codewords by the level's generator. Each codeword
    // plus the top cell gives t, which feeds back through every coefficient. t and a[j] both stay
    // below 929, so their product fits in int.
    for (const int d : codewords) {
        const int t = (d + e[k - 1]) % Modulus;
        for (size_t j = k - 1; j >= 1; --j)
            e[j] = (e[j - 1] + Modulus - t * a[j] % Modulus) % Modulus;
        e[0] = (Modulus - t * a[0] % Modulus) % Modulus;
    }
    // The cells go out highest first, each negated modulo 929 (0 stays 0), so exactly k codewords
    // are appended.
    for (size_t j = k; j-- > 0;)
        codewords.push_back(e[j] == 0 ? 0 : Modulus - e[j]);
}

std::string symbolGlyphs(const std::vector<int> &dataCodewords)
{
    SymbolLayout layout;
    if (dataCodewords.empty() || !chooseLayout(dataCodewords.size(), layout))
        return {};

    std::vector<int> codewords;
    codewords.reserve(size_t(layout.rows) * size_t(layout.columns));
    // The descriptor counts itself, the data and the pads, but not the error correction: 30 data
    // codewords with 1 pad give 32.
    codewords.push_back(int(dataCodewords.size()) + layout.padCount + 1); // length descriptor
    codewords.insert(codewords.end(), dataCodewords.begin(), dataCodewords.end());
    codewords.insert(codewords.end(), size_t(layout.padCount), PadCodeword);
    // From here the vector holds exactly rows × columns codewords, which the row-major index below
    // relies on.
    appendErrorCorrection(codewords, layout.level);

    std::string glyphs;
    // Each row takes 2 characters for "+*", 4 for each indicator and each column, and 3 for
    // "-\r\n", which makes 13 + 4 × columns.
    glyphs.reserve(size_t(layout.rows) * size_t(4 * layout.columns + 13));
    for (int row = 0; row < layout.rows; ++row) {
        const std::string_view cluster = ClusterGlyphs[size_t(row % 3)];
        const RowIndicators indicators = rowIndicators(row, layout);
        glyphs += "+*";
        appendGlyph(glyphs, cluster, indicators.left);
        for (int column = 0; column < layout.columns; ++column)
            appendGlyph(glyphs, cluster, codewords[size_t(row * layout.columns + column)]);
        appendGlyph(glyphs, cluster, indicators.right);
        glyphs += "-\r\n";
    }
    return glyphs;
}

} // namespace kestrel::pdf417

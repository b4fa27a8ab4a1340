/*
 * Turns Windows-1252 text into PDF417 data codewords. compactionRuns classes each character as
 * Numeric, Text or Byte and groups equal neighbours. It then moves short numeric runs, and after
 * them short text runs, into a neighbour's mode, merging after each pass. dataCodewords walks the
 * final runs in order, adds a mode latch where one is due, and hands each run's slice to the text,
 * byte or numeric encoder. All three encoders append to one shared codeword vector.
 */
#include "Pdf417Compaction.h"

#include "Pdf417Tables.h"

#include <array>
#include <cstdint>

namespace kestrel::pdf417 {

namespace {

constexpr int ByteShift = 913;
constexpr int ByteLatchSixes = 924;
constexpr int NumericGroupDigits = 44;

// Text Compaction values with a fixed role.
constexpr int ShiftToAlpha = 27; // from Lower
constexpr int ShiftToPunctuation = 29;
constexpr int PadValue = 29;

// Digits are numeric; tab, LF, CR and codes 32–126 are text. Everything else, including code 127
// and every code from 128 up, is byte.
Compaction classOf(unsigned char code)
{
    if (code >= '0' && code <= '9')
        return Compaction::Numeric;
    if (code == '\t' || code == '\n' || code == '\r' || (code >= 32 && code <= 126))
        return Compaction::Text;
    return Compaction::Byte;
}

bool isByte(const CompactionRun &run)
{
    return run.mode == Compaction::Byte;
}
bool isText(const CompactionRun &run)
{
    return run.mode == Compaction::Text;
}

// Run length limits depend on where the run sits. A first or last run looks at its one neighbour
// only, and a run between two others looks at both. For Text(3) Numeric(5) Text(2), 5 < 8 turns
// the middle run into Text, and the merge then gives Text(10).
void reassignNumericRun(std::vector<CompactionRun> &runs, size_t k)
{
    CompactionRun &run = runs[k];
    const size_t n = run.length;
    const bool first = k == 0;
    const bool last = k + 1 == runs.size();
    if (first && last)
        return;
    if (first) {
        const CompactionRun &next = runs[k + 1];
        if (isText(next) && n < 8)
            run.mode = Compaction::Text;
        else if (isByte(next) && n == 1)
            run.mode = Compaction::Byte;
    } else if (last) {
        const CompactionRun &previous = runs[k - 1];
        if (isText(previous) && n < 7)
            run.mode = Compaction::Text;
        else if (isByte(previous) && n == 1)
            run.mode = Compaction::Byte;
    } else {
        const CompactionRun &previous = runs[k - 1];
        const CompactionRun &next = runs[k + 1];
        if (isByte(previous) && isByte(next) && n < 4)
            run.mode = Compaction::Byte;
        else if (isText(previous) && isByte(next) && n < 5)
            run.mode = Compaction::Text;
        else if (isText(previous) && isText(next) && n < 8)
            run.mode = Compaction::Text;
    }
}

// Called only for k ≥ 1, so runs[k-1] exists and the first run is never reassigned here. For Byte,
// Text(2), Numeric there is one byte neighbour and 2 < 3, so the text run becomes Byte.
void reassignTextRun(std::vector<CompactionRun> &runs, size_t k)
{
    CompactionRun &run = runs[k];
    const size_t n = run.length;
    const CompactionRun &previous = runs[k - 1];
    if (k + 1 == runs.size()) {
        if (isByte(previous) && n == 1)
            run.mode = Compaction::Byte;
        return;
    }
    const CompactionRun &next = runs[k + 1];
    const int byteNeighbours = int(isByte(previous)) + int(isByte(next));
    if ((byteNeighbours == 2 && n < 5) || (byteNeighbours == 1 && n < 3))
        run.mode = Compaction::Byte;
}

// A mask reduced to one sub-mode, by priority Alpha, Lower, Mixed, Punctuation.
int singleSubMode(int mask)
{
    for (const int mode : {Alpha, Lower, Mixed, Punctuation}) {
        if (mask & mode)
            return mode;
    }
    return Alpha;
}

int subModeIndex(int mode)
{
    switch (mode) {
    case Alpha:
        return 0;
    case Lower:
        return 1;
    case Mixed:
        return 2;
    default:
        return 3;
    }
}

// Latch values from one sub-mode (row) to another (column): Alpha, Lower, Mixed, Punctuation.
struct Latch
{
    int count;
    std::array<int, 2> values;
};
// Rows are the current sub-mode and columns the target sub-mode. count says how many of the two
// values are used; a zero count means no latch.
constexpr Latch LatchTable[4][4] = {
    {{0, {}}, {1, {27}}, {1, {28}}, {2, {28, 25}}},
    {{2, {28, 28}}, {0, {}}, {1, {28}}, {2, {28, 25}}},
    {{1, {28}}, {1, {27}}, {0, {}}, {1, {25}}},
    {{1, {29}}, {2, {29, 27}}, {2, {29, 28}}, {0, {}}},
};

void encodeTextRun(std::string_view chars, std::vector<int> &codewords)
{
    std::vector<int> values;
    values.reserve(chars.size() * 2 + 1);
    int current = Alpha;
    for (size_t j = 0; j < chars.size(); ++j) {
        const TextCharEntry entry = textCharEntry(static_cast<unsigned char>(chars[j]));
        const int m = entry.mask;
        // A character available in the current sub-mode needs only its value.
        if (m & current) {
            values.push_back(entry.value);
            continue;
        }
        const bool lastOfRun = j + 1 == chars.size();
        const int nextMask = lastOfRun ? 0 : textCharEntry(static_cast<unsigned char>(chars[j + 1])).mask;
        // When the next character shares no sub-mode with this one, or none follows, a
        // one-character shift is used where one exists: Lower to Alpha, or into Punctuation from
        // any sub-mode. Otherwise the encoder latches, preferring a sub-mode the next character
        // also has.
        const bool nothingShared = lastOfRun || (m & nextMask) == 0;
        if (nothingShared) {
            if ((m & Alpha) && current == Lower) {
                values.push_back(ShiftToAlpha);
                values.push_back(entry.value);
                continue;
            }
            if (m & Punctuation) {
                values.push_back(ShiftToPunctuation);
                values.push_back(entry.value);
                continue;
            }
        }
        const int target = singleSubMode(nothingShared ? m : (m & nextMask));
        const Latch &latch = LatchTable[subModeIndex(current)][subModeIndex(target)];
        values.insert(values.end(), latch.values.begin(), latch.values.begin() + latch.count);
        current = target;
        values.push_back(entry.value);
    }
    // Values are paired into base-30 codewords. An odd count gets PadValue, so values 7 and 4 make
    // 214.
    if (values.size() % 2 != 0)
        values.push_back(PadValue);
    for (size_t i = 0; i < values.size(); i += 2)
        codewords.push_back(30 * values[i] + values[i + 1]);
}

// A lone byte after Text or Byte uses the shift. Otherwise a latch is written: ByteLatchSixes when
// the length is a multiple of six, else the Byte enum's value. Each full six bytes form a 48-bit
// number written as five base-900 digits, most significant first; leftover bytes take one codeword
// each. Eight bytes therefore give a latch, five codewords and two raw bytes.
void encodeByteRun(std::string_view bytes, Compaction previousMode, std::vector<int> &codewords)
{
    const size_t n = bytes.size();
    if (n == 1 && previousMode != Compaction::Numeric) {
        // The one-byte shift only exists inside Text Compaction; after a numeric run a latch is due.
        codewords.push_back(ByteShift);
        codewords.push_back(static_cast<unsigned char>(bytes[0]));
        return;
    }
    codewords.push_back(n % 6 == 0 ? ByteLatchSixes : int(Compaction::Byte));
    size_t i = 0;
    for (; i + 6 <= n; i += 6) {
        uint64_t value = 0;
        for (size_t b = 0; b < 6; ++b)
            value = (value << 8) | static_cast<unsigned char>(bytes[i + b]);
        std::array<int, 5> digits{};
        for (int d = 4; d >= 0; --d) {
            digits[size_t(d)] = int(value % 900);
            value /= 900;
        }
        codewords.insert(codewords.end(), digits.begin(), digits.end());
    }
    for (; i < n; ++i)
        codewords.push_back(static_cast<unsigned char>(bytes[i]));
}

// Each group of up to 44 digits gets a leading '1', so leading zeros survive. The group is then
// divided by 900 repeatedly. The remainders come out least significant first and are appended in
// reverse. "123" becomes 1123, giving codewords 1 and 223.
void encodeNumericRun(std::string_view digits, std::vector<int> &codewords)
{
    codewords.push_back(int(Compaction::Numeric));
    std::vector<int> base900;
    for (size_t start = 0; start < digits.size(); start += NumericGroupDigits) {
        std::string number = "1";
        number += digits.substr(start, NumericGroupDigits);
        base900.clear();
        while (!number.empty()) {
            DecimalDivision division = DivideDecimalString(number);
            base900.push_back(division.remainder);
            number = std::move(division.quotient);
        }
        codewords.insert(codewords.end(), base900.rbegin(), base900.rend());
    }
}

} // namespace

// After modes are reassigned, neighbouring runs may share a mode and are joined into one run here.
void MergeAdjacentRuns(std::vector<CompactionRun> &runs)
{
    std::vector<CompactionRun> merged;
    merged.reserve(runs.size());
    for (const CompactionRun &run : runs) {
        if (!merged.empty() && merged.back().mode == run.mode)
            merged.back().length += run.length;
        else
            merged.push_back(run);
    }
    runs = std::move(merged);
}

std::vector<CompactionRun> compactionRuns(std::string_view text)
{
    std::vector<CompactionRun> runs;
    for (const char c : text) {
        const Compaction mode = classOf(static_cast<unsigned char>(c));
        if (!runs.empty() && runs.back().mode == mode)
            ++runs.back().length;
        else
            runs.push_back({1, mode});
    }

    for (size_t k = 0; k < runs.size(); ++k) {
        if (runs[k].mode == Compaction::Numeric)
            reassignNumericRun(runs, k);
    }
    MergeAdjacentRuns(runs);

    for (size_t k = 1; k < runs.size(); ++k) {
        if (runs[k].mode == Compaction::Text)
            reassignTextRun(runs, k);
    }
    MergeAdjacentRuns(runs);
    return runs;
}

// Long division by 900 with the quotient's leading zeros dropped, so a zero quotient is empty and
// ends encodeNumericRun's loop. For "1123" the quotient is "1" and the remainder 223.
DecimalDivision DivideDecimalString(std::string_view digits)
{
    DecimalDivision result;
    int remainder = 0;
    for (const char c : digits) {
        remainder = remainder * 10 + (c - '0');
        if (remainder < 900) {
            if (!result.quotient.empty())
                result.quotient += '0';
        } else {
            result.quotient += char('0' + remainder / 900);
        }
        remainder %= 900;
    }
    result.remainder = remainder;
    return result;
}

std::vector<int> dataCodewords(std::string_view text)
{
    std::vector<int> codewords;
    if (text.empty())
        return codewords;
    codewords.reserve(text.size());

    const std::vector<CompactionRun> runs = compactionRuns(text);
    size_t position = 0;
    Compaction previousMode = Compaction::Text; // a symbol starts in Text Compaction
    for (size_t k = 0; k < runs.size(); ++k) {
        const std::string_view chars = text.substr(position, runs[k].length);
        switch (runs[k].mode) {
        case Compaction::Text:
            // The symbol already starts in Text, so the first text run needs no latch. A later
            // text run gets the Text enum's value as its latch codeword, and encodeTextRun
            // restarts in Alpha.
            if (k > 0)
                codewords.push_back(int(Compaction::Text));
            encodeTextRun(chars, codewords);
            break;
        case Compaction::Byte:
            encodeByteRun(chars, previousMode, codewords);
            break;
        case Compaction::Numeric:
            encodeNumericRun(chars, codewords);
            break;
        }
        previousMode = runs[k].mode;
        position += runs[k].length;
    }
    return codewords;
}

} // namespace kestrel::pdf417

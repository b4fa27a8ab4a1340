// Encoding speed of the report function library through its C interface.

#include "barcode_library/CRUFLKestrel.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Catalogue-like text: words, punctuation, numbers of several lengths, accents and line breaks,
// so every compaction mode and most sub-mode switches occur.
std::string mixedText(size_t length)
{
    std::string text;
    // Appends whole records, each carrying é as two UTF-8 bytes, until the length is reached, then
    // cuts the text to exactly that many bytes.
    for (int i = 0; text.size() < length; ++i) {
        text += "Book " + std::to_string(1000 + i * 37) + ": \"The Art of Code\", vol. " + std::to_string(i % 9)
                + " \xc3\xa9"
                  "d. #"
                + std::to_string(97801430072LL + i) + " (shelf B/" + std::to_string(i % 40) + ")\r\n";
    }
    text.resize(length);
    return text;
}

using Encoder = char *(*)(char *, size_t);

void runEncoder(benchmark::State &state, Encoder encode, const std::string &text)
{
    // The size passed counts the trailing NUL, so 1000 text bytes are passed as 1001.
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    for (auto _ : state) {
        char *result = encode(buffer.data(), buffer.size());
        // A null or empty result stops the case with an error, and the result is freed before
        // leaving.
        if (!result || !*result) {
            state.SkipWithError("the text was refused");
            CRUFLKestrel_Free(result);
            break;
        }
        benchmark::DoNotOptimize(result);
        CRUFLKestrel_Free(result);
    }
}

void BM_Pdf417MixedText1000(benchmark::State &state)
{
    runEncoder(state, CRUFLKestrel_pdf417, mixedText(1000));
}
BENCHMARK(BM_Pdf417MixedText1000)->Unit(benchmark::kMicrosecond);

void BM_Code128Text100(benchmark::State &state)
{
    std::string text;
    // Digits, letters, dashes and slashes, cut to exactly 100 bytes.
    for (int i = 0; text.size() < 100; ++i)
        text += "Acc " + std::to_string(20240000 + i * 13) + " Shelf-" + std::to_string(i % 7) + "/";
    text.resize(100);
    runEncoder(state, CRUFLKestrel_code128, text);
}
BENCHMARK(BM_Code128Text100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

#pragma once

#include <string>

namespace kestrel {

// EAN-8 and EAN-13 glyph strings for an EAN barcode font. The text is in Windows-1252; on success
// the check digit is appended to it, on refusal it stays as it came and the result is empty.
class EanEncoder
{
public:
    static std::string encodeEan8(std::string &digits);
    static std::string encodeEan13(std::string &digits);

    // GS1 modulo-10 check digit of a string of decimal digits.
    static int checkDigit(const std::string &digits);

private:
    static bool isDigitsOfLength(const std::string &text, size_t length);
};

} // namespace kestrel

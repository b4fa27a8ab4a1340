#pragma once

#include <string>

namespace kestrel {

// Code 128 glyph string (code sets B and C, modulo-103 check) for a Code 128 barcode font.
// Text and result are Windows-1252; a symbol value v is the glyph of code v + 32 below 95 and
// v + 105 from 95 on. An empty text or one with a character the font cannot show gives "".
class Code128Encoder
{
public:
    static std::string encode(const std::string &text);

    static int glyphValue(unsigned char glyph);
    static char glyphOf(int value);
};

} // namespace kestrel

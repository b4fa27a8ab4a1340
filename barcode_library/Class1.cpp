/*
 * Forwards each method to its encoder; pdf417 first compacts the text into data codewords, then
 * lays those codewords out as glyph rows.
 */
#include "Class1.h"

#include "Code128Encoder.h"
#include "EanEncoder.h"
#include "Pdf417Compaction.h"
#include "Pdf417Symbol.h"

namespace kestrel {

std::string Class1::EAN8(std::string &Chaine) const
{
    return EanEncoder::encodeEan8(Chaine);
}

std::string Class1::EAN13(std::string &Chaine) const
{
    return EanEncoder::encodeEan13(Chaine);
}

std::string Class1::code128(std::string &Chaine) const
{
    return Code128Encoder::encode(Chaine);
}

std::string Class1::pdf417(std::string &Chaine) const
{
    return pdf417::symbolGlyphs(pdf417::dataCodewords(Chaine));
}

} // namespace kestrel

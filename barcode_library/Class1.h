#pragma once

#include <string>

namespace kestrel {

// The report function library's class: four barcode-font encoders, each a function of its one
// by-reference string. Strings are Windows-1252 ("ANSI") bytes; a refusal returns "".
// Only EAN8 and EAN13 write to the argument (they append the check digit on success).
class Class1
{
public:
    std::string EAN8(std::string &Chaine) const;
    std::string EAN13(std::string &Chaine) const;
    std::string code128(std::string &Chaine) const;
    std::string pdf417(std::string &Chaine) const;
};

} // namespace kestrel

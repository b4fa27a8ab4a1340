#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kestrel {

enum class Symbology { EAN8, EAN13, Code128, PDF417 };

struct ModuleMatrix
{
    int width = 0;
    int height = 0;
    std::vector<bool> dark;
    bool at(int x, int y) const { return dark[size_t(y) * width + x]; }
};

// Turns a glyph string returned by the library (UTF-8) into bar modules, one row per symbol row
// (1D codes: height 1). Empty or undecodable input gives an empty matrix.
ModuleMatrix glyphsToModules(Symbology symbology, const std::string &glyphsUtf8);

} // namespace kestrel

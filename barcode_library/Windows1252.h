#pragma once

#include <string>
#include <string_view>

namespace kestrel {

// Conversions between UTF-8 and the Windows-1252 ("ANSI") code page the encoders work in.
// A character the code page cannot hold, and any byte that is not valid UTF-8, becomes "?".
std::string utf8ToWindows1252(std::string_view utf8);
std::string windows1252ToUtf8(std::string_view ansi);

// Decodes one UTF-8 sequence at `pos` and moves `pos` past it; invalid bytes give U+FFFD.
char32_t nextCodePoint(std::string_view utf8, size_t &pos);

// The Windows-1252 code of a Unicode character, or -1 when the code page has none.
int windows1252Code(char32_t codePoint);

} // namespace kestrel

/*
 * Exposes the four Class1 encoders as plain C functions. Each wrapper hands a method pointer to
 * call, which checks the caller's buffer and converts its UTF-8 text to Windows-1252. call then
 * runs the method on a fresh Class1 and returns a malloc'd UTF-8 copy of the result, which
 * CRUFLKestrel_Free releases with free. The new text goes back into the caller's buffer only when
 * the method changed its argument.
 */
#include "CRUFLKestrel.h"

#include "Class1.h"
#include "Windows1252.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Method = std::string (kestrel::Class1::*)(std::string &) const;

// Returns null when malloc fails; the copy includes the terminating NUL.
char *copyToHeap(const std::string &text)
{
    auto *copy = static_cast<char *>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// Runs one method on the caller's buffer: converts in, writes a changed argument back when it
// fits, converts the result out. No exception leaves the library.
char *call(Method method, char *chaine, size_t capacity) noexcept
{
    if (!chaine)
        return nullptr;
    try {
        // strnlen never looks beyond capacity bytes, so an unterminated buffer is caught without
        // reading past it.
        const size_t length = strnlen(chaine, capacity);
        if (length == capacity)
            return nullptr; // not terminated inside the buffer

        const std::string original = kestrel::utf8ToWindows1252(std::string_view(chaine, length));
        std::string argument = original;
        const std::string result = (kestrel::Class1().*method)(argument);

        std::string writeBack;
        // The write-back is sized before the result is allocated, and chaine is overwritten only
        // after that allocation succeeded, so every failing path leaves chaine as it came.
        if (argument != original) {
            writeBack = kestrel::windows1252ToUtf8(argument);
            if (writeBack.size() + 1 > capacity)
                return nullptr;
        }
        char *out = copyToHeap(kestrel::windows1252ToUtf8(result));
        if (out && argument != original)
            std::memcpy(chaine, writeBack.c_str(), writeBack.size() + 1);
        return out;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

extern "C" {

char *CRUFLKestrel_EAN8(char *chaine, size_t capacity)
{
    return call(&kestrel::Class1::EAN8, chaine, capacity);
}

char *CRUFLKestrel_EAN13(char *chaine, size_t capacity)
{
    return call(&kestrel::Class1::EAN13, chaine, capacity);
}

char *CRUFLKestrel_code128(char *chaine, size_t capacity)
{
    return call(&kestrel::Class1::code128, chaine, capacity);
}

char *CRUFLKestrel_pdf417(char *chaine, size_t capacity)
{
    return call(&kestrel::Class1::pdf417, chaine, capacity);
}

void CRUFLKestrel_Free(char *result)
{
    std::free(result);
}

} // extern "C"

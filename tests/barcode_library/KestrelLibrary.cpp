/*
 * Loads the encoding library once per process and calls its C entry points the way an outside
 * caller would, through a writable char buffer of a chosen size. symbols() resolves all five
 * functions on first use and keeps the outcome, so load() and call() share one cached table.
 * call() goes through that table without checking it, so load() must have reported success first.
 */
#include "tests/barcode_library/KestrelLibrary.h"

#include <QLibrary>

#include <cstring>
#include <vector>

namespace {

using EncodeFunction = char *(*)(char *, size_t);
using FreeFunction = void (*)(char *);

struct Symbols
{
    // Indexed by int(Function), so the order must match the enum and the names below: EAN8, EAN13,
    // Code128, PDF417.
    EncodeFunction encode[4] = {};
    FreeFunction release = nullptr;
    QString error;
};

const Symbols &symbols()
{
    // Built on first use and kept, so a failed load is not retried. A QLibrary going out of scope
    // does not unload the library, so the resolved pointers stay usable.
    static const Symbols loaded = [] {
        Symbols s;
        QLibrary library(QStringLiteral(KESTREL_LIBRARY_PATH));
        if (!library.load()) {
            s.error = library.errorString();
            return s;
        }
        const char *names[4] = {"CRUFLKestrel_EAN8", "CRUFLKestrel_EAN13", "CRUFLKestrel_code128",
                                "CRUFLKestrel_pdf417"};
        for (int i = 0; i < 4; ++i) {
            s.encode[i] = reinterpret_cast<EncodeFunction>(library.resolve(names[i]));
            // Every missing name is added to the error, so one message lists them all.
            if (!s.encode[i])
                s.error += QStringLiteral("missing %1; ").arg(QLatin1String(names[i]));
        }
        s.release = reinterpret_cast<FreeFunction>(library.resolve("CRUFLKestrel_Free"));
        if (!s.release)
            s.error += QStringLiteral("missing CRUFLKestrel_Free");
        return s;
    }();
    return loaded;
}

} // namespace

bool KestrelLibrary::load(QString *error)
{
    if (error)
        *error = symbols().error;
    return symbols().error.isEmpty();
}

KestrelLibrary::Call KestrelLibrary::call(Function function, const QByteArray &chaine, qsizetype capacity)
{
    // The default leaves 64 spare bytes; for example, "1234567" gets a capacity of 71.
    if (capacity < 0)
        capacity = chaine.size() + 64;
    // The buffer holds the text, its NUL if there is room, and filler the function must not read.
    std::vector<char> buffer(size_t(capacity) + 16, 'X');
    // Text longer than capacity is cut off at capacity bytes. The NUL is written only when it
    // fits, so a text exactly capacity long is passed unterminated.
    std::memcpy(buffer.data(), chaine.constData(), size_t(qMin(chaine.size(), capacity)));
    if (chaine.size() < capacity)
        buffer[size_t(chaine.size())] = '\0';

    Call call;
    char *result = symbols().encode[int(function)](buffer.data(), size_t(capacity));
    call.isNull = result == nullptr;
    // The result is copied before release, so nothing is read from freed memory.
    if (result)
        call.result = QByteArray(result);
    symbols().release(result);
    // strnlen stops at capacity, so an unterminated buffer yields its first capacity bytes and the
    // 'X' filler is never counted. For example, "1234567" at capacity 7 reads back as "1234567".
    call.chaineAfter = QByteArray(buffer.data(), qsizetype(strnlen(buffer.data(), size_t(capacity))));
    return call;
}

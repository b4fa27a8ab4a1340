#pragma once
// The barcode function library CRUFLKestrel, loaded at run time the first time a report needs it.

#include <QString>

#include <memory>

class QLibrary;

namespace pl {

enum class KestrelFunction { EAN8, EAN13, Code128, PDF417 };

class KestrelFunctions
{
public:
    // The process's loaded library; loads it on the first call. The file named by the environment
    // variable PAGELARK_KESTREL_LIB wins, else libCRUFLKestrel.so beside the executable.
    // Throws ReportError when it cannot be loaded or lacks a function.
    static std::shared_ptr<const KestrelFunctions> instance();

    ~KestrelFunctions();
    KestrelFunctions(const KestrelFunctions &) = delete;
    KestrelFunctions &operator=(const KestrelFunctions &) = delete;

    // The glyph string the library makes of the text; empty when the library refuses the text or fails.
    QString call(KestrelFunction function, const QString &text) const;

    QString fileName() const;

private:
    using Encoder = char *(*)(char *, size_t);
    using Release = void (*)(char *);

    explicit KestrelFunctions(std::unique_ptr<QLibrary> library);

    std::unique_ptr<QLibrary> m_library;
    Encoder m_encoders[4] = {};
    Release m_free = nullptr;
};

} // namespace pl

#include "platform/report/KestrelFunctions.h"

#include "platform/report/ReportError.h"

#include "barcode_library/CRUFLKestrel.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMutex>

#include <type_traits>
#include <vector>

namespace pl {

namespace {

constexpr const char *LibraryEnvironmentVariable = "PAGELARK_KESTREL_LIB";

QString libraryPath()
{
    const QString fromEnvironment = qEnvironmentVariable(LibraryEnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libCRUFLKestrel.so"));
}

const char *exportedName(KestrelFunction function)
{
    switch (function) {
    case KestrelFunction::EAN8:
        return "CRUFLKestrel_EAN8";
    case KestrelFunction::EAN13:
        return "CRUFLKestrel_EAN13";
    case KestrelFunction::Code128:
        return "CRUFLKestrel_code128";
    case KestrelFunction::PDF417:
        return "CRUFLKestrel_pdf417";
    }
    return "";
}

ReportError libraryError(const QString &text)
{
    return ReportError(ReportErrorNumber::FunctionLibrary, text);
}

} // namespace

std::shared_ptr<const KestrelFunctions> KestrelFunctions::instance()
{
    // One library per process; a failed load is not remembered, so a later report tries again.
    static_assert(std::is_same_v<Encoder, decltype(&CRUFLKestrel_code128)>);
    static_assert(std::is_same_v<Release, decltype(&CRUFLKestrel_Free)>);
    static QMutex mutex;
    static std::shared_ptr<const KestrelFunctions> loaded;
    QMutexLocker lock(&mutex);
    if (loaded)
        return loaded;

    auto library = std::make_unique<QLibrary>(libraryPath());
    if (!library->load())
        throw libraryError(
            QStringLiteral("Cannot load the function library %1: %2").arg(library->fileName(), library->errorString()));
    std::shared_ptr<KestrelFunctions> functions(new KestrelFunctions(std::move(library)));
    for (KestrelFunction function :
         {KestrelFunction::EAN8, KestrelFunction::EAN13, KestrelFunction::Code128, KestrelFunction::PDF417}) {
        auto symbol = reinterpret_cast<Encoder>(functions->m_library->resolve(exportedName(function)));
        if (!symbol)
            throw libraryError(QStringLiteral("The function library %1 has no function %2")
                                   .arg(functions->fileName(), QLatin1String(exportedName(function))));
        functions->m_encoders[static_cast<int>(function)] = symbol;
    }
    functions->m_free = reinterpret_cast<Release>(functions->m_library->resolve("CRUFLKestrel_Free"));
    if (!functions->m_free)
        throw libraryError(
            QStringLiteral("The function library %1 has no function CRUFLKestrel_Free").arg(functions->fileName()));
    loaded = std::move(functions);
    return loaded;
}

KestrelFunctions::KestrelFunctions(std::unique_ptr<QLibrary> library) : m_library(std::move(library)) {}

// QLibrary leaves the library loaded: the loaded instance lives as long as the process anyway.
KestrelFunctions::~KestrelFunctions() = default;

QString KestrelFunctions::fileName() const
{
    return m_library->fileName();
}

QString KestrelFunctions::call(KestrelFunction function, const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    // Room for the text, a check digit the library may append, and the terminating NUL.
    std::vector<char> buffer(static_cast<size_t>(utf8.size()) + 64, '\0');
    std::copy(utf8.cbegin(), utf8.cend(), buffer.begin());
    char *result = m_encoders[static_cast<int>(function)](buffer.data(), buffer.size());
    // A refused text comes back empty; nothing (out of memory) is drawn as blank too, since this runs
    // while pages are painted.
    if (!result)
        return {};
    const QString glyphs = QString::fromUtf8(result);
    m_free(result);
    return glyphs;
}

} // namespace pl

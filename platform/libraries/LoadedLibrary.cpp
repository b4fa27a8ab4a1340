/*
 * Opens a shared object with dlopen or dlmopen and looks up its symbols, turning every failure
 * into a RuntimeError with the file-not-found number.
 */
#include "platform/libraries/LoadedLibrary.h"

#include "platform/errors/RuntimeError.h"

#include <dlfcn.h>

namespace pl {

namespace {

RuntimeError notLoaded(const QString &what)
{
    return RuntimeError(ErrorNumber::FileNotFound, what);
}

} // namespace

LoadedLibrary::LoadedLibrary(const char *soname, Namespace where) : m_soname(soname)
{
    // RTLD_NOW resolves every undefined symbol at load, so a missing dependency fails here rather
    // than at a later call.
    m_handle = where == Namespace::Own ? dlmopen(LM_ID_NEWLM, soname, RTLD_NOW | RTLD_LOCAL)
                                       : dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw notLoaded(QStringLiteral("The library %1 cannot be loaded: %2")
                            .arg(QString::fromUtf8(m_soname), QString::fromLocal8Bit(dlerror())));
}

void *LoadedLibrary::address(const char *name) const
{
    return dlsym(m_handle, name);
}

void *LoadedLibrary::symbol(const char *name) const
{
    void *found = address(name);
    // Unlike address(), which gives null, this throws, for functions that must exist.
    if (!found)
        throw notLoaded(
            QStringLiteral("The library %1 has no function %2").arg(QString::fromUtf8(m_soname), QLatin1String(name)));
    return found;
}

} // namespace pl

#pragma once
// A system library opened at its first use instead of at the program's start. What the first windows do not
// need (mail and HTTP, the backup's zip archives, password hashes) then stays out of the start, with all the
// libraries it pulls in. An opened library stays loaded for the rest of the run.

#include <QByteArray>

#include <memory>
#include <mutex>

namespace pl {

class LoadedLibrary
{
public:
    // Where the library and what it needs are bound: beside the program's own libraries, or in a link namespace
    // of its own, for a library that needs other copies of libraries the program has (it then has its own C
    // library too).
    enum class Namespace { Shared, Own };

    // Opens the library by its shared-object name ("libcurl.so.4"); throws RuntimeError
    // (ErrorNumber::FileNotFound) naming it when it cannot be opened.
    explicit LoadedLibrary(const char *soname, Namespace where = Namespace::Shared);

    // The library's function of that name, typed as its header declares it; throws RuntimeError when missing.
    template<typename Function>
    Function function(const char *name) const
    {
        return reinterpret_cast<Function>(symbol(name));
    }

    // The address of the library's variable of that name, or null when it has none.
    template<typename Variable>
    Variable *variable(const char *name) const
    {
        return static_cast<Variable *>(address(name));
    }

private:
    void *symbol(const char *name) const;
    void *address(const char *name) const;

    QByteArray m_soname;
    void *m_handle = nullptr;
};

// The one Api of the process (a struct that opens its library and takes its functions in its constructor),
// made by the first call from any thread. A failed load is not kept: a later call tries again.
template<typename Api>
const Api &loadedOnce()
{
    static std::mutex mutex;
    static std::unique_ptr<const Api> loaded;
    const std::lock_guard lock(mutex);
    if (!loaded)
        loaded = std::make_unique<const Api>();
    return *loaded;
}

} // namespace pl

// Sets api.member to the library's function `name`, with the type the library's header gives it.
#define PL_LIBRARY_FUNCTION(library, api, member, name) (api).member = (library).function<decltype(&::name)>(#name)

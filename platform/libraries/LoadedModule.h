#pragma once
// A module of our own (a Qt plugin beside the executable) loaded at its first use. A C++ library the first windows
// do not need (the printer support, the zip reader) is linked into a module instead of the program, so the start
// does not load it and what it pulls in. The module implements an interface of Qt types and callbacks only, and
// links none of our static libraries, so the program keeps the one copy of its own state. A loaded module stays
// loaded for the rest of the run.

#include <QObject>
#include <QString>

#include <mutex>

namespace pl {

// The root object of the module file fileName, which must declare the interface iid. The file is looked for in
// the executable's folder, then in the program folder this build made (where the tests and benches, which live
// elsewhere, find it). Throws RuntimeError (ErrorNumber::FileNotFound) naming the file when it is missing,
// cannot be loaded or is a module of another interface.
QObject *loadModule(const QString &fileName, const char *iid);

// The one instance of the module's Interface in the process, loaded by the first call from any thread. A failed
// load is not kept: a later call tries again.
template<typename Interface>
Interface &loadedModule(const QString &fileName)
{
    static std::mutex mutex;
    static Interface *loaded = nullptr;
    const std::lock_guard lock(mutex);
    if (!loaded)
        loaded = qobject_cast<Interface *>(loadModule(fileName, qobject_interface_iid<Interface *>()));
    return *loaded;
}

} // namespace pl

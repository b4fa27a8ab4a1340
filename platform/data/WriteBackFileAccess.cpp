/*
 * Builds a SQLite VFS that wraps another one and lets the main database be opened only while its
 * path names the file whose identity the object holds. over() fills an sqlite3_vfs whose pAppData
 * points back at the object, gives it a name unique in the process and registers it; the
 * destructor unregisters it, so the object must outlive every connection opened through it.
 * openFile sends main-database opens through openDataFile's identity checks and gives existing WAL
 * files a separate open. Every other method is forwarded unchanged by WriteBackFileMethods to the
 * VFS below, and a refused open sets m_refusedAnotherFile.
 */
#include "platform/data/WriteBackFileAccess.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace pl {

namespace {

// The newest form of the file access this program knows: version 3 added the system calls.
constexpr int KnownVersion = 3;

using Symbol = void (*)();

// A method the file access below lacks stays missing here too, as the engine checks for it.
template<typename Method>
Method whereBelowHas(Method belowMethod, Method forwarding)
{
    // A below VFS whose xDlOpen is null gives a null xDlOpen here, so SQLite sees no such method
    // instead of a forwarder that would call through null.
    return belowMethod ? forwarding : nullptr;
}

void closeFailed(sqlite3_file *file)
{
    // A file access may leave a failed file to be closed.
    if (file->pMethods) {
        // The pointer is cleared after closing so a later close of the same handle finds nothing
        // to do.
        file->pMethods->xClose(file);
        file->pMethods = nullptr;
    }
}

} // namespace

struct WriteBackFileMethods
{
    static WriteBackFileAccess &access(sqlite3_vfs *ours)
    {
        // pAppData was set to the owning object in the constructor.
        return *static_cast<WriteBackFileAccess *>(ours->pAppData);
    }
    static sqlite3_vfs *below(sqlite3_vfs *ours) { return access(ours).m_below; }

    // The data file is opened only while its path names the file wanted, before and after the opening, and the
    // file opened is the one the path named (the engine's own check): a path renamed over in between is caught.
    static int openDataFile(sqlite3_vfs *ours, const char *name, sqlite3_file *file, int flags, int *openedFlags)
    {
        WriteBackFileAccess &self = access(ours);
        sqlite3_vfs *vfs = self.m_below;
        const auto namesWanted = [&self, name] {
            const std::optional<FileIdentity> found = fileIdentityAt(name);
            // A path that names nothing is left to the opening below, which says why.
            if (!found)
                return true;
            return *found == self.m_file;
        };
        if (!namesWanted()) {
            // pMethods is cleared before returning so SQLite does not try to close a handle that
            // was never opened.
            self.m_refusedAnotherFile = true;
            file->pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        const int rc = vfs->xOpen(vfs, name, file, flags, openedFlags);
        if (rc != SQLITE_OK)
            return rc;
        int moved = 0;
        // The below VFS sets moved to non-zero when the opened file has been renamed or deleted
        // since it was opened. Together with the identity read again below, this catches a path
        // swapped during the open itself.
        if (file->pMethods->xFileControl(file, SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK)
            moved = 0; // a file access that cannot tell: the identities alone decide
        const std::optional<FileIdentity> after = fileIdentityAt(name);
        if (moved || !after || *after != self.m_file) {
            self.m_refusedAnotherFile = true;
            closeFailed(file);
            return SQLITE_CANTOPEN;
        }
        return SQLITE_OK;
    }

    static int openFile(sqlite3_vfs *ours, const char *name, sqlite3_file *file, int flags, int *openedFlags)
    {
        sqlite3_vfs *vfs = below(ours);
        // Only named main-database opens are checked; journals, temporary files and unnamed files
        // go straight through.
        if ((flags & SQLITE_OPEN_MAIN_DB) && name)
            return openDataFile(ours, name, file, flags, openedFlags);
        if ((flags & SQLITE_OPEN_WAL) && (flags & SQLITE_OPEN_CREATE) && name) {
            int exists = 0;
            if (vfs->xAccess(vfs, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists) {
                // An existing WAL is opened without the create flag, so if it vanished after the
                // check this open fails instead of making a new file, and the create-mode open
                // below runs.
                if (vfs->xOpen(vfs, name, file, flags & ~SQLITE_OPEN_CREATE, openedFlags) == SQLITE_OK)
                    return SQLITE_OK;
                // Gone meanwhile (its last connection deleted it): made afresh below.
                closeFailed(file);
            }
        }
        // Every other file, and a WAL whose first try failed, is opened exactly as SQLite asked.
        return vfs->xOpen(vfs, name, file, flags, openedFlags);
    }

    static int deleteFile(sqlite3_vfs *ours, const char *name, int syncFolder)
    {
        // From here on each method passes the below VFS itself, not ours, as the first argument,
        // because its methods read their own pAppData.
        return below(ours)->xDelete(below(ours), name, syncFolder);
    }

    static int accessFile(sqlite3_vfs *ours, const char *name, int flags, int *result)
    {
        return below(ours)->xAccess(below(ours), name, flags, result);
    }

    static int fullPathname(sqlite3_vfs *ours, const char *name, int size, char *result)
    {
        return below(ours)->xFullPathname(below(ours), name, size, result);
    }

    static void *dlOpen(sqlite3_vfs *ours, const char *name) { return below(ours)->xDlOpen(below(ours), name); }

    static void dlError(sqlite3_vfs *ours, int size, char *message)
    {
        below(ours)->xDlError(below(ours), size, message);
    }

    static Symbol dlSym(sqlite3_vfs *ours, void *library, const char *symbol)
    {
        return below(ours)->xDlSym(below(ours), library, symbol);
    }

    static void dlClose(sqlite3_vfs *ours, void *library) { below(ours)->xDlClose(below(ours), library); }

    static int randomness(sqlite3_vfs *ours, int size, char *bytes)
    {
        return below(ours)->xRandomness(below(ours), size, bytes);
    }

    static int sleepFor(sqlite3_vfs *ours, int microseconds) { return below(ours)->xSleep(below(ours), microseconds); }

    static int currentTime(sqlite3_vfs *ours, double *days) { return below(ours)->xCurrentTime(below(ours), days); }

    static int lastError(sqlite3_vfs *ours, int size, char *message)
    {
        return below(ours)->xGetLastError(below(ours), size, message);
    }

    static int currentTimeInt64(sqlite3_vfs *ours, sqlite3_int64 *milliseconds)
    {
        return below(ours)->xCurrentTimeInt64(below(ours), milliseconds);
    }

    static int setSystemCall(sqlite3_vfs *ours, const char *name, sqlite3_syscall_ptr call)
    {
        return below(ours)->xSetSystemCall(below(ours), name, call);
    }

    static sqlite3_syscall_ptr systemCall(sqlite3_vfs *ours, const char *name)
    {
        return below(ours)->xGetSystemCall(below(ours), name);
    }

    static const char *nextSystemCall(sqlite3_vfs *ours, const char *name)
    {
        return below(ours)->xNextSystemCall(below(ours), name);
    }
};

std::unique_ptr<WriteBackFileAccess> WriteBackFileAccess::over(sqlite3_vfs *below, FileIdentity file)
{
    // The counter is shared by every call and atomic, so two objects made at once still get
    // different names; SQLite keeps registered VFSes by name.
    static std::atomic<unsigned> made{0};
    // With no below VFS given, the VFS that vfs_find returns for a null name is wrapped.
    sqlite3_vfs *vfs = below ? below : sqlite().vfs_find(nullptr);
    if (!vfs)
        return nullptr;
    std::unique_ptr<WriteBackFileAccess> access(
        new WriteBackFileAccess(vfs, file, "pagelark-writeback-" + QByteArray::number(++made)));
    // The second argument 0 keeps this VFS from becoming the default, so a connection has to name
    // it to use it. On failure the new object is deleted and null returned.
    if (sqlite().vfs_register(&access->m_vfs, 0) != SQLITE_OK)
        return nullptr;
    return access;
}

WriteBackFileAccess::WriteBackFileAccess(sqlite3_vfs *below, FileIdentity file, QByteArray name)
    : m_name(std::move(name)), m_below(below), m_file(file)
{
    using M = WriteBackFileMethods;
    // The version is capped, so fields from versions this code does not know are never claimed;
    // the blocks below set version 2 and 3 fields only when the cap allows.
    m_vfs.iVersion = std::min(below->iVersion, KnownVersion);
    // The file handles are filled by the below VFS's xOpen, so they need exactly its size.
    m_vfs.szOsFile = below->szOsFile;
    m_vfs.mxPathname = below->mxPathname;
    // The name points into m_name, which lives as long as this object and therefore as long as the
    // registration.
    m_vfs.zName = m_name.constData();
    m_vfs.pAppData = this;
    // xOpen always goes through openFile, because it is where the identity checks are made.
    m_vfs.xOpen = M::openFile;
    m_vfs.xDelete = whereBelowHas(below->xDelete, M::deleteFile);
    m_vfs.xAccess = whereBelowHas(below->xAccess, M::accessFile);
    m_vfs.xFullPathname = whereBelowHas(below->xFullPathname, M::fullPathname);
    m_vfs.xDlOpen = whereBelowHas(below->xDlOpen, M::dlOpen);
    m_vfs.xDlError = whereBelowHas(below->xDlError, M::dlError);
    m_vfs.xDlSym = whereBelowHas(below->xDlSym, M::dlSym);
    m_vfs.xDlClose = whereBelowHas(below->xDlClose, M::dlClose);
    m_vfs.xRandomness = whereBelowHas(below->xRandomness, M::randomness);
    m_vfs.xSleep = whereBelowHas(below->xSleep, M::sleepFor);
    m_vfs.xCurrentTime = whereBelowHas(below->xCurrentTime, M::currentTime);
    m_vfs.xGetLastError = whereBelowHas(below->xGetLastError, M::lastError);
    if (m_vfs.iVersion >= 2)
        m_vfs.xCurrentTimeInt64 = whereBelowHas(below->xCurrentTimeInt64, M::currentTimeInt64);
    if (m_vfs.iVersion >= 3) {
        m_vfs.xSetSystemCall = whereBelowHas(below->xSetSystemCall, M::setSystemCall);
        m_vfs.xGetSystemCall = whereBelowHas(below->xGetSystemCall, M::systemCall);
        m_vfs.xNextSystemCall = whereBelowHas(below->xNextSystemCall, M::nextSystemCall);
    }
}

WriteBackFileAccess::~WriteBackFileAccess()
{
    // Connections still using this VFS would be left with a dangling pAppData, so every one must
    // be closed before the object is destroyed.
    sqlite().vfs_unregister(&m_vfs);
}

} // namespace pl

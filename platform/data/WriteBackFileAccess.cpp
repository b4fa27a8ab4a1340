#include "platform/data/WriteBackFileAccess.h"

#include <algorithm>
#include <atomic>

namespace pl {

namespace {

// The newest form of the file access this program knows: version 3 added the system calls.
constexpr int KnownVersion = 3;

sqlite3_vfs *below(sqlite3_vfs *ours)
{
    return static_cast<sqlite3_vfs *>(ours->pAppData);
}

int openFile(sqlite3_vfs *ours, const char *name, sqlite3_file *file, int flags, int *openedFlags)
{
    sqlite3_vfs *vfs = below(ours);
    if ((flags & SQLITE_OPEN_WAL) && (flags & SQLITE_OPEN_CREATE) && name) {
        int exists = 0;
        if (vfs->xAccess(vfs, name, SQLITE_ACCESS_EXISTS, &exists) == SQLITE_OK && exists) {
            if (vfs->xOpen(vfs, name, file, flags & ~SQLITE_OPEN_CREATE, openedFlags) == SQLITE_OK)
                return SQLITE_OK;
            // Gone meanwhile (its last connection deleted it): made afresh below. A file access may leave
            // a failed file to be closed.
            if (file->pMethods) {
                file->pMethods->xClose(file);
                file->pMethods = nullptr;
            }
        }
    }
    return vfs->xOpen(vfs, name, file, flags, openedFlags);
}

int deleteFile(sqlite3_vfs *ours, const char *name, int syncFolder)
{
    return below(ours)->xDelete(below(ours), name, syncFolder);
}

int accessFile(sqlite3_vfs *ours, const char *name, int flags, int *result)
{
    return below(ours)->xAccess(below(ours), name, flags, result);
}

int fullPathname(sqlite3_vfs *ours, const char *name, int size, char *result)
{
    return below(ours)->xFullPathname(below(ours), name, size, result);
}

void *dlOpen(sqlite3_vfs *ours, const char *name)
{
    return below(ours)->xDlOpen(below(ours), name);
}

void dlError(sqlite3_vfs *ours, int size, char *message)
{
    below(ours)->xDlError(below(ours), size, message);
}

using Symbol = void (*)();

Symbol dlSym(sqlite3_vfs *ours, void *library, const char *symbol)
{
    return below(ours)->xDlSym(below(ours), library, symbol);
}

void dlClose(sqlite3_vfs *ours, void *library)
{
    below(ours)->xDlClose(below(ours), library);
}

int randomness(sqlite3_vfs *ours, int size, char *bytes)
{
    return below(ours)->xRandomness(below(ours), size, bytes);
}

int sleepFor(sqlite3_vfs *ours, int microseconds)
{
    return below(ours)->xSleep(below(ours), microseconds);
}

int currentTime(sqlite3_vfs *ours, double *days)
{
    return below(ours)->xCurrentTime(below(ours), days);
}

int lastError(sqlite3_vfs *ours, int size, char *message)
{
    return below(ours)->xGetLastError(below(ours), size, message);
}

int currentTimeInt64(sqlite3_vfs *ours, sqlite3_int64 *milliseconds)
{
    return below(ours)->xCurrentTimeInt64(below(ours), milliseconds);
}

int setSystemCall(sqlite3_vfs *ours, const char *name, sqlite3_syscall_ptr call)
{
    return below(ours)->xSetSystemCall(below(ours), name, call);
}

sqlite3_syscall_ptr systemCall(sqlite3_vfs *ours, const char *name)
{
    return below(ours)->xGetSystemCall(below(ours), name);
}

const char *nextSystemCall(sqlite3_vfs *ours, const char *name)
{
    return below(ours)->xNextSystemCall(below(ours), name);
}

// A method the file access below lacks stays missing here too, as the engine checks for it.
template<typename Method>
Method whereBelowHas(Method belowMethod, Method forwarding)
{
    return belowMethod ? forwarding : nullptr;
}

} // namespace

std::unique_ptr<WriteBackFileAccess> WriteBackFileAccess::overDefault()
{
    static std::atomic<unsigned> made{0};
    sqlite3_vfs *vfs = sqlite().vfs_find(nullptr);
    if (!vfs)
        return nullptr;
    std::unique_ptr<WriteBackFileAccess> access(new WriteBackFileAccess(vfs, "pagelark-writeback-"
                                                                                 + QByteArray::number(++made)));
    if (sqlite().vfs_register(&access->m_vfs, 0) != SQLITE_OK)
        return nullptr;
    return access;
}

WriteBackFileAccess::WriteBackFileAccess(sqlite3_vfs *below, QByteArray name) : m_name(std::move(name))
{
    m_vfs.iVersion = std::min(below->iVersion, KnownVersion);
    m_vfs.szOsFile = below->szOsFile;
    m_vfs.mxPathname = below->mxPathname;
    m_vfs.zName = m_name.constData();
    m_vfs.pAppData = below;
    m_vfs.xOpen = openFile;
    m_vfs.xDelete = whereBelowHas(below->xDelete, deleteFile);
    m_vfs.xAccess = whereBelowHas(below->xAccess, accessFile);
    m_vfs.xFullPathname = whereBelowHas(below->xFullPathname, fullPathname);
    m_vfs.xDlOpen = whereBelowHas(below->xDlOpen, dlOpen);
    m_vfs.xDlError = whereBelowHas(below->xDlError, dlError);
    m_vfs.xDlSym = whereBelowHas(below->xDlSym, dlSym);
    m_vfs.xDlClose = whereBelowHas(below->xDlClose, dlClose);
    m_vfs.xRandomness = whereBelowHas(below->xRandomness, randomness);
    m_vfs.xSleep = whereBelowHas(below->xSleep, sleepFor);
    m_vfs.xCurrentTime = whereBelowHas(below->xCurrentTime, currentTime);
    m_vfs.xGetLastError = whereBelowHas(below->xGetLastError, lastError);
    if (m_vfs.iVersion >= 2)
        m_vfs.xCurrentTimeInt64 = whereBelowHas(below->xCurrentTimeInt64, currentTimeInt64);
    if (m_vfs.iVersion >= 3) {
        m_vfs.xSetSystemCall = whereBelowHas(below->xSetSystemCall, setSystemCall);
        m_vfs.xGetSystemCall = whereBelowHas(below->xGetSystemCall, systemCall);
        m_vfs.xNextSystemCall = whereBelowHas(below->xNextSystemCall, nextSystemCall);
    }
}

WriteBackFileAccess::~WriteBackFileAccess()
{
    sqlite().vfs_unregister(&m_vfs);
}

} // namespace pl

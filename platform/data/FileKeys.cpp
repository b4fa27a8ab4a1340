#include "platform/data/FileKeys.h"

#include "platform/crypto/KeyDerivation.h"
#include "platform/libraries/EngineLibraries.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

namespace pl {

namespace {

constexpr int SaltBytes = 16;
constexpr int KeyBytes = 32;

// The engine's key derivation when it is the one pbkdf2HmacSha1 does (SQLCipher 3: PBKDF2-HMAC-SHA1 into a
// 256-bit key): its rounds; 0 for an engine that derives its keys some other way.
int engineSha1KdfRounds()
{
    static const int rounds = [] {
        sqlite3 *db = nullptr;
        sqlite().open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        int found = 0;
        const auto text = [db](const char *sql) {
            QByteArray value;
            sqlite3_stmt *statement = nullptr;
            if (sqlite().prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK
                && sqlite().step(statement) == SQLITE_ROW)
                value = reinterpret_cast<const char *>(sqlite().column_text(statement, 0));
            sqlite().finalize(statement);
            return value;
        };
        // SQLCipher 4 names its algorithm (SHA-512 by default); 3 knows no such setting.
        const QByteArray algorithm = text("PRAGMA cipher_default_kdf_algorithm");
        if (algorithm.isEmpty() || algorithm == "PBKDF2_HMAC_SHA1")
            found = text("PRAGMA cipher_default_kdf_iter").toInt();
        sqlite().close_v2(db);
        return found;
    }();
    return rounds;
}

// The engine sets its cipher library up at the first read of a file: the library's configuration read,
// its digest and cipher looked up, about 2 ms. The first time a key is derived, that runs beside it.
std::future<void> prepareCipherLibrary()
{
    static std::atomic<bool> started{false};
    if (started.exchange(true))
        return {};
    try {
        return std::async(std::launch::async, [] {
            crypto().OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS
                                             | OPENSSL_INIT_LOAD_CONFIG,
                                         nullptr);
            crypto().EVP_CIPHER_free(crypto().EVP_CIPHER_fetch(nullptr, "AES-256-CBC", nullptr));
            crypto().EVP_MD_free(crypto().EVP_MD_fetch(nullptr, "SHA1", nullptr));
        });
    } catch (const std::system_error &) {
        return {}; // no thread to be had: the engine does it at the first read
    }
}

using FileId = std::pair<unsigned long long, unsigned long long>; // device, inode, in order

struct OpenFile
{
    int connections = 0;
    QByteArray salt; // as read before its first connection; empty when the engine keys it from the password
    QString path;    // as its first connection named it
};

// The salt in the file's first bytes; empty when the file is shorter.
QByteArray readSalt(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(SaltBytes);
    return salt.size() == SaltBytes ? salt : QByteArray();
}

bool fileId(const QString &path, FileId *id)
{
    const std::optional<FileIdentity> file = fileIdentityAt(path);
    if (!file)
        return false;
    *id = {file->device, file->inode};
    return true;
}

} // namespace

// The files the process has open, and the keys derived so far (by salt and password), for the whole run.
struct DataFileUses
{
    std::mutex lock;
    std::map<FileId, OpenFile> files;
    std::map<std::pair<QByteArray, QByteArray>, std::shared_future<QByteArray>> keys;
    std::atomic<int> derivations{0};

    // Never destroyed: connections held by other statics close after this file's statics are gone.
    static DataFileUses &instance()
    {
        static auto *uses = new DataFileUses;
        return *uses;
    }

    struct Use
    {
        std::unique_ptr<DataFileUse> use;
        QByteArray salt;
        bool first = true;
        bool anotherFileOpenThere = false;
    };

    // Counts a new connection on the file; gives the file's salt. Refused while a connection of ours has another
    // file open under the same path.
    Use use(const FileId &id, const QString &path, bool readFile)
    {
        const std::lock_guard guard(lock);
        for (const auto &[other, file] : files) {
            if (other != id && file.path == path)
                return {nullptr, {}, false, true};
        }
        OpenFile &file = files[id];
        const bool first = file.connections == 0;
        // No connection of ours has it open, so no lock of ours can be dropped by reading it.
        if (first) {
            file.salt = readFile ? readSalt(path) : QByteArray();
            file.path = path;
        }
        ++file.connections;
        return {std::unique_ptr<DataFileUse>(new DataFileUse({id.first, id.second})), file.salt, first, false};
    }

    void release(const FileId &id)
    {
        const std::lock_guard guard(lock);
        const auto found = files.find(id);
        if (found != files.end() && --found->second.connections <= 0)
            files.erase(found);
    }

    // One derivation per salt and password: a caller that asks while it runs (the company list reads its
    // files side by side, most of them copies of one template) waits for it instead of deriving it again.
    QByteArray derivedKey(const QByteArray &salt, const QByteArray &password, int rounds)
    {
        const std::pair<QByteArray, QByteArray> which{salt, password};
        std::unique_lock guard(lock);
        const auto found = keys.find(which);
        if (found != keys.end()) {
            const std::shared_future<QByteArray> kept = found->second;
            guard.unlock();
            return kept.get();
        }
        std::promise<QByteArray> deriving;
        keys.emplace(which, deriving.get_future().share());
        guard.unlock();
        try {
            const std::future<void> cipherLibrary = prepareCipherLibrary(); // waited for as it goes out of scope
            const QByteArray key = "x'" + pbkdf2HmacSha1(password, salt, rounds, KeyBytes).toHex() + "'";
            ++derivations;
            deriving.set_value(key);
            return key;
        } catch (...) {
            // Those waiting are given the failure; the next caller tries afresh.
            deriving.set_exception(std::current_exception());
            guard.lock();
            keys.erase(which);
            throw;
        }
    }
};

DataFileUse::~DataFileUse()
{
    DataFileUses::instance().release({m_file.device, m_file.inode});
}

KeyedFile keyForOpening(const QString &path, const QString &password)
{
    const int rounds = engineSha1KdfRounds();
    FileId id;
    if (!fileId(path, &id))
        return {password.toUtf8(), nullptr};
    auto [use, salt, first, anotherFileOpenThere] = DataFileUses::instance().use(id, QFileInfo(path).absoluteFilePath(),
                                                                                 rounds > 0);
    if (anotherFileOpenThere)
        return {{}, nullptr, false, true};
    if (salt.isEmpty())
        return {password.toUtf8(), std::move(use), first};
    return {DataFileUses::instance().derivedKey(salt, password.toUtf8(), rounds), std::move(use), first};
}

int keysDerived()
{
    return DataFileUses::instance().derivations;
}

std::unique_ptr<DataFileUse> useOfNewFile(const QString &path)
{
    FileId id;
    if (!fileId(path, &id))
        return nullptr;
    return std::move(DataFileUses::instance().use(id, QFileInfo(path).absoluteFilePath(), false).use);
}

} // namespace pl

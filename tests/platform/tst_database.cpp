#include "platform/crypto/KeyDerivation.h"
#include "platform/data/DataLog.h"
#include "platform/data/Database.h"
#include "platform/data/FileKeys.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/IdleWriteBackTries.h"
#include "platform/data/JetFunctions.h"
#include "platform/data/PackedValues.h"
#include "platform/data/Settings.h"
#include "platform/data/TextPrefix.h"
#include "platform/libraries/LoadedLibrary.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/LockTable.h"
#include "tests/support/ReadOnlyFile.h"
#include "tests/support/ScratchDisk.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <latch>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <thread>
#include <vector>

using pl::Database;
using pl::DbError;

namespace {

// What the data layer logs while a test runs, as "category: text"; the write-back logs from its own thread.
QStringList logged;
std::mutex loggedLock;

void keepMessage(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    const std::lock_guard guard(loggedLock);
    logged << QString::fromLatin1(context.category ? context.category : "") + QStringLiteral(": ") + text;
}

QStringList loggedSoFar()
{
    const std::lock_guard guard(loggedLock);
    return logged;
}

// Every message kept from now on instead of shown, and the handler before put back when it goes, also when a
// failed check leaves the case early.
class KeptMessages
{
public:
    KeptMessages()
    {
        {
            const std::lock_guard guard(loggedLock);
            logged.clear();
        }
        m_previous = qInstallMessageHandler(keepMessage);
    }
    ~KeptMessages() { qInstallMessageHandler(m_previous); }
    KeptMessages(const KeptMessages &) = delete;
    KeptMessages &operator=(const KeptMessages &) = delete;

private:
    QtMessageHandler m_previous = nullptr;
};

// The rows of the file alone, as a copy taken by hand finds them; -1 when it cannot be copied or read.
int countInCopyOf(const QString &file, const QString &sql)
{
    // Copied by another program: a copy made in this process would drop our lock on the file.
    const QString copy = file + QStringLiteral("-copy");
    QFile::remove(copy);
    if (QProcess::execute(QStringLiteral("cp"), {file, copy}) != 0)
        return -1;
    try {
        return Database::open(copy, QStringLiteral("secret"))->scalar(sql).toInt();
    } catch (const DbError &) {
        return -1;
    }
}

// The write-back's wait for a test, back to the program's own after it.
class IdleDelay
{
public:
    explicit IdleDelay(int milliseconds) { pl::idleWriteBack::setIdleDelay(milliseconds); }
    ~IdleDelay() { pl::idleWriteBack::setIdleDelay(pl::idleWriteBack::IdleMs); }
    IdleDelay(const IdleDelay &) = delete;
    IdleDelay &operator=(const IdleDelay &) = delete;
};

// The write-back held for an hour: a test looks at a file before its write-back without racing it.
class HeldWriteBack : public IdleDelay
{
public:
    HeldWriteBack() : IdleDelay(3600 * 1000) {}
};

// The file as a connection that has it open tells the write-back of it.
pl::idleWriteBack::OpenFile openFileAt(const QString &file)
{
    return {file, pl::fileIdentityAt(file).value_or(pl::FileIdentity{}), nullptr};
}

// Another program run with that input: its output, or what went wrong.
QByteArray runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted())
        return "cannot start " + program.toUtf8();
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "failed: " + process.readAllStandardError();
    return process.readAllStandardOutput().trimmed();
}

// The sqlcipher shell on a copy of the file alone, taken by another program as a copy by hand is.
QByteArray shellOnCopyOf(const QString &file, const QByteArray &sql)
{
    const QString copy = file + QStringLiteral("-alone");
    QFile::remove(copy);
    if (QProcess::execute(QStringLiteral("cp"), {file, copy}) != 0)
        return "no copy";
    return runProgram(QStringLiteral("sqlcipher"), {copy},
                      "PRAGMA key = 'secret';\nPRAGMA cipher_page_size = 4096;\n" + sql + "\n");
}

// A file's bytes as another program reads them: a descriptor of ours opened and closed on a file a connection of
// ours has open would drop the connection's locks.
QByteArray digestOf(const QString &file)
{
    return runProgram(QStringLiteral("sha256sum"), {file}).left(64);
}

// What a save into a file moved or replaced while open is refused with.
const QString MovedFileWords = QStringLiteral("The data file was moved or replaced by another program, so nothing was "
                                              "saved. Close the library and open it again.");

// The engine's methods for one kind of file, and their copy that watches its flushes.
struct WatchedMethods
{
    const sqlite3_io_methods *engine = nullptr;
    sqlite3_io_methods watched{};
};

// A disk of the test's own under every file opened while it lives: a layer over the default file access, made
// the default meanwhile. It slows every flush on demand (a slow disk or share), counts the flushes of each file
// and of the file's folder, refuses to open a file as a share out of reach does, and counts the calls handed
// another file access than this one (a layer above that misdirects them). Its other methods are those of the
// file access below, which ignore the one they are handed.
class WatchedDisk
{
public:
    WatchedDisk()
    {
        // Made once: a write-back of an earlier case may still go through it.
        static const bool made = [] {
            s_below = sqlite3_vfs_find(nullptr);
            s_vfs = *s_below;
            s_vfs.pNext = nullptr;
            s_vfs.zName = "watched-disk";
            s_vfs.xOpen = open;
            s_vfs.xAccess = access;
            s_vfs.xFullPathname = fullPathname;
            s_vfs.xGetLastError = lastError;
            s_openFolder = reinterpret_cast<OpenFolder>(s_below->xGetSystemCall(s_below, "openDirectory"));
            return true;
        }();
        (void)made;
        // The engine flushes a folder right after opening it, and opens folders only for that.
        if (s_openFolder)
            s_below->xSetSystemCall(s_below, "openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(openFolder));
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~WatchedDisk()
    {
        sqlite3_vfs_unregister(&s_vfs);
        if (s_openFolder)
            s_below->xSetSystemCall(s_below, "openDirectory", reinterpret_cast<sqlite3_syscall_ptr>(s_openFolder));
        s_delayMs = 0;
        const std::lock_guard guard(s_lock);
        s_flushes.clear();
        s_folderFlushes.clear();
        s_refused.clear();
        s_misdirected = 0;
    }
    WatchedDisk(const WatchedDisk &) = delete;
    WatchedDisk &operator=(const WatchedDisk &) = delete;

    void setDelay(int milliseconds) { s_delayMs = milliseconds; }
    // Opening the file fails as on a share whose server does not answer, with that error number; 0 ends it.
    void refuse(const QString &file, int error)
    {
        const std::lock_guard guard(s_lock);
        s_refused[file] = error;
    }
    bool countsFolderFlushes() const { return s_openFolder != nullptr; }
    int flushes(const QString &file) const { return countOf(s_flushes, file); }
    // The flushes of the file's folder, which the engine makes with the first flush of a file it created.
    int folderFlushes(const QString &file) const { return countOf(s_folderFlushes, file); }
    int misdirected() const { return s_misdirected; }

private:
    using OpenFolder = int (*)(const char *, int *);

    static int countOf(const std::map<QString, int> &counts, const QString &file)
    {
        const std::lock_guard guard(s_lock);
        const auto found = counts.find(file);
        return found == counts.end() ? 0 : found->second;
    }
    static void checkHanded(sqlite3_vfs *vfs)
    {
        if (vfs != &s_vfs)
            ++s_misdirected;
    }

    static int open(sqlite3_vfs *vfs, const char *name, sqlite3_file *file, int flags, int *openedFlags)
    {
        checkHanded(vfs);
        t_refusedWith = 0;
        const QString path = QString::fromUtf8(name ? name : "");
        {
            const std::lock_guard guard(s_lock);
            const auto refused = s_refused.find(path);
            if (refused != s_refused.end() && refused->second != 0) {
                t_refusedWith = refused->second;
                file->pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
        }
        const int rc = s_below->xOpen(s_below, name, file, flags, openedFlags);
        if (rc != SQLITE_OK || !file->pMethods)
            return rc;
        // The engine's methods differ by kind of file (the data file locks, its log does not): each its copy.
        const std::lock_guard guard(s_lock);
        for (WatchedMethods &methods : s_methods) {
            if (!methods.engine) {
                methods.engine = file->pMethods;
                methods.watched = *file->pMethods;
                methods.watched.xSync = sync;
                methods.watched.xClose = close;
            }
            if (methods.engine == file->pMethods) {
                file->pMethods = &methods.watched;
                break;
            }
        }
        s_names[file] = path;
        return rc;
    }
    static const sqlite3_io_methods *engineMethods(const sqlite3_file *file)
    {
        for (const WatchedMethods &methods : s_methods) {
            if (&methods.watched == file->pMethods)
                return methods.engine;
        }
        return nullptr;
    }
    static int sync(sqlite3_file *file, int flags)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(s_delayMs.load()));
        const sqlite3_io_methods *engine = nullptr;
        {
            const std::lock_guard guard(s_lock);
            engine = engineMethods(file);
            ++s_flushes[s_names[file]];
        }
        return engine->xSync(file, flags);
    }
    static int close(sqlite3_file *file)
    {
        const sqlite3_io_methods *engine = nullptr;
        {
            const std::lock_guard guard(s_lock);
            engine = engineMethods(file);
            s_names.erase(file);
        }
        return engine->xClose(file);
    }
    static int openFolder(const char *fileInIt, int *descriptor)
    {
        {
            const std::lock_guard guard(s_lock);
            ++s_folderFlushes[QString::fromUtf8(fileInIt)];
        }
        return s_openFolder(fileInIt, descriptor);
    }
    static int access(sqlite3_vfs *vfs, const char *name, int flags, int *result)
    {
        checkHanded(vfs);
        return s_below->xAccess(s_below, name, flags, result);
    }
    static int fullPathname(sqlite3_vfs *vfs, const char *name, int size, char *result)
    {
        checkHanded(vfs);
        return s_below->xFullPathname(s_below, name, size, result);
    }
    static int lastError(sqlite3_vfs *vfs, int size, char *message)
    {
        checkHanded(vfs);
        return t_refusedWith != 0 ? t_refusedWith : s_below->xGetLastError(s_below, size, message);
    }

    // Static, as the engine's callbacks reach it, and kept: a write-back that ends after the test still finds it.
    static inline sqlite3_vfs s_vfs{};
    static inline sqlite3_vfs *s_below = nullptr;
    static inline OpenFolder s_openFolder = nullptr;
    static inline std::atomic<int> s_delayMs{0};
    static inline std::atomic<int> s_misdirected{0};
    static inline std::mutex s_lock;
    static inline WatchedMethods s_methods[4];
    static inline std::map<const sqlite3_file *, QString> s_names;
    static inline std::map<QString, int> s_flushes;
    static inline std::map<QString, int> s_folderFlushes;
    static inline std::map<QString, int> s_refused;
    static inline thread_local int t_refusedWith = 0;
};

// What keeps a write-back from being done.
enum class Obstacle {
    NotADatabase,
    AnotherKey,
    RenamedAway,
    ReadOnlyLog,
    ReadOnlyLogIndex,
    Held,
    FullDisk,
    OutOfReach
};

// The file straight through SQLCipher, as another connection (the window's) reads it.
sqlite3 *openRaw(const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_key(db, "secret", 6);
    sqlite3_exec(db, "PRAGMA cipher_page_size = 4096", nullptr, nullptr, nullptr);
    return db;
}

// Reads every row of the table; the number of rows, -1 on a failure.
int readAll(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
        return -1;
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(statement);
    return rows;
}

// Two application objects one after the other, the second where the first was, as a program that makes a
// new one does: each has its commits written back. 0 when both did, or the round that did not.
int applicationsInTurn(int argc, char **argv, const QString &folder)
{
    alignas(QCoreApplication) static unsigned char place[sizeof(QCoreApplication)];
    for (int round = 1; round <= 2; ++round) {
        auto *application = new (place) QCoreApplication(argc, argv);
        bool written = false;
        {
            const QString file = folder + QStringLiteral("/round-%1.mdb").arg(round);
            const auto db = Database::create(file, QStringLiteral("secret"));
            db->executeScript(QStringLiteral("CREATE TABLE Turn (x)"));
            db->checkpoint();
            db->execute(QStringLiteral("INSERT INTO Turn VALUES (1)"));
            written = QTest::qWaitFor(
                [&] { return countInCopyOf(file, QStringLiteral("SELECT count(*) FROM Turn")) == 1; }, 30000);
        }
        application->~QCoreApplication();
        if (!written)
            return round;
    }
    return 0;
}

} // namespace

class DatabaseTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    pl::DatabasePtr freshDatabase(const QString &name)
    {
        auto db = Database::create(path(name), QStringLiteral("secret"));
        db->executeScript(
            QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, title TEXT COLLATE NOCASE, Cost REAL);"
                           "INSERT INTO Book VALUES (1, 'Alpha', 12.5);"
                           "INSERT INTO Book VALUES (2, 'beta', NULL);"
                           "INSERT INTO Book VALUES (3, NULL, 3);"));
        return db;
    }

private slots:
    // A failed statement is logged in its category with its codes and text; the bound values stay out.
    void failuresAreLoggedWithCodeAndStatement_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::newRow("prepare") << "SELECT * FROM Nowhere WHERE title = ?"
                                 << "pagelark.data: error 1 (extended 1): no such table: Nowhere | SQL: SELECT * FROM "
                                    "Nowhere WHERE title = ?";
        QTest::newRow("step") << "INSERT INTO Book (BookID, title) VALUES (1, ?)"
                              << "pagelark.data: error 19 (extended 1555): UNIQUE constraint failed: Book.BookID | "
                                 "SQL: INSERT INTO Book (BookID, title) VALUES (1, ?)";
    }
    void failuresAreLoggedWithCodeAndStatement()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFile::remove(path(QStringLiteral("logged.db")));
        auto db = freshDatabase(QStringLiteral("logged.db"));
        {
            const KeptMessages kept;
            QVERIFY_THROWS_EXCEPTION(DbError, db->execute(sql, {QStringLiteral("secret value")}));
        }
        QCOMPARE(loggedSoFar(), QStringList{expected});
        QVERIFY(!loggedSoFar().join(u' ').contains(QStringLiteral("secret value")));
    }

    void valOfNullStaysNull()
    {
        auto db = Database::create(path(QStringLiteral("valnull.db")), QStringLiteral("k"));
        QVERIFY(db->scalar(QStringLiteral("SELECT val(NULL)")).isNull());
        QCOMPARE(db->scalar(QStringLiteral("SELECT val(42)")).toLongLong(), 42LL);
    }

    void likeMatchesStarsQuestionMarksDigitsAndLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("prefix star") << "Physics Part I"
                                     << "phy*" << true;
        QTest::newRow("case-insensitive") << "ALGEBRA"
                                          << "al*" << true;
        QTest::newRow("star in middle") << "Modern Physics"
                                        << "*phy*" << true;
        QTest::newRow("no match") << "Chemistry"
                                  << "phy*" << false;
        QTest::newRow("question mark") << "cat"
                                       << "c?t" << true;
        QTest::newRow("question needs a char") << "ct"
                                               << "c?t" << false;
        QTest::newRow("digit") << "A7"
                               << "A#" << true;
        QTest::newRow("digit refuses letter") << "AB"
                                              << "A#" << false;
        QTest::newRow("list") << "b"
                              << "[abc]" << true;
        QTest::newRow("negated list") << "b"
                                      << "[!abc]" << false;
        QTest::newRow("range") << "M"
                               << "[a-z]" << true;
        QTest::newRow("bracket escapes star") << "5*"
                                              << "5[*]" << true;
        QTest::newRow("percent is literal") << "50%"
                                            << "50%" << true;
        QTest::newRow("percent is not a wildcard") << "500"
                                                   << "5%" << false;
        QTest::newRow("underscore is literal") << "a_b"
                                               << "a_b" << true;
        QTest::newRow("underscore is not a wildcard") << "axb"
                                                      << "a_b" << false;
        QTest::newRow("quote is plain text") << "O'Brien"
                                             << "o'b*" << true;
        QTest::newRow("empty pattern") << ""
                                       << "" << true;
        QTest::newRow("star matches empty") << ""
                                            << "*" << true;
    }
    void likeMatchesStarsQuestionMarksDigitsAndLists()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(pl::LikePattern(pattern).matches(text), matches);
    }

    void jetLikeInSqlBindsThePatternAndNullNeverMatches()
    {
        auto db = freshDatabase(QStringLiteral("like.db"));
        auto titles = [&](const QString &pattern) {
            QStringList found;
            pl::Recordset rs = db->query(
                QStringLiteral("SELECT title FROM Book WHERE jetlike(title, ?) ORDER BY BookID"), {pattern});
            while (rs.next())
                found << rs.text(QStringLiteral("title"));
            return found;
        };
        QCOMPARE(titles(QStringLiteral("*")), QStringList({"Alpha", "beta"}));
        QCOMPARE(titles(QStringLiteral("B*")), QStringList({"beta"}));
        QCOMPARE(titles(QStringLiteral("ALP*")), QStringList({"Alpha"}));
        QCOMPARE(titles(QStringLiteral("Alphabet*")), QStringList());
        // Letters outside ASCII fold their case too.
        db->execute(QStringLiteral("INSERT INTO Book (BookID, title) VALUES (4, 'Éclairs')"));
        QCOMPARE(titles(QStringLiteral("éc*")), QStringList({"Éclairs"}));
        // A quote in the typed text is just a character.
        QCOMPARE(titles(QStringLiteral("x' OR '1'='1")), QStringList());
        QCOMPARE(db->scalar(QStringLiteral("SELECT jetlike(NULL, '*')")).isNull(), true);
        QVERIFY_THROWS_EXCEPTION(DbError, titles(QStringLiteral("[")));
    }

    // SQL's own LIKE stays the engine's, so a NOCASE index serves it.
    void sqlLikeIsTheEngines()
    {
        auto db = freshDatabase(QStringLiteral("sqllike.db"));
        db->execute(QStringLiteral("CREATE INDEX Book_title ON Book (title)"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Book WHERE title LIKE 'B*'")).toInt(), 0);
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Book WHERE title LIKE 'B%'")).toInt(), 1);
        QCOMPARE(db->queryPlan({QStringLiteral("SELECT BookID FROM Book WHERE title LIKE 'al%'"), {}}),
                 QStringList{"SEARCH TABLE Book USING COVERING INDEX Book_title (title>? AND title<?)"});
    }

    void prefixRangesMatchTheTypedTextAsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a prefix, any case") << "AL" << QStringList{"Alpha", "alpine"};
        QTest::newRow("the whole text") << "alpha" << QStringList{"Alpha"};
        QTest::newRow("star") << "*" << QStringList{"*star"};
        QTest::newRow("question mark") << "?" << QStringList{"?what"};
        QTest::newRow("hash") << "#1" << QStringList{"#1 hit"};
        QTest::newRow("open bracket") << "[a" << QStringList{"[a] list"};
        QTest::newRow("percent") << "50%" << QStringList{"50% off"};
        QTest::newRow("underscore") << "a_" << QStringList{"a_b"};
        QTest::newRow("nothing starts so") << "alphabet" << QStringList{};
        QTest::newRow("beyond the letters") << "~" << QStringList{"~tilde"};
        QTest::newRow("outside ASCII") << "é" << QStringList{"éclair"};
    }
    void prefixRangesMatchTheTypedTextAsText()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        auto db = freshDatabase(QStringLiteral("prefix-%1.db").arg(QString::fromUtf8(QTest::currentDataTag())));
        db->execute(QStringLiteral("CREATE INDEX Book_title ON Book (title)"));
        int key = 10;
        for (const char *title :
             {"alpine", "*star", "?what", "#1 hit", "[a] list", "50% off", "a_b", "axb", "~tilde", "éclair"})
            db->execute(QStringLiteral("INSERT INTO Book (BookID, title) VALUES (?, ?)"),
                        {++key, QString::fromUtf8(title)});
        const pl::PrefixRange range = pl::prefixRange(typed);
        const pl::BoundSql statement{QStringLiteral("SELECT title FROM Book WHERE %1 ORDER BY title, BookID")
                                         .arg(pl::prefixCondition(QStringLiteral("title"))),
                                     {range.lower, range.upper}};
        QStringList titles;
        pl::Recordset rs = db->query(statement.sql, statement.params);
        while (rs.next())
            titles << rs.text(QStringLiteral("title"));
        QCOMPARE(titles, found);
        QCOMPARE(db->queryPlan(statement).value(0),
                 QStringLiteral("SEARCH TABLE Book USING COVERING INDEX Book_title (title>? AND title<?)"));
    }

    void textComparesWithoutCase()
    {
        auto db = freshDatabase(QStringLiteral("nocase.db"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT UCase(?)"), {QStringLiteral("ärzte o'neil")}).toString(),
                 QStringLiteral("ÄRZTE O'NEIL"));
        QVERIFY(db->scalar(QStringLiteral("SELECT UCase(NULL)")).isNull());
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT BookID FROM Book WHERE title = ?"), {QStringLiteral("ALPHA")}).toInt(),
            1);
    }

    void fieldsAreFoundByNameWithoutCaseAndNullsAreKept()
    {
        auto db = freshDatabase(QStringLiteral("fields.db"));
        pl::Recordset rs = db->query(QStringLiteral("SELECT * FROM Book WHERE BookID = ?"), {2});
        QVERIFY(rs.next());
        QCOMPARE(rs.text(QStringLiteral("TITLE")), QStringLiteral("beta"));
        QVERIFY(rs.isNull(QStringLiteral("cost")));
        QCOMPARE(rs.text(QStringLiteral("Cost")), QString());
        QCOMPARE(rs.number(QStringLiteral("bookid")), 2.0);
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(QStringLiteral("NoSuchField")));
        QVERIFY(!rs.next());
        // Past the last row there is no current record.
        QVERIFY_THROWS_EXCEPTION(DbError, rs.value(QStringLiteral("title")));
    }

    // Packed values give back each field as the recordset does: every type, empty and non-ASCII text, a text
    // with a zero byte, nothing past the end.
    void packedValuesKeepWhatWasRead()
    {
        auto db = freshDatabase(QStringLiteral("packed.db"));
        const QString text = QStringLiteral("Gītāñjali \u0995\u09AC\u09BF");
        pl::Recordset rs = db->query(
            QStringLiteral("SELECT 1, NULL, -9007199254740993, 27.5, 0.0, '', ?, x'00ff41', CAST(x'610062' AS TEXT)"),
            {text});
        QVERIFY(rs.next());
        const pl::PackedValues packed = pl::PackedValues::read(rs, 1, 8);
        QCOMPARE(packed.size(), 8);
        for (int i = 0; i < 8; ++i) {
            const QVariant expected = rs.value(i + 1);
            QCOMPARE(packed.value(i).typeId(), expected.typeId());
            QCOMPARE(packed.value(i), expected);
        }
        QCOMPARE(packed.value(1), QVariant(qlonglong(-9007199254740993)));
        QCOMPARE(packed.value(5).toString(), text);
        QCOMPARE(packed.value(6).toByteArray(), QByteArray::fromHex("00ff41"));
        QCOMPARE(packed.value(7).toString(), QStringView(u"a\0b", 3).toString());
        QVERIFY(packed.value(0).isNull());
        QVERIFY(!packed.value(8).isValid());
        QVERIFY(!packed.value(-1).isValid());
        QCOMPARE(pl::PackedValues().size(), 0);
        QVERIFY(!pl::PackedValues().value(0).isValid());
    }

    // Rows packed one after the other share blocks; each keeps its own values when later rows fill the block
    // and start new ones (a row larger than a block gets one of its size), and after the packer and the other
    // rows are gone.
    void packedRowsShareBlocksAndOutliveThem()
    {
        auto db = freshDatabase(QStringLiteral("packedrows.db"));
        db->execute(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, n INTEGER, t TEXT)"));
        const auto textOf = [](int id) { return QString(id % 7 == 0 ? 300 : id % 5 + 1, QChar(u'a' + id % 26)); };
        for (int id = 1; id <= 60; ++id)
            db->execute(QStringLiteral("INSERT INTO T VALUES (?, ?, ?)"), {id, id * 1000, textOf(id)});
        pl::PackedValues kept;
        {
            std::vector<pl::PackedValues> rows;
            pl::PackedBlock block(64);
            pl::Recordset rs = db->query(QStringLiteral("SELECT id, n, t FROM T ORDER BY id"));
            while (rs.next())
                rows.push_back(block.read(rs, 0, 3));
            QCOMPARE(int(rows.size()), 60);
            for (int id = 1; id <= 60; ++id) {
                const pl::PackedValues &row = rows[std::size_t(id - 1)];
                QCOMPARE(row.size(), 3);
                QCOMPARE(row.value(0), QVariant(qlonglong(id)));
                QCOMPARE(row.value(1), QVariant(qlonglong(id * 1000)));
                QCOMPARE(row.value(2).toString(), textOf(id));
            }
            kept = rows[34];
        }
        QCOMPARE(kept.value(0), QVariant(qlonglong(35)));
        QCOMPARE(kept.value(2).toString(), textOf(35));
    }

    void insertByNamedColumnsKeepsTextAsGiven()
    {
        auto db = freshDatabase(QStringLiteral("insert.db"));
        db->insert(QStringLiteral("Book"),
                   {{QStringLiteral("BookID"), 9}, {QStringLiteral("title"), QStringLiteral("It's [new]*")}});
        QCOMPARE(db->scalar(QStringLiteral("SELECT title FROM Book WHERE BookID = 9")).toString(),
                 QStringLiteral("It's [new]*"));
    }

    void aTransactionLeftWithoutCommitChangesNothing()
    {
        auto db = freshDatabase(QStringLiteral("tx.db"));
        try {
            pl::Transaction tx(*db);
            db->execute(QStringLiteral("DELETE FROM Book WHERE BookID = 1"));
            db->execute(QStringLiteral("INSERT INTO Book (BookID) VALUES (2)")); // duplicate key fails
            tx.commit();
            QFAIL("the duplicate key should have failed");
        } catch (const DbError &error) {
            QCOMPARE(error.number() & 0xFF, 19L); // constraint
        }
        QVERIFY(!db->inTransaction());
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 3);

        {
            pl::Transaction tx(*db);
            db->execute(QStringLiteral("DELETE FROM Book WHERE BookID = 1"));
            tx.commit();
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 2);
    }

    void nestedTransactionsJoinTheOuterOne()
    {
        auto db = freshDatabase(QStringLiteral("nested.db"));
        const QString count = QStringLiteral("SELECT count(*) FROM Book");
        // An inner commit keeps its rows only as long as the outer transaction does.
        {
            pl::Transaction outer(*db);
            db->execute(QStringLiteral("INSERT INTO Book (BookID) VALUES (10)"));
            {
                pl::Transaction inner(*db);
                db->execute(QStringLiteral("INSERT INTO Book (BookID) VALUES (11)"));
                inner.commit();
            }
            QVERIFY(db->inTransaction());
            QCOMPARE(db->scalar(count).toInt(), 5);
        }
        QVERIFY(!db->inTransaction());
        QCOMPARE(db->scalar(count).toInt(), 3);

        // An inner rollback undoes only its own rows; the outer commit keeps the rest.
        {
            pl::Transaction outer(*db);
            db->execute(QStringLiteral("INSERT INTO Book (BookID) VALUES (10)"));
            try {
                pl::Transaction inner(*db);
                db->execute(QStringLiteral("INSERT INTO Book (BookID) VALUES (11)"));
                db->execute(QStringLiteral("INSERT INTO Book (BookID) VALUES (1)")); // duplicate key
                inner.commit();
                QFAIL("the duplicate key should have failed");
            } catch (const DbError &) {
            }
            outer.commit();
        }
        QCOMPARE(db->scalar(QStringLiteral("SELECT group_concat(BookID) FROM (SELECT BookID FROM Book ORDER BY 1)"))
                     .toString(),
                 QStringLiteral("1,2,3,10"));
    }

    void preparedStatementsRunManyTimes()
    {
        auto db = freshDatabase(QStringLiteral("prepared.db"));
        {
            pl::Transaction tx(*db);
            pl::Statement insert = db->prepare(QStringLiteral("INSERT INTO Book (BookID, title) VALUES (?, ?)"));
            for (int id = 100; id < 110; ++id)
                QCOMPARE(insert.execute({id, QStringLiteral("Book %1").arg(id)}), 1);
            tx.commit();
        }
        pl::Statement titleOf = db->prepare(QStringLiteral("SELECT title FROM Book WHERE BookID = ?"));
        QCOMPARE(titleOf.scalar({105}).toString(), QStringLiteral("Book 105"));
        QCOMPARE(titleOf.scalar({1}).toString(), QStringLiteral("Alpha"));
        QVERIFY(!titleOf.scalar({999}).isValid());
        QVERIFY_THROWS_EXCEPTION(DbError, titleOf.scalar({}));
    }

    void theSameQueryCanBeReadInsideItself()
    {
        // A cached statement still being read is not handed out again.
        auto db = freshDatabase(QStringLiteral("reentrant.db"));
        const QString sql = QStringLiteral("SELECT BookID FROM Book WHERE BookID >= ? ORDER BY BookID");
        QStringList pairs;
        pl::Recordset outer = db->query(sql, {1});
        while (outer.next()) {
            pl::Recordset inner = db->query(sql, {outer.key(QStringLiteral("BookID"))});
            while (inner.next())
                pairs << QStringLiteral("%1-%2")
                             .arg(outer.key(QStringLiteral("BookID")))
                             .arg(inner.key(QStringLiteral("BookID")));
        }
        QCOMPARE(pairs.join(u' '), QStringLiteral("1-1 1-2 1-3 2-2 2-3 3-3"));
        // A finished recordset stays finished instead of starting over.
        QVERIFY(!outer.next());
    }

    void keysReadAsWholeNumbers()
    {
        auto db = freshDatabase(QStringLiteral("keys.db"));
        pl::Recordset rs = db->query(
            QStringLiteral("SELECT 9007199254740993 AS big, '42' AS text, NULL AS none, 2.5 AS half"));
        QVERIFY(rs.next());
        QCOMPARE(rs.key(QStringLiteral("big")), Q_INT64_C(9007199254740993));
        QCOMPARE(rs.key(QStringLiteral("text")), Q_INT64_C(42));
        QCOMPARE(rs.key(QStringLiteral("none")), Q_INT64_C(0));
        QCOMPARE(rs.key(QStringLiteral("half")), Q_INT64_C(2));
    }

    void openingFailsClearly()
    {
        freshDatabase(QStringLiteral("locked.db"));
        try {
            Database::open(path(QStringLiteral("locked.db")), QStringLiteral("wrong"));
            QFAIL("a wrong password must not open the file");
        } catch (const DbError &error) {
            QCOMPARE(error.number(), 26L);
            QVERIFY(error.description().contains(QLatin1String("not a database")));
        }

        QFile text(path(QStringLiteral("notes.txt")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write(QByteArray(4096, 'x'));
        text.close();
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(text.fileName(), QStringLiteral("secret")));

        try {
            Database::open(path(QStringLiteral("missing.mdb")), QStringLiteral("secret"));
            QFAIL("a missing file must not be created");
        } catch (const DbError &error) {
            QVERIFY(error.description().contains(QLatin1String("missing.mdb")));
        }
        QVERIFY(!QFile::exists(path(QStringLiteral("missing.mdb"))));
        QVERIFY(Database::open(path(QStringLiteral("locked.db")), QStringLiteral("secret")));
    }

    void wrongParameterCountIsAnError()
    {
        auto db = freshDatabase(QStringLiteral("params.db"));
        QVERIFY_THROWS_EXCEPTION(DbError, db->query(QStringLiteral("SELECT * FROM Book WHERE BookID = ?")));
    }

    void schemaQuestions()
    {
        auto db = freshDatabase(QStringLiteral("schema.db"));
        QVERIFY(db->tableExists(QStringLiteral("book")));
        QVERIFY(!db->tableExists(QStringLiteral("Card")));
        QVERIFY(db->columnExists(QStringLiteral("Book"), QStringLiteral("COST")));
        QVERIFY(!db->columnExists(QStringLiteral("Book"), QStringLiteral("Author")));
    }

    void newFilesArePrivateAndEmptyOnesAreRefused()
    {
        freshDatabase(QStringLiteral("private.db"));
        QCOMPARE(QFileInfo(path(QStringLiteral("private.db"))).permissions() & 0x7077,
                 QFile::ReadOwner | QFile::WriteOwner);
        // An empty file would otherwise open as a new, empty database.
        QFile empty(path(QStringLiteral("empty.mdb")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        try {
            Database::open(empty.fileName(), QStringLiteral("secret"));
            QFAIL("an empty data file opened");
        } catch (const DbError &error) {
            QVERIFY2(error.description().contains(QLatin1String("is empty")), qPrintable(error.description()));
        }
    }

    void filesKeepAWriteAheadLogFlushedAtEachCommit()
    {
        freshDatabase(QStringLiteral("journal.db"));
        // Every connection, not only the one that made the file.
        auto db = Database::open(path(QStringLiteral("journal.db")), QStringLiteral("secret"));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA synchronous")).toInt(), 2); // FULL
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA page_size")).toInt(), 4096);
    }

    void keyDerivationGivesTheStandardKeys_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("rounds");
        QTest::addColumn<QByteArray>("expected");
        // RFC 6070's vectors: one round, several, a key longer than a digest, NULs inside.
        QTest::newRow("one round") << QByteArray("password") << QByteArray("salt") << 1
                                   << QByteArray::fromHex("0c60c80f961f0e71f3a9b524af6012062fe037a6");
        QTest::newRow("4096 rounds") << QByteArray("password") << QByteArray("salt") << 4096
                                     << QByteArray::fromHex("4b007901b765489abead49d926f721d065a429c1");
        QTest::newRow("two blocks") << QByteArray("passwordPASSWORDpassword")
                                    << QByteArray("saltSALTsaltSALTsaltSALTsaltSALTsalt") << 4096
                                    << QByteArray::fromHex("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
        QTest::newRow("NULs") << QByteArray("pass\0word", 9) << QByteArray("sa\0lt", 5) << 4096
                              << QByteArray::fromHex("56fa6aa75548099dcc37d7f03425e0c3");
        // A password longer than a digest block is hashed first; OpenSSL's own derivation is the reference.
        const QByteArray longPassword = QString(QStringLiteral("pässwörd-")).repeated(12).toUtf8();
        const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
        QByteArray reference(32, '\0');
        QVERIFY(PKCS5_PBKDF2_HMAC_SHA1(longPassword.constData(), int(longPassword.size()),
                                       reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                                       1000, int(reference.size()),
                                       reinterpret_cast<unsigned char *>(reference.data())));
        QTest::newRow("long password") << longPassword << salt << 1000 << reference;
    }

    void keyDerivationGivesTheStandardKeys()
    {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, rounds);
        QFETCH(QByteArray, expected);
        QCOMPARE(pl::pbkdf2HmacSha1(password, salt, rounds, int(expected.size())).toHex(), expected.toHex());
    }

    // The program works out the file's key itself: a file the engine keyed from the password opens with it.
    void filesKeyedByTheEngineOpenWithTheirPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("short") << QStringLiteral("secret");
        QTest::newRow("non-ASCII, longer than a block") << QStringLiteral("Ünïcödé-κλειδί-").repeated(6);
    }

    void filesKeyedByTheEngineOpenWithTheirPassword()
    {
        QFETCH(QString, password);
        const QByteArray file = QFile::encodeName(path(QStringLiteral("engine-%1.mdb").arg(password.size())));
        const QByteArray key = password.toUtf8();
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                 SQLITE_OK);
        sqlite3_key(raw, key.constData(), int(key.size()));
        QCOMPARE(sqlite3_exec(raw, "CREATE TABLE Book (title TEXT); INSERT INTO Book VALUES ('Gitanjali');", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close_v2(raw);
        auto db = Database::open(QString::fromUtf8(file), password);
        QCOMPARE(db->scalar(QStringLiteral("SELECT title FROM Book")).toString(), QStringLiteral("Gitanjali"));
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(QString::fromUtf8(file), password.chopped(1)));
    }

    // A library opened at its first use: a missing one, or a missing function, is a run-time error naming it.
    void librariesOpenedAtFirstUseNameWhatIsMissing()
    {
        try {
            pl::LoadedLibrary("libpagelark-absent.so.7");
            QFAIL("a missing library opened");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.number(), pl::ErrorNumber::FileNotFound);
            QVERIFY2(error.description().contains(QLatin1String("libpagelark-absent.so.7")),
                     qPrintable(error.description()));
        }
        const pl::LoadedLibrary engine("libsqlcipher.so.0");
        QCOMPARE(QByteArray(engine.function<decltype(&sqlite3_libversion)>("sqlite3_libversion")()),
                 QByteArray(sqlite3_libversion()));
        try {
            engine.function<void (*)()>("sqlite3_absent_function");
            QFAIL("a missing function was found");
        } catch (const pl::RuntimeError &error) {
            QVERIFY2(error.description().contains(QLatin1String("sqlite3_absent_function")),
                     qPrintable(error.description()));
        }
    }

    void filesOfTheOlderPageSizeStillOpen()
    {
        const QByteArray file = QFile::encodeName(path(QStringLiteral("older.mdb")));
        sqlite3 *raw = nullptr;
        QCOMPARE(sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                 SQLITE_OK);
        sqlite3_key(raw, "secret", 6);
        QCOMPARE(sqlite3_exec(raw,
                              "PRAGMA cipher_page_size = 1024; CREATE TABLE Book (title TEXT);"
                              "INSERT INTO Book VALUES ('Gitanjali');",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close_v2(raw);
        auto db = Database::open(QString::fromUtf8(file), QStringLiteral("secret"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT title FROM Book")).toString(), QStringLiteral("Gitanjali"));
        QCOMPARE(db->scalar(QStringLiteral("PRAGMA page_size")).toInt(), 1024);
        db->execute(QStringLiteral("INSERT INTO Book VALUES ('Gora')"));
        QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 2);
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(QString::fromUtf8(file), QStringLiteral("wrong")));
    }

    void aCheckpointPutsCommittedRowsIntoTheFileItself()
    {
        auto db = freshDatabase(QStringLiteral("live.mdb"));
        db->checkpoint();
        const HeldWriteBack held;
        db->execute(QStringLiteral("INSERT INTO Book VALUES (4, 'Gora', 1)"));
        const auto countInCopy = [this](const QString &name) {
            QFile::remove(path(name));
            if (!QFile::copy(path(QStringLiteral("live.mdb")), path(name)))
                return -1;
            return Database::open(path(name), QStringLiteral("secret"))
                ->scalar(QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 4"))
                .toInt();
        };
        // While the connection is open the row is only in the log: a bare copy of the file lacks it.
        QCOMPARE(countInCopy(QStringLiteral("before.mdb")), 0);
        db->checkpoint();
        QCOMPARE(countInCopy(QStringLiteral("after.mdb")), 1);
        QCOMPARE(QFileInfo(path(QStringLiteral("live.mdb-wal"))).size(), 0);
    }

    // Another program decides from the lock table whether it is the last one on a file (and then writes the
    // log back and deletes it): a second connection of ours, and a second opening after it, keep our lock.
    void theLockOnAnOpenFileIsHeldThroughOtherOpenings()
    {
        const qint64 self = QCoreApplication::applicationPid();
        auto first = freshDatabase(QStringLiteral("held.mdb"));
        const QString file = path(QStringLiteral("held.mdb"));
        QVERIFY(pltest::holdsFileLock(self, file));
        for (int round = 0; round < 2; ++round) {
            auto second = Database::open(file, QStringLiteral("secret"));
            QCOMPARE(second->scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 3);
            second.reset();
            QVERIFY2(pltest::holdsFileLock(self, file), qPrintable(QStringLiteral("round %1").arg(round)));
        }
        // So a peer that reads and closes the file leaves our log alone, and our commit stays ours.
        first->execute(QStringLiteral("INSERT INTO Book VALUES (4, 'Gora', 1)"));
        QProcess peer;
        peer.start(QStringLiteral("sqlcipher"), {file});
        QVERIFY(peer.waitForStarted());
        peer.write("PRAGMA key = 'secret';\nPRAGMA cipher_page_size = 4096;\nSELECT count(*) FROM Book;\n.quit\n");
        peer.closeWriteChannel();
        QVERIFY(peer.waitForFinished());
        QCOMPARE(peer.readAllStandardOutput().trimmed(), QByteArray("4"));
        QVERIFY(QFileInfo::exists(file + QStringLiteral("-wal")));
        QVERIFY(pltest::holdsFileLock(self, file));
        first->execute(QStringLiteral("INSERT INTO Book VALUES (5, 'Godan', 2)"));
        QCOMPARE(Database::open(file, QStringLiteral("secret"))->scalar(QStringLiteral("SELECT count(*) FROM Book")),
                 QVariant(5LL));
    }

    // A file replaced while none of our connections has it (a restored copy) is keyed afresh.
    void aReplacedFileIsOpenedAfresh()
    {
        const QString file = path(QStringLiteral("replaced.mdb"));
        freshDatabase(QStringLiteral("replaced.mdb")).reset();
        QVERIFY(Database::open(file, QStringLiteral("secret")));
        QVERIFY(QFile::remove(file));
        auto other = Database::create(file, QStringLiteral("secret"));
        other->executeScript(QStringLiteral("CREATE TABLE Other (x); INSERT INTO Other VALUES (7);"));
        other.reset();
        QCOMPARE(Database::open(file, QStringLiteral("secret"))->scalar(QStringLiteral("SELECT x FROM Other")),
                 QVariant(7LL));
    }

    int countInCopy(const QString &name, const QString &sql) { return countInCopyOf(path(name), sql); }

    // A save stays in the log until the program has been idle a moment; then the file alone holds it, so a
    // copy of that one file taken by hand has it.
    void theLogIsWrittenBackOnceIdle()
    {
        const QString name = QStringLiteral("idle.mdb");
        const QString saved = QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 4");
        auto db = freshDatabase(name);
        db->checkpoint();
        {
            const HeldWriteBack held;
            db->execute(QStringLiteral("INSERT INTO Book VALUES (4, 'Gora', 1)"));
            // The save itself wrote only its log.
            QCOMPARE(countInCopy(name, saved), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(countInCopy(name, saved), 1, 10000);
        QVERIFY(QFileInfo::exists(path(name + QStringLiteral("-wal"))));
    }

    // A commit is written back by its file: a connection closed right after its commit (an import's) has its
    // rows in the file alone all the same, while another connection keeps the file open.
    void aCommitReachesTheFileAfterItsConnectionCloses()
    {
        const QString name = QStringLiteral("closed.mdb");
        const QString saved = QStringLiteral("SELECT count(*) FROM Book WHERE BookID >= 10");
        freshDatabase(name).reset();
        // Open, with no commit of its own to write back.
        const auto window = Database::open(path(name), QStringLiteral("secret"));
        {
            const HeldWriteBack held;
            {
                auto import = Database::open(path(name), QStringLiteral("secret"));
                pl::Transaction rows(*import);
                for (int id = 10; id < 13; ++id)
                    import->execute(QStringLiteral("INSERT INTO Book VALUES (?, 'Imported', 1)"), {id});
                rows.commit();
            }
            QCOMPARE(countInCopy(name, saved), 0);
        }
        QTRY_COMPARE_WITH_TIMEOUT(countInCopy(name, saved), 3, 10000);
        QCOMPARE(window->scalar(saved).toInt(), 3);
    }

    // The write-back changes nothing that another connection sees: the window's connection keeps the pages it
    // read, so the list it reads next comes from memory, not from the disk again.
    void theWriteBackLeavesOtherConnectionsTheirPages()
    {
        const QString name = QStringLiteral("cached.mdb");
        freshDatabase(name).reset();
        sqlite3 *window = openRaw(path(name));
        QCOMPARE(sqlite3_exec(window, "INSERT INTO Book VALUES (4, 'Gora', 1)", nullptr, nullptr, nullptr), SQLITE_OK);
        // What a commit of ours asks for.
        pl::idleWriteBack::writeBackWhenIdle(openFileAt(path(name)), QStringLiteral("secret"));
        QCOMPARE(readAll(window, "SELECT * FROM Book"), 4);
        int misses = 0;
        int highest = 0;
        sqlite3_db_status(window, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 1);
        QTRY_COMPARE_WITH_TIMEOUT(countInCopy(name, QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 4")), 1,
                                  10000);
        QCOMPARE(readAll(window, "SELECT * FROM Book"), 4);
        sqlite3_db_status(window, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highest, 0);
        QCOMPARE(misses, 0);
        // And the next save goes on as usual.
        QCOMPARE(sqlite3_exec(window, "INSERT INTO Book VALUES (5, 'Godan', 2)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(window);
        QCOMPARE(Database::open(path(name), QStringLiteral("secret"))
                     ->scalar(QStringLiteral("SELECT count(*) FROM Book"))
                     .toInt(),
                 5);
    }

    // A run killed before its write-back leaves its commits in the log: the next run writes them back once the
    // file has been idle a moment after opening it, without waiting for a commit of its own.
    void aLogLeftByAKilledRunIsWrittenBackAfterOpening()
    {
        const QString name = QStringLiteral("killed.mdb");
        const QString saved = QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 4");
        // A copy: the file as made here would be written back a moment after its making.
        freshDatabase(QStringLiteral("killed-made.mdb")).reset();
        QVERIFY(QFile::copy(path(QStringLiteral("killed-made.mdb")), path(name)));
        const QByteArray failed = pltest::commitAndKill(path(name), "secret",
                                                        "INSERT INTO Book VALUES (4, 'Gora', 1);");
        QVERIFY2(failed.isEmpty(), failed.constData());
        QVERIFY(QFileInfo(path(name + QStringLiteral("-wal"))).size() > 32);
        QCOMPARE(countInCopy(name, saved), 0);

        const auto db = Database::open(path(name), QStringLiteral("secret"));
        QCOMPARE(db->scalar(saved).toInt(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(countInCopy(name, saved), 1, 10000);
    }

    // A commit that takes longer than the idle wait (a slow disk, a share) is written back once it has ended,
    // not given up by a write-back that ran while it was still being written.
    void aSlowCommitIsWrittenBackOnceItEnds()
    {
        const QString name = QStringLiteral("slow.mdb");
        const QString saved = QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 5");
        freshDatabase(QStringLiteral("slow-made.mdb")).reset();
        QVERIFY(QFile::copy(path(QStringLiteral("slow-made.mdb")), path(name)));
        const IdleDelay shortWait(100);
        WatchedDisk slow;
        auto db = Database::open(path(name), QStringLiteral("secret"));
        // The log there and empty: a write-back that runs during the commit reads the file without waiting.
        db->checkpoint();
        slow.setDelay(1000);
        db->execute(QStringLiteral("INSERT INTO Book VALUES (5, 'Godan', 2)"));
        slow.setDelay(0);
        QTRY_COMPARE_WITH_TIMEOUT(countInCopy(name, saved), 1, 20000);
        db.reset();
    }

    // A write-back flushes the log it writes back and the file it writes into, once each, and not their folder:
    // the commits that made the log flushed it with its folder already. It goes through the file access of the
    // connection that committed (here a layer that watches the disk), whatever the default is by then, handing
    // each method the file access it belongs to.
    void aWriteBackFlushesTheLogAndTheFileButNotTheirFolder()
    {
        const QString name = QStringLiteral("flushes.mdb");
        freshDatabase(name)->checkpoint();
        WatchedDisk disk;
        QVERIFY(disk.countsFolderFlushes());
        auto db = Database::open(path(name), QStringLiteral("secret"));
        // The engine's own file access the default again: the window's connection keeps the layer it opened with.
        sqlite3_vfs_register(sqlite3_vfs_find("unix"), 1);
        const QString log = path(name + QStringLiteral("-wal"));
        int logFlushes = 0;
        int folderFlushes = 0;
        {
            const HeldWriteBack held;
            db->execute(QStringLiteral("INSERT INTO Book VALUES (4, 'Gora', 1)"));
            // The commit's own.
            logFlushes = disk.flushes(log);
            folderFlushes = disk.folderFlushes(log);
            QCOMPARE(disk.flushes(path(name)), 0);
        }
        // The file's flush ends a whole write-back.
        QTRY_COMPARE_WITH_TIMEOUT(disk.flushes(path(name)), 1, 10000);
        QCOMPARE(disk.flushes(log), logFlushes + 1);
        QCOMPARE(disk.folderFlushes(log), folderFlushes);
        QCOMPARE(disk.misdirected(), 0);
        QCOMPARE(countInCopy(name, QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 4")), 1);
    }

    // A commit that takes the log past a thousand pages writes it back itself, as the engine does when no one
    // is told of commits: the file alone holds it before any idle moment, and the next commit starts the log
    // over instead of making it longer.
    void aLogPastAThousandPagesIsWrittenBackByTheCommitThatTookItThere()
    {
        const QString name = QStringLiteral("long.mdb");
        const QString log = path(name + QStringLiteral("-wal"));
        auto db = freshDatabase(name);
        db->checkpoint();
        const HeldWriteBack held;
        // About a page a row.
        db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 1299) "
                                   "INSERT INTO Book (BookID, title) SELECT i, hex(randomblob(1500)) FROM n"));
        const qint64 longLog = QFileInfo(log).size();
        QVERIFY2(longLog > 1000 * 4096, qPrintable(QString::number(longLog)));
        QCOMPARE(countInCopy(name, QStringLiteral("SELECT count(*) FROM Book")), 1203);
        db->execute(QStringLiteral("INSERT INTO Book VALUES (4, 'Gora', 1)"));
        QCOMPARE(QFileInfo(log).size(), longLog);
    }

    // A write-back that fails is judged by what the engine and the system said. What may pass (another program
    // holds the file, a log that cannot be written, a full disk, a share out of reach, a file renamed away for a
    // moment) is tried again until it can be done; a file that holds no database the password opens is given up,
    // with one line in the log. Each starts from a log left by a killed writer, with pages the file alone lacks.
    void aFailedWriteBackIsTriedAgainOrGivenUpByItsCause_data()
    {
        QTest::addColumn<int>("obstacle");
        QTest::addColumn<bool>("triedAgain");
        QTest::newRow("replaced by a file that is no database") << int(Obstacle::NotADatabase) << false;
        QTest::newRow("keyed with another password") << int(Obstacle::AnotherKey) << false;
        QTest::newRow("renamed away") << int(Obstacle::RenamedAway) << true;
        QTest::newRow("a read-only log") << int(Obstacle::ReadOnlyLog) << true;
        QTest::newRow("a read-only index of the log") << int(Obstacle::ReadOnlyLogIndex) << true;
        QTest::newRow("held by another program") << int(Obstacle::Held) << true;
        QTest::newRow("a full disk") << int(Obstacle::FullDisk) << true;
        QTest::newRow("a share out of reach") << int(Obstacle::OutOfReach) << true;
    }
    void aFailedWriteBackIsTriedAgainOrGivenUpByItsCause()
    {
        QFETCH(int, obstacle);
        QFETCH(bool, triedAgain);
        const auto which = Obstacle(obstacle);
        QString file = path(QStringLiteral("obstacle-%1.mdb").arg(obstacle));
        std::optional<pltest::ScratchDisk> disk;
        if (which == Obstacle::FullDisk) {
            disk.emplace(QStringLiteral("1m"));
            PLTEST_NEED_SCRATCH_DISK(*disk);
            file = disk->filePath(QStringLiteral("full.mdb"));
        }
        Database::create(file, QStringLiteral("secret"))
            ->executeScript(QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, title TEXT, Cost REAL);"
                                           "INSERT INTO Book VALUES (1, 'Alpha', 12.5);"));
        QByteArray failed = pltest::commitAndKill(file, "secret",
                                                  "INSERT INTO Book VALUES (4, hex(randomblob(10000)), 1);");
        QVERIFY2(failed.isEmpty(), failed.constData());
        IdleDelay wait(3600 * 1000);
        // What an opening of the file asks for.
        pl::idleWriteBack::writeBackWhenIdle(openFileAt(file), QStringLiteral("secret"));

        const KeptMessages kept;
        std::optional<pltest::ReadOnlyFile> readOnly;
        std::optional<WatchedDisk> share;
        QProcess holder;
        switch (which) {
        case Obstacle::NotADatabase: {
            QFile replaced(file);
            QVERIFY(replaced.open(QIODevice::WriteOnly | QIODevice::Truncate));
            replaced.write(QByteArray(8192, 'x'));
            break;
        }
        case Obstacle::AnotherKey:
            failed = pltest::commitAndKill(file, "secret", "PRAGMA rekey = 'another';");
            QVERIFY2(failed.isEmpty(), failed.constData());
            break;
        case Obstacle::RenamedAway:
            QVERIFY(QFile::rename(file, file + QStringLiteral(".away")));
            break;
        case Obstacle::ReadOnlyLog:
        case Obstacle::ReadOnlyLogIndex:
            readOnly.emplace(file + (which == Obstacle::ReadOnlyLog ? QStringLiteral("-wal") : QStringLiteral("-shm")));
            PLTEST_NEED_READ_ONLY_FILE(*readOnly);
            break;
        case Obstacle::Held: {
            // The sqlcipher shell with the file to itself until it ends.
            holder.start(QStringLiteral("sqlcipher"), {file});
            QVERIFY(holder.waitForStarted());
            holder.write("PRAGMA key = 'secret';\nPRAGMA cipher_page_size = 4096;\nPRAGMA locking_mode = EXCLUSIVE;\n"
                         "BEGIN EXCLUSIVE;\nCOMMIT;\nSELECT 'held';\n");
            QByteArray said;
            while (!said.contains("held") && holder.waitForReadyRead(30000))
                said += holder.readAllStandardOutput();
            QVERIFY2(said.contains("held"), said.constData());
            break;
        }
        case Obstacle::FullDisk:
            disk->fill();
            break;
        case Obstacle::OutOfReach:
            share.emplace();
            share->refuse(file, EHOSTDOWN);
            break;
        }
        pl::idleWriteBack::setIdleDelay(20);

        const QString givenUp = QStringLiteral("The log of %1 is no longer written back").arg(file);
        if (!triedAgain) {
            QTRY_VERIFY_WITH_TIMEOUT(!pl::idleWriteBack::failedTries(file), 20000);
            QCOMPARE(loggedSoFar().filter(givenUp).size(), 1);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(pl::idleWriteBack::failedTries(file).value_or(0) >= 2, 20000);
        const QString lacking = which == Obstacle::RenamedAway ? file + QStringLiteral(".away") : file;
        if (!disk) // a full disk has no room for a copy
            QCOMPARE(countInCopyOf(lacking, QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 4")), 0);
        // Put right, the log is written back at the next try.
        readOnly.reset();
        if (which == Obstacle::Held) {
            holder.closeWriteChannel();
            QVERIFY(holder.waitForFinished());
        }
        if (disk)
            QVERIFY(QFile::remove(disk->filePath(QStringLiteral("filler"))));
        if (share)
            share->refuse(file, 0);
        if (which == Obstacle::RenamedAway)
            QVERIFY(QFile::rename(file + QStringLiteral(".away"), file));
        QTRY_VERIFY_WITH_TIMEOUT(!pl::idleWriteBack::failedTries(file), 20000);
        QVERIFY(loggedSoFar().filter(givenUp).isEmpty());
        QCOMPARE(countInCopyOf(file, QStringLiteral("SELECT count(*) FROM Book WHERE BookID = 4")), 1);
        if (share)
            QCOMPARE(share->misdirected(), 0);
    }

    // The file replaced by an older copy between a save and its write-back, as a restore by hand while the program
    // runs does it (cp, then mv over the file): the write-back writes nothing into the copy and leaves the log and
    // its index as they are, with one line in the data log; the next save is refused in plain words and nothing
    // of it is kept, so no save is confirmed that no file holds.
    void aFileReplacedBeforeItsWriteBackIsLeftAlone()
    {
        const QString file = path(QStringLiteral("restored.mdb"));
        const QString older = path(QStringLiteral("restored-older.mdb"));
        freshDatabase(QStringLiteral("restored.mdb")).reset();
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {file, older}), 0);
        auto desk = Database::open(file, QStringLiteral("secret"));
        {
            const IdleDelay shortWait(20);
            desk->execute(QStringLiteral("INSERT INTO Book VALUES (4, 'Save A', 1)"));
            QTRY_COMPARE_WITH_TIMEOUT(shellOnCopyOf(file, "SELECT count(*) FROM Book WHERE BookID = 4;"),
                                      QByteArray("1"), 10000);
        }
        const KeptMessages kept;
        QByteArray logBefore;
        QByteArray indexBefore;
        {
            const HeldWriteBack held;
            desk->execute(QStringLiteral("INSERT INTO Book VALUES (5, 'Save B', 1)"));
            QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                                       {QStringLiteral("-c"),
                                        QStringLiteral("cp \"$0\" \"$1.x\" && mv \"$1.x\" \"$1\""), older, file}),
                     0);
            logBefore = digestOf(file + QStringLiteral("-wal"));
            indexBefore = digestOf(file + QStringLiteral("-shm"));
        }
        const IdleDelay shortWait(20);
        QTRY_VERIFY_WITH_TIMEOUT(pl::idleWriteBack::failedTries(file).value_or(0) >= 3, 20000);
        QCOMPARE(digestOf(file), digestOf(older));
        QCOMPARE(digestOf(file + QStringLiteral("-wal")), logBefore);
        QCOMPARE(digestOf(file + QStringLiteral("-shm")), indexBefore);
        QCOMPARE(shellOnCopyOf(file, "PRAGMA integrity_check;"), QByteArray("ok"));
        QCOMPARE(loggedSoFar().filter(QStringLiteral("The log of %1 is not written into it").arg(file)).size(), 1);
        QVERIFY(loggedSoFar().filter(QStringLiteral("no longer written back")).isEmpty());

        // The next save, on its own and inside a transaction.
        try {
            desk->execute(QStringLiteral("INSERT INTO Book VALUES (6, 'Save C', 1)"));
            QFAIL("the save into the replaced file was taken");
        } catch (const DbError &refused) {
            QVERIFY(refused.isMovedFile());
            QCOMPARE(refused.number(), long(SQLITE_READONLY));
            QCOMPARE(refused.extendedCode(), SQLITE_READONLY_DBMOVED);
            QCOMPARE(refused.description(), MovedFileWords);
        }
        {
            pl::Transaction save(*desk);
            desk->execute(QStringLiteral("INSERT INTO Book VALUES (7, 'Save D', 1)"));
            QVERIFY_THROWS_EXCEPTION(DbError, save.commit());
        }
        QVERIFY(!desk->inTransaction());
        QCOMPARE(desk->scalar(QStringLiteral("SELECT count(*) FROM Book WHERE BookID >= 6")).toInt(), 0);
        QCOMPARE(digestOf(file), digestOf(older));
        QCOMPARE(digestOf(file + QStringLiteral("-wal")), logBefore);

        // Nor does another connection of ours open the copy while the file it replaced is open: it would take over
        // the log's index that file's connection is using.
        const QByteArray indexNow = digestOf(file + QStringLiteral("-shm"));
        try {
            Database::open(file, QStringLiteral("secret"));
            QFAIL("the copy was opened beside the file it replaced");
        } catch (const DbError &refused) {
            QVERIFY(refused.isMovedFile());
        }
        QCOMPARE(digestOf(file + QStringLiteral("-shm")), indexNow);
        QCOMPARE(digestOf(file), digestOf(older));

        // Closed and opened again, as the refusal advises: closing writes the log into the file the connection holds
        // and removes it, so it is not laid over the copy.
        desk.reset();
        auto reopened = Database::open(file, QStringLiteral("secret"));
        QCOMPARE(reopened->scalar(QStringLiteral("SELECT count(*) FROM Book WHERE BookID >= 4")).toInt(), 0);
        QCOMPARE(reopened->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // A save into a file moved or deleted while open is refused before it is confirmed, and rolled back; once the
    // file is back where it was, saves go on.
    void aSaveIntoAFileMovedWhileOpenIsRefused_data()
    {
        QTest::addColumn<QString>("move");
        QTest::addColumn<QString>("putBack");
        QTest::newRow("deleted") << QStringLiteral("rm \"$0/data.mdb\"") << QString();
        QTest::newRow("replaced by a copy")
            << QStringLiteral("cp \"$0/data.mdb\" \"$0/x\" && mv \"$0/x\" \"$0/data.mdb\"") << QString();
        QTest::newRow("renamed away") << QStringLiteral("mv \"$0/data.mdb\" \"$0/away.mdb\"")
                                      << QStringLiteral("mv \"$0/away.mdb\" \"$0/data.mdb\"");
        QTest::newRow("its folder renamed away")
            << QStringLiteral("mv \"$0\" \"$0-away\"") << QStringLiteral("mv \"$0-away\" \"$0\"");
    }
    void aSaveIntoAFileMovedWhileOpenIsRefused()
    {
        QFETCH(QString, move);
        QFETCH(QString, putBack);
        const QString folder = path(QStringLiteral("moved-%1").arg(QTest::currentDataTag()).replace(u' ', u'-'));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/data.mdb");
        auto desk = Database::create(file, QStringLiteral("secret"));
        desk->executeScript(QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, title TEXT)"));
        const auto shell = [&folder](const QString &command) {
            return QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), command, folder});
        };
        QCOMPARE(shell(move), 0);
        try {
            pl::Transaction save(*desk);
            desk->execute(QStringLiteral("INSERT INTO Book VALUES (1, 'Refused')"));
            save.commit();
            QFAIL("the save into the moved file was taken");
        } catch (const DbError &refused) {
            QVERIFY(refused.isMovedFile());
            QCOMPARE(refused.description(), MovedFileWords);
        }
        QVERIFY(!desk->inTransaction());
        QCOMPARE(desk->scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 0);
        if (putBack.isEmpty())
            return;
        QCOMPARE(shell(putBack), 0);
        desk->execute(QStringLiteral("INSERT INTO Book VALUES (2, 'Taken')"));
        QCOMPARE(desk->scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt(), 1);
    }

    // A save whose write-back finds the file, or its folder, renamed away for a moment (a share whose mount point
    // is briefly empty fails the same way) is tried again with the growing wait, with one line in the data log,
    // and reaches the file alone once it is back, with no save after it.
    void aSaveReachesTheFileAloneOnceItIsBack_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("the file renamed away") << false;
        QTest::newRow("its folder renamed away") << true;
    }
    void aSaveReachesTheFileAloneOnceItIsBack()
    {
        QFETCH(bool, folder);
        const QString place = path(folder ? QStringLiteral("back-folder") : QStringLiteral("back-file"));
        QVERIFY(QDir().mkpath(place));
        const QString file = place + QStringLiteral("/data.mdb");
        auto desk = Database::create(file, QStringLiteral("secret"));
        desk->executeScript(QStringLiteral("CREATE TABLE Book (BookID INTEGER PRIMARY KEY, title TEXT)"));
        desk->checkpoint();
        const QString away = folder ? place + QStringLiteral("-away") : file + QStringLiteral(".away");
        const QString there = folder ? place : file;
        const KeptMessages kept;
        {
            const HeldWriteBack held;
            desk->execute(QStringLiteral("INSERT INTO Book VALUES (4, 'Saved')"));
            QVERIFY(QFile::rename(there, away));
        }
        const IdleDelay shortWait(20);
        QTRY_VERIFY_WITH_TIMEOUT(pl::idleWriteBack::failedTries(file).value_or(0) >= 3, 20000);
        QVERIFY(QFile::rename(away, there));
        QTRY_VERIFY_WITH_TIMEOUT(!pl::idleWriteBack::failedTries(file), 20000);
        QCOMPARE(shellOnCopyOf(file, "SELECT title FROM Book WHERE BookID = 4;"), QByteArray("Saved"));
        const QStringList lines = loggedSoFar().filter(QStringLiteral("The log of %1").arg(file));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.front().contains(QStringLiteral("tried again")), qPrintable(lines.front()));
    }

    // The write-back thread ends with the application object and starts again with the next one, wherever that
    // one is made.
    void eachApplicationObjectInTurnHasItsWriteBack()
    {
        const QString folder = path(QStringLiteral("turns"));
        QVERIFY(QDir().mkpath(folder));
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PLTEST_APPLICATIONS_IN_TURN"), folder);
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // Commits from several threads, each through its own connection, some opened for one commit and closed,
    // beside readers, while write-backs run among them: every row is kept, the file stays sound, and once
    // idle the file alone holds them all. Built with -fsanitize=thread (scripts/test-threads), a race between
    // the committing threads and the write-back is reported.
    void commitsFromManyThreadsWhileWritingBack()
    {
        const QStringList names{QStringLiteral("busy-1.mdb"), QStringLiteral("busy-2.mdb")};
        for (const QString &name : names)
            freshDatabase(name)->executeScript(QStringLiteral("CREATE TABLE Log (Writer INTEGER, Step INTEGER)"));
        pl::idleWriteBack::setIdleDelay(2);
        constexpr int Writers = 6;
        constexpr int Steps = 60;
        std::atomic<int> failures{0};
        std::atomic<int> finished{0};
        std::latch start(Writers + 1);
        std::vector<std::thread> threads;
        for (int writer = 0; writer < Writers; ++writer) {
            threads.emplace_back([&, writer] {
                std::minstd_rand pauses(writer + 1);
                const QString file = path(names[writer % names.size()]);
                start.arrive_and_wait();
                try {
                    pl::DatabasePtr db = Database::open(file, QStringLiteral("secret"));
                    for (int step = 0; step < Steps; ++step) {
                        // Every third writer closes its connection after each commit, as an import does.
                        if (writer % 3 == 2)
                            db = Database::open(file, QStringLiteral("secret"));
                        pl::Transaction transaction(*db);
                        db->execute(QStringLiteral("INSERT INTO Log VALUES (?, ?)"), {writer, step});
                        transaction.commit();
                        if (writer % 3 == 2)
                            db.reset();
                        std::this_thread::sleep_for(std::chrono::milliseconds(pauses() % 6));
                    }
                } catch (const DbError &error) {
                    qWarning() << "writer" << writer << error.description();
                    ++failures;
                }
                ++finished;
            });
        }
        std::atomic<bool> writing{true};
        threads.emplace_back([&] {
            start.arrive_and_wait();
            try {
                auto db = Database::open(path(names[0]), QStringLiteral("secret"));
                while (writing) {
                    // A reader halfway through its rows keeps part of the log from being written back a while.
                    pl::Recordset rows = db->query(QStringLiteral("SELECT Step FROM Log"));
                    rows.next();
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                }
            } catch (const DbError &error) {
                qWarning() << "reader" << error.description();
                ++failures;
            }
        });
        // The window's thread goes on with its events meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(finished.load(), Writers, 120000);
        for (int writer = 0; writer < Writers; ++writer)
            threads[writer].join();
        writing = false;
        threads.back().join();
        QCOMPARE(failures.load(), 0);
        for (int which = 0; which < names.size(); ++which) {
            const int rows = Steps * (Writers / int(names.size()));
            auto db = Database::open(path(names[which]), QStringLiteral("secret"));
            QCOMPARE(db->scalar(QStringLiteral("SELECT count(*) FROM Log")).toInt(), rows);
            QCOMPARE(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            QTRY_COMPARE_WITH_TIMEOUT(countInCopy(names[which], QStringLiteral("SELECT count(*) FROM Log")), rows,
                                      10000);
        }
        pl::idleWriteBack::setIdleDelay(pl::idleWriteBack::IdleMs);
    }

    // The company list opens its files side by side, most of them copies of one template: threads asking for
    // the same salt's key at once wait for one derivation.
    void filesSharingASaltAreKeyedOnce()
    {
        freshDatabase(QStringLiteral("salted.mdb")).reset();
        constexpr int Copies = 8;
        for (int copy = 0; copy < Copies; ++copy)
            QVERIFY(QFile::copy(path(QStringLiteral("salted.mdb")), path(QStringLiteral("salted-%1.mdb").arg(copy))));
        const int derivedBefore = pl::keysDerived();
        std::latch start(Copies);
        std::atomic<int> read{0};
        std::vector<std::thread> readers;
        for (int copy = 0; copy < Copies; ++copy) {
            readers.emplace_back([&, copy] {
                start.arrive_and_wait();
                try {
                    const auto db = Database::open(path(QStringLiteral("salted-%1.mdb").arg(copy)),
                                                   QStringLiteral("secret"));
                    if (db->scalar(QStringLiteral("SELECT count(*) FROM Book")).toInt() == 3)
                        ++read;
                } catch (const DbError &) {
                }
            });
        }
        for (std::thread &reader : readers)
            reader.join();
        QCOMPARE(read.load(), Copies);
        QCOMPARE(pl::keysDerived() - derivedBefore, 1);
    }

    // The settings file holds the data password: written private, and an older readable one made private.
    void theSettingsFileIsPrivate()
    {
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        const QString file = pl::Settings::fileName();
        QVERIFY(file.startsWith(config.path()));
        pl::Settings::setValue(QStringLiteral("data/password"), QStringLiteral("not-the-default"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(QFileInfo(file).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);

        QVERIFY(QFile::setPermissions(file,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        pl::Settings::setValue(QStringLiteral("qav/qav/qav"), QStringLiteral("0"));
        QCOMPARE(QFileInfo(file).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(pl::Settings::dataPassword(), QStringLiteral("not-the-default"));
    }
};

int main(int argc, char *argv[])
{
    if (const QString folder = qEnvironmentVariable("PLTEST_APPLICATIONS_IN_TURN"); !folder.isEmpty())
        return applicationsInTurn(argc, argv, folder);
    QCoreApplication application(argc, argv);
    DatabaseTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_database.moc"

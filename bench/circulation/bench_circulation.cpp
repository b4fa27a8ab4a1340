// The desk's work on a company of 100,000 books, 10,000 cards and 1,000,000 vouchers: each figure beside
// the same SQL run directly on SQLCipher through its C API, and the ratio of the two.

#include "circulation/CirculationDesk.h"
#include "circulation/VoucherStore.h"
#include "platform/data/ValueText.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <stdexcept>

using namespace pagelark;

namespace {

constexpr int BookCount = 100000;
constexpr int CardCount = 10000;
constexpr int VoucherCount = 1000000;
// Books 1-10000 are out: the first half for our returns, the second for the direct ones.
constexpr int OutBooks = 10000;
constexpr int OurIssueBooksFrom = 20001;
constexpr int DirectIssueBooksFrom = 60001;
constexpr int SaveIterations = 2000;

const QDate FirstDay(2022, 4, 1);

void fill(pl::Database &db)
{
    pl::Transaction transaction(db);
    db.execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone) VALUES ('Bench', 'Road', 'Town', '1')"));
    for (int g = 1; g <= 10; ++g)
        db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                                  "VALUES (?, ?, 2, 1000, 14)"),
                   {g, QStringLiteral("Group %1").arg(g)});
    pl::Statement card = db.prepare(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, "
                                                   "Name, Contact1, OT11, OT13) VALUES (?, ?, ?, ?, ?, ?, '98100', ?, 'Town')"));
    for (int i = 1; i <= CardCount; ++i)
        card.execute({i, i, i % 10 + 1, QStringLiteral("Group %1").arg(i % 10 + 1), QStringLiteral("R%1").arg(i),
                      QStringLiteral("Member %1").arg(i), QStringLiteral("Father %1").arg(i % 700)});
    pl::Statement book = db.prepare(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author, Subject, "
                                                   "Publisher, Edition, Year, Pages, VOL, OT11, OT12, OT14) "
                                                   "VALUES (?, ?, ?, ?, 'Physics', ?, '1st', '2001', '200', '1', "
                                                   "'Rack', 'Topic', ?)"));
    for (int i = 1; i <= BookCount; ++i)
        book.execute({i, QString::number(i), QStringLiteral("Title %1").arg(i), QStringLiteral("Author %1").arg(i % 977),
                      QStringLiteral("Publisher %1").arg(i % 113), QString::number(900000 + i)});
    pl::Statement voucher = db.prepare(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, Date, SrNo, CardID, CardNo, AccessionNo, GroupID, GroupName, "
        "Name, RollNo, BookID, title, IssueID, DaysDelayed, TotalFine) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'Group 1', ?, ?, "
        "?, ?, ?, ?, ?)"));
    for (int i = 1; i <= VoucherCount; ++i) {
        const bool issue = i % 2 == 1;
        const int cardId = i % CardCount + 1;
        const int bookId = (i / 2) % BookCount + 1;
        voucher.execute({i, issue ? QStringLiteral("Issue") : QStringLiteral("Receipt"),
                         pl::isoDate(FirstDay.addDays(i / 1000)), (i + 1) / 2, cardId, cardId, QString::number(bookId),
                         QStringLiteral("Member %1").arg(cardId), QStringLiteral("R%1").arg(cardId), bookId,
                         QStringLiteral("Title %1").arg(bookId), issue ? QVariant() : QVariant(i - 1),
                         issue ? QVariant() : QVariant(3), issue ? QVariant() : QVariant(6.0)});
    }
    // The open loans: the latest issue of each of the first books.
    pl::Statement out = db.prepare(QStringLiteral("UPDATE Book SET Status = 'Issue', IssueID = ?, Name = ?, "
                                                  "RollNo = ?, CardID = ?, CardNo = ?, IssueDate = '01-Mar-25' "
                                                  "WHERE BookID = ?"));
    for (int i = 1; i <= OutBooks; ++i) {
        const int cardId = i % CardCount + 1;
        out.execute({VoucherCount + i, QStringLiteral("Member %1").arg(cardId), QStringLiteral("R%1").arg(cardId), cardId,
                     cardId, i});
    }
    transaction.commit();
}

class Company
{
public:
    Company()
    {
        if (qEnvironmentVariableIsEmpty("PAGELARK_TEMPLATE_HOME"))
            qputenv("PAGELARK_TEMPLATE_HOME", PAGELARK_BUILT_HOME);
        m_home = std::make_unique<pltest::TestProgramFolder>();
        m_path = m_home->file(QStringLiteral("bench.mdb"));
        QFile::copy(m_home->file(QStringLiteral("DB/Quillon12_Backup.mdb")), m_path);
        db = pl::Database::open(m_path, QStringLiteral("quorvantel"));
        fill(*db);
        const QByteArray file = m_path.toUtf8();
        if (sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the file directly");
        sqlite3_key(raw, "quorvantel", 10);
        // As the data layer's connection is set up.
        sqlite3_exec(raw, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    }
    ~Company() { sqlite3_close_v2(raw); }

    pl::DatabasePtr db;
    sqlite3 *raw = nullptr;

private:
    std::unique_ptr<pltest::TestProgramFolder> m_home;
    QString m_path;
};

Company &company()
{
    static Company instance;
    return instance;
}

// A statement prepared once on the direct connection, run with bound values.
class Direct
{
public:
    Direct(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Direct() { sqlite3_finalize(m_stmt); }
    Direct &bind(int i, sqlite3_int64 v) { sqlite3_bind_int64(m_stmt, i, v); return *this; }
    Direct &bind(int i, double v) { sqlite3_bind_double(m_stmt, i, v); return *this; }
    Direct &bind(int i, const char *v) { sqlite3_bind_text(m_stmt, i, v, -1, SQLITE_TRANSIENT); return *this; }
    // Steps through every row, touching each column as a reader would; returns the first column of the first row.
    sqlite3_int64 run()
    {
        sqlite3_int64 first = 0;
        bool seen = false;
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            const int n = sqlite3_column_count(m_stmt);
            for (int c = 0; c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(m_stmt, c));
            if (!seen)
                first = sqlite3_column_int64(m_stmt, 0);
            seen = true;
        }
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return first;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Times the direct form beside ours; each run of ours is also timed here, so the ratio compares like with like.
class Beside
{
public:
    template <typename F>
    auto ours(F &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        auto result = work();
        m_ours += std::chrono::steady_clock::now() - start;
        return result;
    }
    template <typename F>
    void direct(F &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        m_direct += std::chrono::steady_clock::now() - start;
        ++m_runs;
    }
    void report(benchmark::State &state) const
    {
        if (m_runs == 0)
            return;
        const double oursMs = std::chrono::duration<double, std::milli>(m_ours).count() / double(m_runs);
        const double directMs = std::chrono::duration<double, std::milli>(m_direct).count() / double(m_runs);
        state.counters["ours_ms"] = oursMs;
        state.counters["direct_ms"] = directMs;
        state.counters["ratio"] = directMs > 0 ? oursMs / directMs : 0.0;
    }

private:
    std::chrono::steady_clock::duration m_ours{};
    std::chrono::steady_clock::duration m_direct{};
    long m_runs = 0;
};

void BM_NextNumbers(benchmark::State &state)
{
    Company &c = company();
    VoucherStore store(*c.db);
    Direct maxId(c.raw, "SELECT Max(VoucherID) FROM Voucher");
    Direct maxSr(c.raw, "SELECT SrNo FROM Voucher WHERE TransactionType = ? AND SrNo IS NOT NULL "
                        "ORDER BY SrNo DESC LIMIT 1");
    Beside beside;
    for (auto _ : state) {
        benchmark::DoNotOptimize(beside.ours([&] {
            return store.nextVoucherId() + store.nextSrNo(VoucherType::Issue) + store.nextSrNo(VoucherType::Receipt);
        }));
        state.PauseTiming();
        beside.direct([&] {
            maxId.run();
            maxSr.bind(1, "Issue").run();
            maxSr.bind(1, "Receipt").run();
        });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_NextNumbers)->Unit(benchmark::kMicrosecond);

void BM_CardLookup(benchmark::State &state)
{
    Company &c = company();
    CirculationDesk desk(*c.db);
    Direct card(c.raw, "SELECT * FROM Card WHERE CardNo = ? ORDER BY CardID = ? DESC, CardID LIMIT 1");
    Direct group(c.raw, "SELECT * FROM Group1 WHERE GroupID = ?");
    Direct held(c.raw, "SELECT count(*) FROM Book WHERE CardID = ? AND IssueID IS NOT ?");
    Beside beside;
    int n = 0;
    for (auto _ : state) {
        const int cardNo = ++n % CardCount + 1;
        benchmark::DoNotOptimize(beside.ours([&] { return desk.lookupCard(QString::number(cardNo), 0, true); }));
        state.PauseTiming();
        beside.direct([&] {
            card.bind(1, sqlite3_int64(cardNo)).bind(2, sqlite3_int64(0)).run();
            group.bind(1, sqlite3_int64(cardNo % 10 + 1)).run();
            held.bind(1, sqlite3_int64(cardNo)).run();
        });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_CardLookup)->Unit(benchmark::kMicrosecond);

void BM_BookLookup(benchmark::State &state)
{
    Company &c = company();
    CirculationDesk desk(*c.db);
    Direct book(c.raw, "SELECT * FROM Book WHERE AccessionNo = ? ORDER BY BookID = ? DESC, BookID LIMIT 1");
    Direct issued(c.raw, "SELECT 1 FROM Book WHERE AccessionNo = ? AND +Status = 'Issue' LIMIT 1");
    Beside beside;
    int n = 0;
    for (auto _ : state) {
        const QByteArray accession = QByteArray::number(++n % BookCount + 1);
        benchmark::DoNotOptimize(beside.ours([&] {
            return desk.lookupBook(QString::fromLatin1(accession), 0).has_value() && desk.isIssued(QString::fromLatin1(accession));
        }));
        state.PauseTiming();
        beside.direct([&] {
            book.bind(1, accession.constData()).bind(2, sqlite3_int64(0)).run();
            issued.bind(1, accession.constData()).run();
        });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_BookLookup)->Unit(benchmark::kMicrosecond);

// The direct form of a save: the same reads and writes in one transaction.
struct DirectSave
{
    explicit DirectSave(sqlite3 *db)
        : db(db),
          card(db, "SELECT * FROM Card WHERE CardNo = ? ORDER BY CardID = ? DESC, CardID LIMIT 1"),
          group(db, "SELECT * FROM Group1 WHERE GroupID = ?"),
          held(db, "SELECT count(*) FROM Book WHERE CardID = ? AND IssueID IS NOT ?"),
          book(db, "SELECT * FROM Book WHERE AccessionNo = ? ORDER BY BookID = ? DESC, BookID LIMIT 1"),
          issued(db, "SELECT * FROM Book WHERE BookID IN (SELECT BookID FROM Book WHERE AccessionNo = ? AND "
                     "+Status = 'Issue' UNION SELECT BookID FROM Book WHERE OT14 = ? AND +Status = 'Issue') "
                     "ORDER BY BookID = ? DESC, BookID LIMIT 1"),
          maxId(db, "SELECT Max(VoucherID) FROM Voucher"),
          insert(db, "INSERT INTO Voucher (VoucherID, TransactionType, Date, SrNo, CardID, CardNo, AccessionNo, "
                     "GroupID, GroupName, Name, RollNo, Contact1, Contact2, BookID, title, Author, Subject, Publisher, "
                     "Edition, Year, Pages, VOL, IssueID, DaysDelayed, TotalFine, FineReceiptNo, Remarks) VALUES "
                     "(?, ?, '2025-03-10', 1, ?, ?, ?, 1, 'Group', 'Member', 'R', '98100', '', ?, 'Title', 'Author', "
                     "'Physics', 'Publisher', '1st', '2001', '200', '1', ?, 0, 0, 0, '')"),
          markOut(db, "UPDATE Book SET Status = 'Issue', IssueID = ?, Name = 'Member', RollNo = 'R', CardID = ?, "
                      "CardNo = ?, IssueDate = '10-Mar-25' WHERE BookID = ?"),
          shelve(db, "UPDATE Book SET Status = 'Available', IssueID = 0, Name = '', RollNo = '', CardID = 0, "
                     "CardNo = 0, IssueDate = '' WHERE BookID = ?")
    {
    }

    void issue(sqlite3_int64 cardNo, sqlite3_int64 bookId)
    {
        const QByteArray accession = QByteArray::number(bookId);
        exec(db, "BEGIN IMMEDIATE");
        card.bind(1, cardNo).bind(2, sqlite3_int64(0)).run();
        group.bind(1, sqlite3_int64(cardNo % 10 + 1)).run();
        held.bind(1, cardNo).run();
        book.bind(1, accession.constData()).bind(2, sqlite3_int64(0)).run();
        const sqlite3_int64 id = maxId.run() + 1;
        insert.bind(1, id).bind(2, "Issue").bind(3, cardNo).bind(4, cardNo).bind(5, accession.constData())
            .bind(6, bookId).run();
        markOut.bind(1, id).bind(2, cardNo).bind(3, cardNo).bind(4, bookId).run();
        exec(db, "COMMIT");
    }

    void giveBack(sqlite3_int64 cardNo, sqlite3_int64 bookId)
    {
        const QByteArray accession = QByteArray::number(bookId);
        exec(db, "BEGIN IMMEDIATE");
        card.bind(1, cardNo).bind(2, sqlite3_int64(0)).run();
        group.bind(1, sqlite3_int64(cardNo % 10 + 1)).run();
        issued.bind(1, accession.constData()).bind(2, accession.constData()).bind(3, sqlite3_int64(0)).run();
        const sqlite3_int64 id = maxId.run() + 1;
        insert.bind(1, id).bind(2, "Receipt").bind(3, cardNo).bind(4, cardNo).bind(5, accession.constData())
            .bind(6, bookId).bind(7, sqlite3_int64(1)).run();
        shelve.bind(1, bookId).run();
        exec(db, "COMMIT");
    }

    sqlite3 *db;
    Direct card, group, held, book, issued, maxId, insert, markOut, shelve;
};

void BM_SaveIssue(benchmark::State &state)
{
    Company &c = company();
    CirculationDesk desk(*c.db);
    DirectSave directSave(c.raw);
    Beside beside;
    int n = 0;
    for (auto _ : state) {
        VoucherEntry e;
        e.date = QDate(2025, 3, 10);
        e.srNo = QStringLiteral("1");
        e.cardNo = QString::number(n % CardCount + 1);
        e.accessionNo = QString::number(OurIssueBooksFrom + n);
        const SaveResult saved = beside.ours([&] { return desk.saveIssue(e); });
        if (saved.refusal != DeskRefusal::None)
            state.SkipWithError("issue refused");
        state.PauseTiming();
        beside.direct([&] { directSave.issue(n % CardCount + 1, DirectIssueBooksFrom + n); });
        ++n;
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_SaveIssue)->Iterations(SaveIterations)->Unit(benchmark::kMillisecond);

void BM_SaveReturn(benchmark::State &state)
{
    Company &c = company();
    CirculationDesk desk(*c.db);
    DirectSave directSave(c.raw);
    Beside beside;
    int n = 0;
    for (auto _ : state) {
        const int bookId = n + 1;
        VoucherEntry e;
        e.date = QDate(2025, 3, 10);
        e.srNo = QStringLiteral("1");
        e.cardNo = QString::number(bookId % CardCount + 1);
        e.accessionNo = QString::number(bookId);
        e.daysDelayed = QStringLiteral("9");
        e.totalFine = QStringLiteral("18");
        const SaveResult saved = beside.ours([&] { return desk.saveReturn(e); });
        if (saved.refusal != DeskRefusal::None)
            state.SkipWithError("return refused");
        state.PauseTiming();
        const int directBook = OutBooks / 2 + n + 1;
        beside.direct([&] { directSave.giveBack(directBook % CardCount + 1, directBook); });
        ++n;
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_SaveReturn)->Iterations(SaveIterations)->Unit(benchmark::kMillisecond);

void BM_SearchPanelWithFilter(benchmark::State &state)
{
    Company &c = company();
    const bool books = state.range(0) == 1;
    CirculationCardStore cards(*c.db);
    BookCirculation bookReads(*c.db);
    Direct cardSql(c.raw, "SELECT CardID, Name, GroupName, RollNo, CardNo, OT11, OT13 FROM Card WHERE 1 AND "
                          "Name >= ? AND Name < ? ORDER BY Name, CardID LIMIT ?");
    Direct bookSql(c.raw, "SELECT BookID, title, Author, Publisher, Subject, OT11, OT12 FROM Book WHERE 1 AND "
                          "title >= ? AND title < ? ORDER BY title, BookID LIMIT ?");
    const QString prefix = books ? QStringLiteral("Title 12") : QStringLiteral("Member 12");
    const QByteArray low = prefix.toUtf8();
    const QByteArray high = (prefix + QString::fromUcs4(U"\U0010FFFF")).toUtf8();
    Beside beside;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = beside.ours([&] {
            return books ? bookReads.search({prefix, {}, {}, {}}, 500).size() : cards.search({prefix, {}, {}, {}}, 500).size();
        });
        state.PauseTiming();
        beside.direct([&] {
            (books ? bookSql : cardSql).bind(1, low.constData()).bind(2, high.constData()).bind(3, sqlite3_int64(500)).run();
        });
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    beside.report(state);
}
BENCHMARK(BM_SearchPanelWithFilter)->ArgName("books")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenVoucherForUpdate(benchmark::State &state)
{
    Company &c = company();
    VoucherStore store(*c.db);
    Direct find(c.raw, "SELECT * FROM Voucher WHERE VoucherID = ?");
    Beside beside;
    qint64 n = 0;
    for (auto _ : state) {
        const qint64 id = (n++ * 7919) % VoucherCount + 1;
        benchmark::DoNotOptimize(beside.ours([&] { return store.find(id); }));
        state.PauseTiming();
        beside.direct([&] { find.bind(1, sqlite3_int64(id)).run(); });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_OpenVoucherForUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

// The member ledger on a company of 10,000 cards and 1,000,000 vouchers over three years: a card's
// ledger for a year, and the staging rows of its print, each beside the same SQL run directly on
// SQLCipher through its C API, and the ratio of the two.

#include "circulation/VoucherStore.h"
#include "platform/data/ValueText.h"
#include "registers/LedgerStore.h"
#include "tests/support/TestProgramFolder.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>

using namespace pagelark;

namespace {

constexpr int CardCount = 10000;
constexpr int VoucherCount = 1000000;
constexpr int Days = 3 * 365;
const QDate FirstDay(2022, 4, 1);

// Vouchers spread evenly over three years: odd keys issue, each even key returns the issue before it
// some days later; the last issue of every 50 stays out.
void fill(pl::Database &db)
{
    pl::Transaction transaction(db);
    db.execute(QStringLiteral(
        "INSERT INTO Company (CompanyName, Address, city, phone) VALUES ('Bench', 'Road', 'Town', '1')"));
    db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                              "VALUES (1, 'Group 1', 2, 1000, 14)"));
    pl::Statement card = db.prepare(QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, "
                                                   "Name) VALUES (?, ?, 1, 'Group 1', ?, ?)"));
    for (int i = 1; i <= CardCount; ++i)
        card.execute({i, i, QStringLiteral("R%1").arg(i), QStringLiteral("Member %1").arg(i)});
    pl::Statement voucher = db.prepare(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, Date, SrNo, CardID, CardNo, AccessionNo, GroupID, GroupName, "
        "Name, RollNo, BookID, title, Author, IssueID, DaysDelayed, TotalFine, FineReceiptNo, Remarks) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'Group 1', ?, ?, ?, ?, 'Author', ?, ?, ?, ?, ?)"));
    for (int i = 1; i <= VoucherCount; ++i) {
        const bool issue = i % 2 == 1;
        const int issueKey = issue ? i : i - 1;
        const int cardId = (issueKey / 2) % CardCount + 1;
        const int bookId = (issueKey / 2) % 100000 + 1;
        const QDate issued = FirstDay.addDays(qint64(issueKey) * Days / VoucherCount);
        if (!issue && (issueKey / 2) % 50 == 49)
            continue;
        const int late = (issueKey / 2) % 7;
        voucher.execute({i, issue ? QStringLiteral("Issue") : QStringLiteral("Receipt"),
                         pl::isoDate(issue ? issued : issued.addDays(10 + late)), (i + 1) / 2, cardId, cardId,
                         QString::number(bookId), QStringLiteral("Member %1").arg(cardId),
                         QStringLiteral("R%1").arg(cardId), bookId, QStringLiteral("Title %1").arg(bookId),
                         issue ? QVariant() : QVariant(issueKey), issue ? QVariant() : QVariant(late),
                         issue ? QVariant() : QVariant(late * 2.0), issue ? QVariant() : QVariant(late ? i : 0),
                         issue ? QVariant() : QVariant(QStringLiteral("ok"))});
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
        registry = pl::Database::open(m_home->file(QStringLiteral("Companies12.mdb")), QStringLiteral("quorvantel"));
        fill(*db);
        const QByteArray file = m_path.toUtf8();
        if (sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the file directly");
        sqlite3_key(raw, "quorvantel", 10);
        // As the data layer's connection is set up.
        sqlite3_exec(raw, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
        // The plan the ledger runs on, for the record.
        for (const QString &step : db->queryPlan(LedgerStore::rowsStatement(1, QDate(2023, 4, 1), QDate(2024, 3, 31))))
            std::fprintf(stderr, "ledger plan: %s\n", qPrintable(step));
    }
    ~Company() { sqlite3_close_v2(raw); }

    pl::DatabasePtr db;
    pl::DatabasePtr registry;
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
    Direct(sqlite3 *db, const QString &sql)
    {
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Direct() { sqlite3_finalize(m_stmt); }
    Direct &bind(int i, sqlite3_int64 v)
    {
        sqlite3_bind_int64(m_stmt, i, v);
        return *this;
    }
    Direct &bind(int i, const char *v)
    {
        sqlite3_bind_text(m_stmt, i, v, -1, SQLITE_TRANSIENT);
        return *this;
    }
    // Steps through every row, reading each column as text; returns the number of rows.
    int run()
    {
        int rows = 0;
        while (sqlite3_step(m_stmt) == SQLITE_ROW) {
            const int n = sqlite3_column_count(m_stmt);
            for (int c = 0; c < n; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(m_stmt, c));
            ++rows;
        }
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
        return rows;
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

// Times the direct form beside ours, so the ratio compares like with like.
class Beside
{
public:
    template<typename F>
    auto ours(F &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        auto result = work();
        m_ours += std::chrono::steady_clock::now() - start;
        return result;
    }
    template<typename F>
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

const QDate YearFrom(2023, 4, 1);
const QDate YearTo(2024, 3, 31);

// A card's ledger for a year: the list the window fills.
void BM_LedgerYear(benchmark::State &state)
{
    Company &c = company();
    LedgerStore store(*c.db);
    const pl::BoundSql statement = LedgerStore::rowsStatement(0, YearFrom, YearTo);
    Direct direct(c.raw, statement.sql);
    const QByteArray from = pl::isoDate(YearFrom).toUtf8();
    const QByteArray to = pl::isoDate(YearTo).toUtf8();
    Beside beside;
    std::size_t rows = 0;
    int n = 0;
    for (auto _ : state) {
        const int cardId = (n++ * 7919) % CardCount + 1;
        rows = beside.ours([&] { return store.rows(cardId, YearFrom, YearTo).size(); });
        state.PauseTiming();
        beside.direct([&] {
            direct.bind(1, sqlite3_int64(cardId)).bind(2, from.constData()).bind(3, to.constData()).run();
        });
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    beside.report(state);
}
BENCHMARK(BM_LedgerYear)->Unit(benchmark::kMillisecond);

// The same year's card ledger staged for its print: the list read, then Printing emptied and written in
// one transaction.
void BM_LedgerPrintRows(benchmark::State &state)
{
    Company &c = company();
    LedgerStore store(*c.db);
    const LedgerHeading heading{QStringLiteral("Member"), QStringLiteral("1"), QStringLiteral("R1"), YearFrom, YearTo};
    sqlite3 *registry = nullptr;
    if (sqlite3_open_v2(c.registry->path().toUtf8().constData(), &registry, SQLITE_OPEN_READWRITE, nullptr)
        != SQLITE_OK)
        throw std::runtime_error("cannot open the registry directly");
    sqlite3_key(registry, "quorvantel", 10);
    {
        Direct clear(registry, QStringLiteral("DELETE FROM Printing"));
        QString columns, marks;
        for (int i = 1; i <= 13; ++i)
            columns += QStringLiteral("T%1, ").arg(i);
        for (int i = 1; i <= 7; ++i)
            columns += QStringLiteral("c%1%2").arg(i).arg(i < 7 ? QStringLiteral(", ") : QString());
        Direct insert(registry, QStringLiteral("INSERT INTO Printing (%1) VALUES (%2)")
                                    .arg(columns, QStringLiteral("?, ").repeated(19) + u'?'));
        Direct list(c.raw, LedgerStore::rowsStatement(0, YearFrom, YearTo).sql);
        const QByteArray from = pl::isoDate(YearFrom).toUtf8();
        const QByteArray to = pl::isoDate(YearTo).toUtf8();
        Beside beside;
        int n = 0;
        for (auto _ : state) {
            const int cardId = (n++ * 7919) % CardCount + 1;
            std::vector<QStringList> cells;
            beside.ours([&] {
                for (const LedgerRow &row : store.rows(cardId, YearFrom, YearTo))
                    cells.push_back(row.cells);
                LedgerStore::stagePrint(*c.registry, *c.db, cells, heading);
                return cells.size();
            });
            state.PauseTiming();
            beside.direct([&] {
                list.bind(1, sqlite3_int64(cardId)).bind(2, from.constData()).bind(3, to.constData()).run();
                exec(registry, "BEGIN IMMEDIATE");
                clear.run();
                for (const QStringList &row : cells) {
                    QList<QByteArray> values;
                    for (const QString &cell : row)
                        values << cell.toUtf8();
                    for (int i = 0; i < values.size(); ++i)
                        insert.bind(i + 1, values[i].constData());
                    insert.bind(10, "Member").bind(11, "1").bind(12, "R1").bind(13, "period").bind(14, "Bench");
                    insert.run();
                }
                exec(registry, "COMMIT");
            });
            state.ResumeTiming();
        }
        beside.report(state);
    }
    sqlite3_close_v2(registry);
}
BENCHMARK(BM_LedgerPrintRows)->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Builds the benchmarks' large company file and holds a direct SQLite connection beside the
 * program's own one, plus the small helpers that run SQL directly and report timings. company()
 * builds one Company on first call: it copies the template file, opens it through the program's
 * Database, fills it in one transaction, and only then opens the raw connection, so the direct
 * side sees the committed rows. Direct runs a prepared statement on that raw connection. Beside
 * gathers run times of both sides and turns them into mean or median counters with their ratio.
 */
#include "bench/support/CirculationCompany.h"
#include "bench/support/RawConnection.h"

#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"

#include <QFile>

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace benchcirc {

namespace {

void fill(pl::Database &db)
{
    // One transaction around every insert, so the roughly two million rows are committed together
    // rather than one commit per row.
    pl::Transaction transaction(db);
    db.execute(QStringLiteral(
        "INSERT INTO Company (CompanyName, Address, city, phone) VALUES ('Bench', 'Road', 'Town', '1')"));
    for (int g = 1; g <= 10; ++g)
        db.execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays) "
                                  "VALUES (?, ?, 2, 1000, 14)"),
                   {g, QStringLiteral("Group %1").arg(g)});
    // Each card i goes to group i % 10 + 1, so card 10 lands in group 1 and card 11 in group 2.
    pl::Statement card = db.prepare(
        QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, "
                       "Name, Contact1, OT11, OT13) VALUES (?, ?, ?, ?, ?, ?, '98100', ?, 'Town')"));
    for (int i = 1; i <= CardCount; ++i)
        card.execute({i, i, i % 10 + 1, QStringLiteral("Group %1").arg(i % 10 + 1), QStringLiteral("R%1").arg(i),
                      QStringLiteral("Member %1").arg(i), QStringLiteral("Father %1").arg(i % 700)});
    pl::Statement book = db.prepare(QStringLiteral("INSERT INTO Book (BookID, AccessionNo, title, Author, Subject, "
                                                   "Publisher, Edition, Year, Pages, VOL, OT11, OT12, OT14) "
                                                   "VALUES (?, ?, ?, ?, 'Physics', ?, '1st', '2001', '200', '1', "
                                                   "'Rack', 'Topic', ?)"));
    for (int i = 1; i <= BookCount; ++i)
        book.execute({i, QString::number(i), QStringLiteral("Title %1").arg(i),
                      QStringLiteral("Author %1").arg(i % 977), QStringLiteral("Publisher %1").arg(i % 113),
                      QString::number(900000 + i)});
    pl::Statement voucher = db.prepare(QStringLiteral(
        "INSERT INTO Voucher (VoucherID, TransactionType, Date, SrNo, CardID, CardNo, AccessionNo, GroupID, GroupName, "
        "Name, RollNo, BookID, title, IssueID, DaysDelayed, TotalFine) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 'Group 1', ?, "
        "?, "
        "?, ?, ?, ?, ?)"));
    // Odd ids are issues and even ids are receipts; SrNo (i + 1) / 2 gives vouchers 1 and 2 the
    // number 1, and 3 and 4 the number 2. The date moves one day every 1000 vouchers, so voucher
    // 999 falls on FirstDay and voucher 1000 on the day after.
    for (int i = 1; i <= VoucherCount; ++i) {
        const bool issue = i % 2 == 1;
        // Every BusyEvery-th voucher goes to BusyCard; the rest cycle through the cards with i %
        // CardCount + 1.
        const int cardId = i % BusyEvery == 0 ? BusyCard : i % CardCount + 1;
        // Integer halving gives vouchers 2 and 3 the same book, book 2.
        const int bookId = (i / 2) % BookCount + 1;
        // Only receipts carry IssueID i - 1, 3 days delayed and a fine of 6.0; issues leave these
        // three null.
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
        // IssueID VoucherCount + i lies past the last voucher id.
        out.execute({VoucherCount + i, QStringLiteral("Member %1").arg(cardId), QStringLiteral("R%1").arg(cardId),
                     cardId, cardId, i});
    }
    transaction.commit();
}

} // namespace

Company::Company()
{
    m_home = std::make_unique<pltest::TestProgramFolder>();
    m_path = m_home->file(QStringLiteral("bench.mdb"));
    // The file is a copy of the folder's backup, so the template itself is never written.
    QFile::copy(m_home->file(QStringLiteral("DB/Quillon12_Backup.mdb")), m_path);
    db = pl::Database::open(m_path, pl::Settings::dataPassword());
    fill(*db);
    // Opened after fill() has committed, so the direct connection sees the filled file.
    raw = openDirect(QStringLiteral("bench.mdb"));
}

Company::~Company()
{
    // Only the raw connection is closed here; db is left to its own DatabasePtr.
    sqlite3_close_v2(raw);
}

QString Company::file(const QString &relative) const
{
    return m_home->file(relative);
}

sqlite3 *Company::openDirect(const QString &relative) const
{
    return benchraw::open(m_home->file(relative), pl::Settings::dataPassword());
}

Company &company()
{
    // A function-local static: built on first call, then shared by every benchmark in the program
    // run.
    static Company instance;
    return instance;
}

Direct::Direct(sqlite3 *db, const char *sql)
{
    // On failure the engine's message becomes the exception text.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

Direct::~Direct()
{
    sqlite3_finalize(m_stmt);
}

Direct &Direct::bind(int i, sqlite3_int64 v)
{
    // Indexes start at 1, as in SQLite's bind calls; each bind returns *this so calls chain.
    sqlite3_bind_int64(m_stmt, i, v);
    return *this;
}

Direct &Direct::bind(int i, double v)
{
    sqlite3_bind_double(m_stmt, i, v);
    return *this;
}

Direct &Direct::bind(int i, const char *v)
{
    // SQLITE_TRANSIENT makes the engine take its own copy, so v may go as soon as this returns.
    sqlite3_bind_text(m_stmt, i, v, -1, SQLITE_TRANSIENT);
    return *this;
}

sqlite3_int64 Direct::run()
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
    // Reset and cleared bindings let the same statement run again with none of the last run's
    // values.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return first;
}

sqlite3_int64 Direct::count()
{
    sqlite3_int64 rows = 0;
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

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

namespace {

double milliseconds(std::chrono::steady_clock::duration duration)
{
    // Converts to fractional milliseconds, so sub-millisecond runs are not truncated.
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The middle run; of an even number, the mean of the two in the middle.
double medianMs(std::vector<std::chrono::steady_clock::duration> runs)
{
    // Sorts the copy taken by value. Example: runs of 1, 2, 3 and 5 ms give middle 2 and a median
    // of (2 + 3) / 2 = 2.5 ms.
    std::sort(runs.begin(), runs.end());
    const std::size_t middle = runs.size() / 2;
    return runs.size() % 2 == 1 ? milliseconds(runs[middle])
                                : (milliseconds(runs[middle - 1]) + milliseconds(runs[middle])) / 2;
}

void reportBeside(benchmark::State &state, const char *ours, double oursMs, const char *direct, double directMs)
{
    state.counters[ours] = oursMs;
    state.counters[direct] = directMs;
    // A zero direct time reports a ratio of 0 rather than dividing by zero.
    state.counters["ratio"] = directMs > 0 ? oursMs / directMs : 0.0;
}

} // namespace

void Beside::report(benchmark::State &state) const
{
    if (m_direct.empty())
        return;
    const auto total = [](const Runs &runs) { return std::accumulate(runs.begin(), runs.end(), Runs::value_type{}); };
    // Both totals are divided by the number of direct runs: three direct runs totalling 30 ms
    // report 10 ms.
    const auto runs = double(m_direct.size());
    reportBeside(state, "ours_ms", milliseconds(total(m_ours)) / runs, "direct_ms",
                 milliseconds(total(m_direct)) / runs);
}

void Beside::reportMedians(benchmark::State &state) const
{
    // medianMs indexes the middle run, so both sides need at least one run.
    if (m_ours.empty() || m_direct.empty())
        return;
    reportBeside(state, "ours_median_ms", medianMs(m_ours), "direct_median_ms", medianMs(m_direct));
}

} // namespace benchcirc

#pragma once
// The circulation of a large company file for the benchmarks: 1,000,000 books, 10,000 cards and 1,000,000
// vouchers (a thousand a day from 1 April 2022, issues and returns in turn, so a month holds about 15,000 of
// each), the first 20,000 books out on loan. Built once per program run. Beside it a direct SQLCipher
// connection to the same file, and the helpers that time a figure beside the same SQL run directly.

#include "platform/data/Database.h"
#include "tests/support/TestProgramFolder.h"

#include <QDate>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>
#include <memory>
#include <vector>

namespace benchcirc {

constexpr int BookCount = 1000000;
constexpr int CardCount = 10000;
constexpr int VoucherCount = 1000000;
// Books 1-20000 are out: the first half for our returns, the second for the direct ones, enough for
// three repetitions of the save benchmarks.
constexpr int OutBooks = 20000;

// A busy member: every 125th voucher is theirs, close to 3,000 a year.
constexpr int BusyCard = 1;
constexpr int BusyEvery = 125;

inline const QDate FirstDay(2022, 4, 1);

class Company
{
public:
    Company();
    ~Company();

    // A data file of the program folder (its registry file "Companies12.mdb") opened directly.
    sqlite3 *openDirect(const QString &relative) const;
    QString file(const QString &relative) const;

    pl::DatabasePtr db;
    sqlite3 *raw = nullptr;

private:
    std::unique_ptr<pltest::TestProgramFolder> m_home;
    QString m_path;
};

Company &company();

// A statement prepared once on the direct connection, run with bound values.
class Direct
{
public:
    Direct(sqlite3 *db, const char *sql);
    ~Direct();
    Direct &bind(int i, sqlite3_int64 v);
    Direct &bind(int i, double v);
    Direct &bind(int i, const char *v);
    // Steps through every row, touching each column as a reader would; returns the first column of the first row.
    sqlite3_int64 run();
    // Steps through every row, touching each column; returns the number of rows.
    sqlite3_int64 count();

private:
    sqlite3_stmt *m_stmt = nullptr;
};

void exec(sqlite3 *db, const char *sql);

// Times the direct form beside ours; each run of ours is also timed here, so the ratio compares like with like.
class Beside
{
public:
    template<typename F>
    auto ours(F &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        auto result = work();
        m_ours.push_back(std::chrono::steady_clock::now() - start);
        return result;
    }
    // A run of ours timed by the case itself (from the user's action to the painted list); it is the
    // iteration's time too, for a case with manual time.
    void oursTook(benchmark::State &state, std::chrono::steady_clock::duration taken)
    {
        m_ours.push_back(taken);
        state.SetIterationTime(std::chrono::duration<double>(taken).count());
    }
    template<typename F>
    void direct(F &&work)
    {
        const auto start = std::chrono::steady_clock::now();
        work();
        m_direct.push_back(std::chrono::steady_clock::now() - start);
    }
    // The mean of each over the iterations (one direct run each), and their ratio.
    void report(benchmark::State &state) const;
    // The median run of each, and their ratio: for runs that wait on the disk, where one slow flush would decide
    // a mean.
    void reportMedians(benchmark::State &state) const;

private:
    using Runs = std::vector<std::chrono::steady_clock::duration>;
    Runs m_ours;
    Runs m_direct;
};

} // namespace benchcirc

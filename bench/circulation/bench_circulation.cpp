// The desk's work on a company of 1,000,000 books, 10,000 cards and 1,000,000 vouchers: each figure beside
// the same SQL run directly on SQLCipher through its C API, and the ratio of the two.

#include "bench/support/CirculationCompany.h"
#include "bench/support/DirectWriteBack.h"
#include "bench/support/ProgramWindows.h"
#include "circulation/rules/CirculationDesk.h"
#include "circulation/rules/VoucherStore.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/ChildWindow.h"
#include "core/windows/shell/Startup.h"
#include "platform/data/IdleWriteBack.h"
#include "platform/data/Settings.h"
#include "registers/rules/RegisterStore.h"
#include "tests/support/ScriptedPrompts.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <sys/types.h>

using namespace pagelark;
using namespace benchcirc;

namespace {

// Books on the shelf for the issue benchmarks, each used once per program run, whatever the repetitions.
constexpr int OurIssueBooksFrom = 100001;
constexpr int DirectIssueBooksFrom = 500001;
// And for the window's path.
constexpr int WindowIssueBooksFrom = 300001;
constexpr int WindowDirectBooksFrom = 700001;
constexpr int SaveIterations = 2000;
constexpr int WindowSaveIterations = 300;
// And for saves after a pause.
constexpr int IdleIssueBooksFrom = 900001;
constexpr int IdleDirectBooksFrom = 910001;
constexpr int IdleSaveIterations = 20;
// And for save cycles and lists read after a write-back.
constexpr int CycleIssueBooksFrom = 920001;
constexpr int ListIssueBooksFrom = 930001;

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
            return desk.lookupBook(QString::fromLatin1(accession), 0).has_value()
                   && desk.isIssued(QString::fromLatin1(accession));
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
        : db(db), card(db, "SELECT * FROM Card WHERE CardNo = ? ORDER BY CardID = ? DESC, CardID LIMIT 1"),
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
        insert.bind(1, id)
            .bind(2, "Issue")
            .bind(3, cardNo)
            .bind(4, cardNo)
            .bind(5, accession.constData())
            .bind(6, bookId)
            .run();
        markOut.bind(1, id).bind(2, cardNo).bind(3, cardNo).bind(4, bookId).run();
        exec(db, "COMMIT");
    }

    void giveBack(sqlite3_int64 cardNo, sqlite3_int64 bookId)
    {
        const QByteArray accession = QByteArray::number(bookId);
        exec(db, "BEGIN IMMEDIATE");
        // A return reads the card alone: no group, no count of the books held.
        card.bind(1, cardNo).bind(2, sqlite3_int64(0)).run();
        issued.bind(1, accession.constData()).bind(2, accession.constData()).bind(3, sqlite3_int64(0)).run();
        const sqlite3_int64 id = maxId.run() + 1;
        insert.bind(1, id)
            .bind(2, "Receipt")
            .bind(3, cardNo)
            .bind(4, cardNo)
            .bind(5, accession.constData())
            .bind(6, bookId)
            .bind(7, sqlite3_int64(1))
            .run();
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
    // Kept across repetitions: a book issued in one is out in the next.
    static int n = 0;
    for (auto _ : state) {
        VoucherEntry e;
        e.date = QDate(2025, 3, 10);
        e.srNo = QStringLiteral("1");
        e.cardNo = QString::number(n % CardCount + 1);
        e.accessionNo = QString::number(OurIssueBooksFrom + n);
        const SaveResult saved = beside.ours([&] { return desk.saveIssue(e); });
        if (saved.refusal != DeskRefusal::None) {
            state.SkipWithError("issue refused");
            break;
        }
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
    // Kept across repetitions: a book returned in one is on the shelf in the next.
    static int n = 0;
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
        if (saved.refusal != DeskRefusal::None) {
            state.SkipWithError("return refused");
            break;
        }
        state.PauseTiming();
        const int directBook = OutBooks / 2 + n + 1;
        beside.direct([&] { directSave.giveBack(directBook % CardCount + 1, directBook); });
        ++n;
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_SaveReturn)->Iterations(SaveIterations)->Unit(benchmark::kMillisecond);

// A save after the program has been idle a little over a second, so that the log was written back meanwhile:
// what a librarian's saves mostly are. Beside it the same save made directly after the same idle, once the log
// was written back directly as the program does it. Each save comes the same time after the save before it, whose
// write-back ran a second after it: a flush soon after another costs the disk far less than one after a pause, so
// a twin that saved right after the program's write-back would be measured at a disk still busy from it. The
// medians are reported: on a shared disk one slow flush would decide a mean of twenty saves.
void BM_SaveIssueAfterIdle(benchmark::State &state)
{
    Company &c = company();
    CirculationDesk desk(*c.db);
    DirectSave directSave(c.raw);
    DirectWriteBack directWriteBack(c.file(QStringLiteral("bench.mdb")), pl::Settings::dataPassword());
    Beside beside;
    constexpr int Pause = pl::idleWriteBack::IdleMs + 1100;
    static int n = 0;
    // The log the cases before left written back as well.
    directWriteBack.afterCommit();
    QTest::qWait(Pause);
    for (auto _ : state) {
        state.PauseTiming();
        VoucherEntry e;
        e.date = QDate(2025, 3, 10);
        e.srNo = QStringLiteral("1");
        e.cardNo = QString::number(n % CardCount + 1);
        e.accessionNo = QString::number(IdleIssueBooksFrom + n);
        state.ResumeTiming();
        const SaveResult saved = beside.ours([&] { return desk.saveIssue(e); });
        if (saved.refusal != DeskRefusal::None) {
            state.SkipWithError("issue refused");
            break;
        }
        state.PauseTiming();
        QTest::qWait(Pause);
        beside.direct([&] { directSave.issue(n % CardCount + 1, IdleDirectBooksFrom + n); });
        directWriteBack.afterCommit();
        QTest::qWait(Pause);
        ++n;
        state.ResumeTiming();
    }
    beside.reportMedians(state);
}
BENCHMARK(BM_SaveIssueAfterIdle)->Iterations(IdleSaveIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

// The flushes of this process from start() to the number count() gives, as strace counts them (every thread).
class FlushCount
{
public:
    bool start()
    {
        m_output = QDir::temp().filePath(
            QStringLiteral("bench-flushes-%1.txt").arg(QCoreApplication::applicationPid()));
        m_strace.start(QStringLiteral("strace"),
                       {QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-e"),
                        QStringLiteral("trace=fsync,fdatasync"), QStringLiteral("-o"), m_output, QStringLiteral("-p"),
                        QString::number(QCoreApplication::applicationPid())});
        if (!m_strace.waitForStarted())
            return false;
        // Every thread traced before the first flush that counts.
        for (int tries = 0; tries < 500; ++tries) {
            if (allThreadsTraced())
                return true;
            QTest::qWait(10);
        }
        return false;
    }

    int count()
    {
        ::kill(pid_t(m_strace.processId()), SIGINT);
        m_strace.waitForFinished(30000);
        QFile summary(m_output);
        int flushes = 0;
        if (summary.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : summary.readAll().split('\n')) {
                const QList<QByteArray> fields = line.simplified().split(' ');
                if (fields.size() >= 5 && (fields.last() == "fsync" || fields.last() == "fdatasync"))
                    flushes += fields.at(3).toInt();
            }
        }
        QFile::remove(m_output);
        return flushes;
    }

private:
    static bool allThreadsTraced()
    {
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task + QStringLiteral("/status")));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("TracerPid:") && line.mid(10).trimmed() == "0")
                    return false;
            }
        }
        return true;
    }

    QProcess m_strace;
    QString m_output;
};

// The flushes of a save cycle at a desk's pace: a save, then a little over a second of idleness in which the
// program writes the log back. Beside it the same cycle directly: the same save, and the log written back directly
// as the program does it.
void BM_SaveCycleFlushes(benchmark::State &state)
{
    Company &c = company();
    CirculationDesk desk(*c.db);
    DirectSave directSave(c.raw);
    DirectWriteBack directWriteBack(c.file(QStringLiteral("bench.mdb")), pl::Settings::dataPassword());
    constexpr int Cycles = 5;
    static int n = 0;
    double ours = 0;
    double direct = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTest::qWait(1100);
        FlushCount counted;
        if (!counted.start()) {
            state.SkipWithError("strace cannot follow this process");
            break;
        }
        for (int cycle = 0; cycle < Cycles; ++cycle, ++n) {
            VoucherEntry e;
            e.date = QDate(2025, 3, 10);
            e.srNo = QStringLiteral("1");
            e.cardNo = QString::number(n % CardCount + 1);
            e.accessionNo = QString::number(CycleIssueBooksFrom + n);
            if (desk.saveIssue(e).refusal != DeskRefusal::None) {
                state.SkipWithError("issue refused");
                return;
            }
            QTest::qWait(1100);
        }
        ours = double(counted.count()) / Cycles;
        QTest::qWait(1100);
        FlushCount countedDirectly;
        countedDirectly.start();
        for (int cycle = 0; cycle < Cycles; ++cycle, ++n) {
            directSave.issue(n % CardCount + 1, CycleIssueBooksFrom + n);
            directWriteBack.afterCommit();
            QTest::qWait(1100);
        }
        direct = double(countedDirectly.count()) / Cycles;
        state.ResumeTiming();
    }
    state.counters["ours_flushes"] = ours;
    state.counters["direct_flushes"] = direct;
    state.counters["ratio"] = direct > 0 ? ours / direct : 0.0;
}
BENCHMARK(BM_SaveCycleFlushes)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The pending books read right after a write-back, against the same read warm: the write-back leaves the
// connection its pages. Beside it the same SQL directly, its log written back as well by a connection of its
// own.
void BM_PendingAfterWriteBack(benchmark::State &state)
{
    Company &c = company();
    CirculationDesk desk(*c.db);
    DirectSave directSave(c.raw);
    DirectWriteBack directWriteBack(c.file(QStringLiteral("bench.mdb")), pl::Settings::dataPassword());
    RegisterStore store(*c.db);
    const FieldFilters noFilter{{ListField::AccessionNo, {}}, {ListField::Name, {}}};
    const pl::BoundSql statement = RegisterStore::pendingStatement(noFilter);
    Direct pending(c.raw, statement.sql.toUtf8().constData());
    Beside beside;
    std::chrono::steady_clock::duration warm{};
    static int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        VoucherEntry e;
        e.date = QDate(2025, 3, 10);
        e.srNo = QStringLiteral("1");
        e.cardNo = QString::number(n % CardCount + 1);
        e.accessionNo = QString::number(ListIssueBooksFrom + n);
        directSave.issue(n % CardCount + 1, ListIssueBooksFrom + 500 + n);
        directWriteBack.afterCommit();
        if (desk.saveIssue(e).refusal != DeskRefusal::None) {
            state.SkipWithError("issue refused");
            break;
        }
        ++n;
        // Both read once after the saves, each of which had the other connection read its pages afresh.
        store.pendingBooks(noFilter);
        pending.count();
        QTest::qWait(1100);
        state.ResumeTiming();
        benchmark::DoNotOptimize(beside.ours([&] { return store.pendingBooks(noFilter).size(); }));
        state.PauseTiming();
        beside.direct([&] { pending.count(); });
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(store.pendingBooks(noFilter).size());
        warm += std::chrono::steady_clock::now() - start;
        state.ResumeTiming();
    }
    beside.report(state);
    if (state.iterations() > 0)
        state.counters["warm_ms"] = std::chrono::duration<double, std::milli>(warm).count()
                                    / double(state.iterations());
}
BENCHMARK(BM_PendingAfterWriteBack)->Iterations(IdleSaveIterations)->Unit(benchmark::kMillisecond)->UseRealTime();

// The program's windows on the benchmark company, with scripted answers to their questions.
class Desk
{
public:
    Desk() : windows(company().db), prompts(windows.prompts) { openSystemDataFiles(program()); }

    benchwin::ProgramWindows windows;
    pltest::ScriptedPrompts *prompts;
};

Desk *openDesk = nullptr;

// Closed while the application still runs: the cipher library is gone by the time static objects go.
void closeDesk()
{
    delete openDesk;
    openDesk = nullptr;
}

Desk &desk()
{
    if (!openDesk) {
        qAddPostRoutine(closeDesk);
        openDesk = new Desk;
    }
    return *openDesk;
}

void typeAndEnter(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The desk as the user works it: date, card and book typed into the window, then Save pressed; timed from
// the press until the window is clean again, every commit the window makes and its messages (answered at
// once: OK, and No to printing) included. No slip is staged after that No, so the window commits once, on
// the company file; beside it the same SQL directly, in one commit as well.
void BM_WindowSave(benchmark::State &state)
{
    Company &c = company();
    Desk &d = desk();
    const bool issue = state.range(0) == 0;
    VoucherWindow *w = issue ? static_cast<VoucherWindow *>(showWindow<frmBookIssue>())
                             : static_cast<VoucherWindow *>(showWindow<frmBookReceipt>());
    DirectSave directSave(c.raw);
    Beside beside;
    // Kept across repetitions: each book moves once. Returns take the out books after the store's cases.
    static int issued = 0;
    static int returned = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int n = issue ? issued++ : returned++;
        const int bookId = issue ? WindowIssueBooksFrom + n : 3 * SaveIterations + n + 1;
        const int cardNo = bookId % CardCount + 1;
        w->dtpDate->setDate(QDate(2025, 3, 10));
        typeAndEnter(w->txtCardNo, QString::number(cardNo));
        typeAndEnter(w->txtAccessionNo, QString::number(bookId));
        const std::size_t shownBefore = d.prompts->shown.size();
        d.prompts->answers = {pl::MessageAnswer::Ok, pl::MessageAnswer::No};
        state.ResumeTiming();
        beside.ours([&] {
            w->cmdsave->click();
            w->repaint();
            return 0;
        });
        state.PauseTiming();
        const QStringList shown = d.prompts->shownTexts().mid(qsizetype(shownBefore));
        if (!shown.contains(issue ? QStringLiteral("Book has been Issued") : QStringLiteral("Book has been Receipt"))) {
            const std::string why = ("not saved: " + shown.join(QStringLiteral(" / "))).toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        beside.direct([&] {
            if (issue)
                directSave.issue(n % CardCount + 1, WindowDirectBooksFrom + n);
            else
                directSave.giveBack((OutBooks / 2 + 3 * SaveIterations + n + 1) % CardCount + 1,
                                    OutBooks / 2 + 3 * SaveIterations + n + 1);
        });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_WindowSave)
    ->ArgName("return")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(WindowSaveIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SearchPanelWithFilter(benchmark::State &state)
{
    Company &c = company();
    const bool books = state.range(0) == 1;
    CirculationCardStore cards(*c.db);
    BookCirculation bookReads(*c.db);
    Direct cardSql(c.raw, "SELECT CardID, Name, GroupName, RollNo, CardNo, OT11, OT13 FROM Card WHERE 1 AND "
                          "Name >= ? AND Name < ? ORDER BY Name, CardID LIMIT ?");
    Direct bookSql(c.raw, "SELECT BookID, title, Author, Publisher, Subject, OT11, OT12, AccessionVal, BarcodeVal "
                          "FROM Book WHERE 1 AND title >= ? AND title < ? AND title IS NOT NULL "
                          "ORDER BY title, AccessionVal, BarcodeVal, BookID LIMIT ?");
    const QString prefix = books ? QStringLiteral("Title 12") : QStringLiteral("Member 12");
    const QByteArray low = prefix.toUtf8();
    const QByteArray high = (prefix + QString::fromUcs4(U"\U0010FFFF")).toUtf8();
    Beside beside;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = beside.ours([&] {
            return books ? bookReads.search({prefix, {}, {}, {}}, 500).size()
                         : cards.search({prefix, {}, {}, {}}, 500).size();
        });
        state.PauseTiming();
        beside.direct([&] {
            (books ? bookSql : cardSql)
                .bind(1, low.constData())
                .bind(2, high.constData())
                .bind(3, sqlite3_int64(500))
                .run();
        });
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    beside.report(state);
}
BENCHMARK(BM_SearchPanelWithFilter)->ArgName("books")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opening a search list with its boxes empty: every card or book matches, and the list reads what it shows
// (two pages of 200, as the list asks while it lays itself out), whatever the number of rows behind them.
// Beside it the same statements on SQLCipher directly: the run of NULL names or titles, the first page, and
// the second page sought from the last row of the first.
void BM_OpenSearchList(benchmark::State &state)
{
    Company &c = company();
    const bool books = state.range(0) == 1;
    constexpr int Page = 200;
    const char *cardNulls = "SELECT CardID, Name, GroupName, RollNo, CardNo, OT11, OT13 FROM Card WHERE 1 AND "
                            "Name IS NULL ORDER BY Name, CardID LIMIT ?";
    const char *cardFirst = "SELECT CardID, Name, GroupName, RollNo, CardNo, OT11, OT13 FROM Card WHERE 1 AND "
                            "Name IS NOT NULL ORDER BY Name, CardID LIMIT ?";
    const char *cardNext = "SELECT CardID, Name, GroupName, RollNo, CardNo, OT11, OT13 FROM Card WHERE 1 AND "
                           "Name >= ? AND (Name, CardID) > (?, ?) ORDER BY Name, CardID LIMIT ?";
    const char *bookNulls = "SELECT BookID, title, Author, Publisher, Subject, OT11, OT12, AccessionVal, BarcodeVal "
                            "FROM Book WHERE 1 AND title IS NULL ORDER BY title, AccessionVal, BarcodeVal, BookID "
                            "LIMIT ?";
    const char *bookFirst = "SELECT BookID, title, Author, Publisher, Subject, OT11, OT12, AccessionVal, BarcodeVal "
                            "FROM Book WHERE 1 AND title IS NOT NULL ORDER BY title, AccessionVal, BarcodeVal, BookID "
                            "LIMIT ?";
    const char *bookNext = "SELECT BookID, title, Author, Publisher, Subject, OT11, OT12, AccessionVal, BarcodeVal "
                           "FROM Book WHERE 1 AND title >= ? AND (title, AccessionVal, BarcodeVal, BookID) > "
                           "(?, ?, ?, ?) ORDER BY title, AccessionVal, BarcodeVal, BookID LIMIT ?";
    Direct nulls(c.raw, books ? bookNulls : cardNulls);
    Direct first(c.raw, books ? bookFirst : cardFirst);
    Direct next(c.raw, books ? bookNext : cardNext);
    // Where the second page starts: the last row of the first.
    QVariantList last;
    {
        const char *lastOfFirst = books ? "SELECT title, AccessionVal, BarcodeVal, BookID FROM Book WHERE title IS "
                                          "NOT NULL ORDER BY title, AccessionVal, BarcodeVal, BookID LIMIT 1 OFFSET ?"
                                        : "SELECT Name, CardID FROM Card WHERE Name IS NOT NULL "
                                          "ORDER BY Name, CardID LIMIT 1 OFFSET ?";
        pl::Recordset rs = c.db->query(QString::fromLatin1(lastOfFirst), {Page - 1});
        if (rs.next())
            for (int i = 0; i < (books ? 4 : 2); ++i)
                last << rs.value(i);
    }
    const QByteArray lastText = last.value(0).toString().toUtf8();
    Beside beside;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = beside.ours([&] {
            if (books) {
                BookSearchList list({});
                return list.next(*c.db, Page).size() + list.next(*c.db, Page).size();
            }
            CardSearchList list({});
            return list.next(*c.db, Page).size() + list.next(*c.db, Page).size();
        });
        state.PauseTiming();
        beside.direct([&] {
            nulls.bind(1, sqlite3_int64(Page)).run();
            first.bind(1, sqlite3_int64(Page)).run();
            next.bind(1, lastText.constData()).bind(2, lastText.constData());
            if (books)
                next.bind(3, last.value(1).toDouble())
                    .bind(4, last.value(2).toDouble())
                    .bind(5, sqlite3_int64(last.value(3).toLongLong()))
                    .bind(6, sqlite3_int64(Page));
            else
                next.bind(3, sqlite3_int64(last.value(1).toLongLong())).bind(4, sqlite3_int64(Page));
            next.run();
        });
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["rows_behind"] = books ? double(BookCount) : double(CardCount);
    beside.report(state);
}
BENCHMARK(BM_OpenSearchList)->ArgName("books")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

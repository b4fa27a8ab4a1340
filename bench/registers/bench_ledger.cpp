// The member ledger on the benchmarks' large company (10,000 cards, 1,000,000 vouchers): a card's ledger
// for a year, the ledger window listing the busy card's year, and the staging rows of its print, each beside
// the same SQL run directly on SQLCipher through its C API, and the ratio of the two.

#include "bench/support/CirculationCompany.h"
#include "bench/support/PaintedList.h"
#include "bench/support/ProgramWindows.h"
#include "core/windows/controls/ChildWindow.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "registers/rules/LedgerStore.h"
#include "registers/windows/frmLedger.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

using namespace pagelark;
using namespace benchcirc;

namespace {

// The company's issues fall on the even card numbers (about 36 a year each): spread over those.
int cardWithIssues(int n)
{
    return (n * 7919) % (CardCount / 2) * 2 + 2;
}

const QDate YearFrom(2023, 4, 1);
const QDate YearTo(2024, 3, 31);

// A card's ledger for a year: the list the window fills, for an ordinary card and for the busy one.
void BM_LedgerYear(benchmark::State &state)
{
    const bool busy = state.range(0) == 1;
    Company &c = company();
    LedgerStore store(*c.db);
    const QByteArray sql = LedgerStore::rowsStatement(0, YearFrom, YearTo).sql.toUtf8();
    Direct direct(c.raw, sql.constData());
    const QByteArray from = pl::isoDate(YearFrom).toUtf8();
    const QByteArray to = pl::isoDate(YearTo).toUtf8();
    Beside beside;
    std::size_t rows = 0;
    int n = 0;
    for (auto _ : state) {
        const int cardId = busy ? BusyCard : cardWithIssues(n++);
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
BENCHMARK(BM_LedgerYear)->ArgName("busy")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The ledger window with the busy card's number typed (and Enter pressed: the member shows) and the year
// picked; OK lists the card's issues, timed until the list is painted.
void BM_LedgerWindowYear(benchmark::State &state)
{
    Company &c = company();
    const benchwin::ProgramWindows &windows = benchwin::programWindows([] { return company().db; });
    frmLedger *window = showWindow<frmLedger>();
    benchwin::ListPaintWatch watch(window);
    watch.waitForPaint();
    window->txtCardNo->setFocus();
    QTest::keyClicks(window->txtCardNo, QString::number(BusyCard));
    QTest::keyClick(window->txtCardNo, Qt::Key_Return);
    if (!windows.prompts->shown.empty() || !window->dtpFromDate->offer(YearFrom) || !window->dtpToDate->offer(YearTo)) {
        state.SkipWithError("the card or the year was refused");
        benchwin::ProgramWindows::close(window);
        return;
    }
    const pl::BoundSql statement = LedgerStore::rowsStatement(BusyCard, YearFrom, YearTo);
    Direct direct(c.raw, statement.sql.toUtf8().constData());
    const QByteArray from = pl::isoDate(YearFrom).toUtf8();
    const QByteArray to = pl::isoDate(YearTo).toUtf8();
    Beside beside;
    for (auto _ : state) {
        const auto taken = watch.untilPainted([&] { QTest::mouseClick(window->cmdOK, Qt::LeftButton); });
        beside.oursTook(state, taken);
        beside.direct([&] {
            direct.bind(1, sqlite3_int64(BusyCard)).bind(2, from.constData()).bind(3, to.constData()).count();
        });
    }
    state.counters["rows"] = double(benchwin::listOf(window)->model()->rowCount());
    beside.report(state);
    state.SetLabel(c.db->queryPlan(statement).join(QStringLiteral(" | ")).toStdString());
    benchwin::ProgramWindows::close(window);
}
BENCHMARK(BM_LedgerWindowYear)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same year's card ledger staged for its print: the list read, then Printing emptied and written in
// one transaction.
void BM_LedgerPrintRows(benchmark::State &state)
{
    Company &c = company();
    LedgerStore store(*c.db);
    const LedgerHeading heading{QStringLiteral("Member"), QStringLiteral("1"), QStringLiteral("R1"), YearFrom, YearTo};
    const pl::DatabasePtr registryDb = pl::Database::open(c.file(QStringLiteral("Companies12.mdb")),
                                                          pl::Settings::dataPassword());
    sqlite3 *registry = c.openDirect(QStringLiteral("Companies12.mdb"));
    {
        Direct clear(registry, "DELETE FROM Printing");
        QString columns, marks;
        for (int i = 1; i <= 13; ++i)
            columns += QStringLiteral("T%1, ").arg(i);
        for (int i = 1; i <= 7; ++i)
            columns += QStringLiteral("c%1%2").arg(QString::number(i), i < 7 ? QStringLiteral(", ") : QString());
        const QByteArray insertSql = QStringLiteral("INSERT INTO Printing (%1) VALUES (%2)")
                                         .arg(columns, QStringLiteral("?, ").repeated(19) + u'?')
                                         .toUtf8();
        Direct insert(registry, insertSql.constData());
        const QByteArray listSql = LedgerStore::rowsStatement(0, YearFrom, YearTo).sql.toUtf8();
        Direct list(c.raw, listSql.constData());
        const QByteArray from = pl::isoDate(YearFrom).toUtf8();
        const QByteArray to = pl::isoDate(YearTo).toUtf8();
        Beside beside;
        int n = 0;
        for (auto _ : state) {
            const int cardId = cardWithIssues(n++);
            std::vector<QStringList> cells;
            beside.ours([&] {
                for (const ListRow &row : store.rows(cardId, YearFrom, YearTo))
                    cells.push_back(row.cells());
                LedgerStore::stagePrint(RegistryFile(*registryDb), CompanyFile(*c.db), cells, heading);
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

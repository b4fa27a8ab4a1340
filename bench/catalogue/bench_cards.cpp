// The card list, card saves and the card export on 10,000 member cards; the list and the saves beside the
// same SQL run directly on SQLCipher through its C API with the program's settings, and the ratio.

#include "bench/support/CirculationCompany.h"
#include "bench/support/PaintedList.h"
#include "bench/support/ProgramWindows.h"
#include "bench/support/RawConnection.h"
#include "catalogue/rules/CardSheet.h"
#include "catalogue/rules/CardStore.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

using namespace pagelark;

namespace {

// Sets the fixture's card count, 1 to 10,000. BM_SaveNewCard adds cards beyond it, so later
// benchmarks in the same run can see more rows.
constexpr int CardCount = 10000;

// Shared fixture, built once per process. It copies the backup database into Data/cards.mdb, fills
// 20 groups and the cards through the program's own connection, and only then opens a second raw
// SQLCipher connection on the same file. Both connections therefore see identical committed data.
class Members
{
public:
    Members()
    {
        const QString file = m_home.file(QStringLiteral("Data/cards.mdb"));
        QDir().mkpath(m_home.file(QStringLiteral("Data")));
        // QFile::copy does not overwrite an existing file, so this depends on the test folder
        // starting without Data/cards.mdb.
        QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), file);
        m_db = pl::Database::open(file, pl::Settings::dataPassword());
        // One transaction wraps all 20 group inserts and 10,000 card inserts, so they commit
        // together at the commit below.
        pl::Transaction transaction(*m_db);
        for (int g = 1; g <= 20; ++g)
            m_db->execute(QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, MaxBooks) VALUES (?, ?, 3)"),
                          {g, QStringLiteral("Class %1").arg(g)});
        CardStore cards(*m_db);
        for (int i = 1; i <= CardCount; ++i) {
            CardRecord card;
            card.cardNo = i;
            // Group ids cycle through 1..20 and match the Group1 rows inserted above. For example,
            // i=1 gives 2, i=19 gives 20 and i=20 gives 1. groupName uses the same formula.
            card.groupId = i % 20 + 1;
            card.groupName = QStringLiteral("Class %1").arg(i % 20 + 1);
            card.rollNo = QStringLiteral("R-%1").arg(i);
            card.name = QStringLiteral("Member number %1").arg(i);
            card.fatherName = QStringLiteral("Father of %1").arg(i);
            card.address = QStringLiteral("House %1, Main Road").arg(i % 500);
            card.city = QStringLiteral("City %1").arg(i % 40);
            card.distt = QStringLiteral("District %1").arg(i % 12);
            // The number is padded to five digits, so i=42 gives "9814000042".
            card.contact1 = QStringLiteral("98140%1").arg(i, 5, 10, QLatin1Char('0'));
            // Validity dates spread over 730 days from 2024-01-01. For example, i=100 gives
            // 2024-04-10, and i=730 wraps back to 2024-01-01.
            card.validUpto = QDate(2024, 1, 1).addDays(i % 730);
            cards.add(card);
        }
        transaction.commit();
        // The raw connection is opened after the commit, with the same password as the program's
        // connection.
        m_raw = benchraw::open(file, pl::Settings::dataPassword());
        m_windows = std::make_unique<benchwin::ProgramWindows>(m_db);
    }
    // The windows go first and then the raw handle. Members are then destroyed in reverse order,
    // so m_db is released before m_home.
    ~Members()
    {
        m_windows.reset();
        sqlite3_close_v2(m_raw);
    }

    pl::Database &db() { return *m_db; }
    sqlite3 *raw() { return m_raw; }
    QString file(const QString &name) { return m_home.file(name); }

private:
    pltest::TestProgramFolder m_home;
    pl::DatabasePtr m_db;
    sqlite3 *m_raw = nullptr;
    std::unique_ptr<benchwin::ProgramWindows> m_windows;
};

Members *openMembers = nullptr;

// Closed while the application still runs: the cipher library is gone by the time static objects go.
void closeMembers()
{
    delete openMembers;
    openMembers = nullptr;
}

// The first caller pays the whole setup cost. Every benchmark here calls this before its timing
// loop starts. qAddPostRoutine runs closeMembers when the application object is destroyed.
Members &members()
{
    if (!openMembers) {
        qAddPostRoutine(closeMembers);
        openMembers = new Members;
    }
    return *openMembers;
}

// The list's statement and ours side by side: filter 0 is every card, 1 the cards valid within a year.
void BM_CardList(benchmark::State &state)
{
    CardStore cards(members().db());
    // A range of 0 lists every card. Any other value lists cards valid from 2024-04-01 to
    // 2025-03-31.
    const CardListFilter filter = state.range(0) == 0
                                      ? CardListFilter::all()
                                      : CardListFilter::validBetween(QDate(2024, 4, 1), QDate(2025, 3, 31));
    const pl::BoundSql statement = CardStore::listStatement(filter);
    // The raw statement is prepared from exactly the SQL text the store builds for this filter.
    benchcirc::Direct direct(members().raw(), statement.sql.toUtf8().constData());
    const QByteArray from = pl::isoDate(QDate(2024, 4, 1)).toUtf8();
    const QByteArray to = pl::isoDate(QDate(2025, 3, 31)).toUtf8();
    benchcirc::Beside beside;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = beside.ours([&] { return cards.list(filter).size(); });
        // The direct run happens with the benchmark clock paused, so the reported time covers only
        // the store's list.
        state.PauseTiming();
        beside.direct([&] {
            // Only the validity filter carries parameters. These are bound as ISO date text in
            // positions 1 and 2, the same dates as the filter.
            if (!statement.params.isEmpty())
                direct.bind(1, from.constData()).bind(2, to.constData());
            direct.count();
        });
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    beside.report(state);
}
BENCHMARK(BM_CardList)->ArgName("valid")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The card window as the user opens it (from the menu, into the main window): built, its list of every card
// filled, shown, until the list is painted.
void BM_CardWindowList(benchmark::State &state)
{
    // This benchmark uses manual time, so each iteration counts only what untilPainted measured,
    // not closing the window or the direct count.
    const pl::BoundSql statement = CardStore::listStatement(CardListFilter::all());
    benchcirc::Direct direct(members().raw(), statement.sql.toUtf8().constData());
    // Only paints of frmLibraryCard windows are watched.
    benchwin::ListPaintWatch watch([](const QWidget *w) { return qobject_cast<const frmLibraryCard *>(w); });
    benchcirc::Beside beside;
    double rows = 0;
    int paints = 0;
    for (auto _ : state) {
        frmLibraryCard *window = nullptr;
        const auto taken = watch.untilPainted([&] {
            // The window is requested from the registry on every iteration, because the previous
            // one was closed at the end of the loop body.
            window = pl::WindowRegistry::instance().window<frmLibraryCard>();
            window->Show();
        });
        beside.oursTook(state, taken);
        paints += watch.paintsOnceSettled();
        // The row count is read before close, while the window still exists.
        rows = double(window->listedCards().size());
        benchwin::ProgramWindows::close(window);
        // Forgetting the closed window keeps its paints out of the next opening's count.
        watch.forget();
        beside.direct([&] { direct.count(); });
    }
    state.counters["rows"] = rows;
    // The list's paint passes per opening, the window closed and its frame gone before the next.
    state.counters["paints"] = double(paints) / double(state.iterations());
    beside.report(state);
    state.SetLabel(members().db().queryPlan(statement).join(QStringLiteral(" | ")).toStdString());
}
BENCHMARK(BM_CardWindowList)->Unit(benchmark::kMillisecond)->UseManualTime();

// The card window open with its validity panel showing a year; Search lists the cards valid until a day of
// it, timed until the list is painted.
void BM_CardWindowValidity(benchmark::State &state)
{
    const QDate from(2024, 4, 1);
    const QDate to(2025, 3, 31);
    const pl::BoundSql statement = CardStore::listStatement(CardListFilter::validBetween(from, to));
    benchcirc::Direct direct(members().raw(), statement.sql.toUtf8().constData());
    const QByteArray fromText = pl::isoDate(from).toUtf8();
    const QByteArray toText = pl::isoDate(to).toUtf8();
    // The window is opened and painted once before the loop, so this first paint is not counted.
    // Each iteration then times only the Search click.
    frmLibraryCard *window = pl::WindowRegistry::instance().window<frmLibraryCard>();
    benchwin::ListPaintWatch watch(window);
    window->show();
    watch.waitForPaint();
    benchcirc::Beside beside;
    for (auto _ : state) {
        // The validity panel is shown and both dates are offered again on every pass before Search
        // is clicked.
        QTest::mouseClick(window->cmdValidity, Qt::LeftButton);
        window->dtpFromDate->offer(from);
        window->dtpToDate->offer(to);
        const auto taken = watch.untilPainted([&] { QTest::mouseClick(window->cmdSearch, Qt::LeftButton); });
        beside.oursTook(state, taken);
        beside.direct([&] { direct.bind(1, fromText.constData()).bind(2, toText.constData()).count(); });
    }
    state.counters["rows"] = double(window->listedCards().size());
    beside.report(state);
    state.SetLabel(members().db().queryPlan(statement).join(QStringLiteral(" | ")).toStdString());
    // The window stays open across all iterations and is closed only after its row count and plan
    // are recorded.
    benchwin::ProgramWindows::close(window);
}
BENCHMARK(BM_CardWindowValidity)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same reads and insert as a new card's save, committed as ours is.
struct DirectCardSave
{
    // All five statements are prepared once on the raw connection. The insert fixes every column
    // except CardID and CardNo, which are bound per call.
    explicit DirectCardSave(sqlite3 *db)
        : db(db), maxNo(db, "SELECT Max(CardNo) FROM Card"),
          group(db, "SELECT * FROM Group1 WHERE GroupName = ? ORDER BY GroupID LIMIT 1"),
          maxId(db, "SELECT Max(CardID) FROM Card"),
          insert(db, "INSERT INTO Card (CardID, CardNo, GroupID, GroupName, RollNo, Name, Contact1, Contact2, OT11, "
                     "OT12, OT13, OT14, OT15, Remarks, OD1) VALUES (?, ?, 7, 'Class 7', '', 'New member', '', '', '', "
                     "'', '', '', '', '', '2026-03-31')"),
          remove(db, "DELETE FROM Card WHERE CardID = ?")
    {
    }

    void save()
    {
        // The next card number and the group lookup are read before the write transaction, and the
        // group row is read but not used.
        const sqlite3_int64 cardNo = maxNo.run() + 1;
        group.bind(1, "Class 7").run();
        // BEGIN IMMEDIATE takes the write lock before Max(CardID) is read, so the id is derived
        // and inserted inside one write transaction.
        benchcirc::exec(db, "BEGIN IMMEDIATE");
        const sqlite3_int64 id = maxId.run() + 1;
        insert.bind(1, id).bind(2, cardNo).run();
        benchcirc::exec(db, "COMMIT");
    }

    void replace(sqlite3_int64 cardId, sqlite3_int64 cardNo)
    {
        // Delete and re-insert commit together, so the row briefly missing is never visible
        // outside this transaction. The row's other columns become the insert's fixed values.
        benchcirc::exec(db, "BEGIN IMMEDIATE");
        remove.bind(1, cardId).run();
        insert.bind(1, cardId).bind(2, cardNo).run();
        benchcirc::exec(db, "COMMIT");
    }

    sqlite3 *db;
    benchcirc::Direct maxNo, group, maxId, insert, remove;
};

// Each iteration adds one card through the store and one through the direct save, so the Card
// table grows by two rows per iteration.
void BM_SaveNewCard(benchmark::State &state)
{
    CardStore cards(members().db());
    DirectCardSave direct(members().raw());
    benchcirc::Beside beside;
    for (auto _ : state) {
        benchmark::DoNotOptimize(beside.ours([&] {
            CardRecord card;
            card.cardNo = cards.nextCardNo();
            cards.takeGroupByName(card, QStringLiteral("Class 7"));
            card.name = QStringLiteral("New member");
            card.validUpto = QDate(2026, 3, 31);
            return cards.add(card);
        }));
        state.PauseTiming();
        beside.direct([&] { direct.save(); });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_SaveNewCard)->Unit(benchmark::kMillisecond);

void BM_ModifyCard(benchmark::State &state)
{
    CardStore cards(members().db());
    // Cards 5000 and 5001 come from the fixture, and find's result is dereferenced without a
    // check. The store rewrites 5000 and the direct path rewrites 5001, so neither side touches
    // the other's row.
    CardRecord card = *cards.find(5000);
    DirectCardSave direct(members().raw());
    const CardRecord other = *cards.find(5001);
    benchcirc::Beside beside;
    for (auto _ : state) {
        // Remarks take a value from the benchmark state, so each save writes remarks text built
        // from the state's count.
        card.remarks = QString::number(state.iterations());
        beside.ours([&] {
            cards.replace(card);
            return 0;
        });
        state.PauseTiming();
        beside.direct([&] { direct.replace(other.cardId, other.cardNo); });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_ModifyCard)->Unit(benchmark::kMillisecond);

void BM_ExportCards(benchmark::State &state)
{
    CardStore cards(members().db());
    std::vector<qint64> keys;
    // The card ids are gathered once outside the loop, so only the export is timed. Every
    // iteration exports the full list to the same path in the test folder.
    for (const CardListRow &row : cards.list(CardListFilter::all()))
        keys.push_back(row.cardId);
    const QString path = members().file(QStringLiteral("export.xlsx"));
    for (auto _ : state)
        benchmark::DoNotOptimize(CardSheet::exportCards(members().db(), keys, QStringLiteral("Library"), path));
}
BENCHMARK(BM_ExportCards)->Unit(benchmark::kMillisecond);

} // namespace

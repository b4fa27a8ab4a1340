// The registers on a company of 1,000,000 books, 10,000 cards and 1,000,000 vouchers: a month's issue or return
// register, the pending books list and a register printed to PDF, each beside the same SQL run directly on
// SQLCipher through its C API, with the ratio and the query plan of each list. The window cases time what the
// user waits for: from the click or key that fills the list until the list is painted.

#include "bench/support/CirculationCompany.h"
#include "bench/support/PaintedList.h"
#include "bench/support/ProgramWindows.h"
#include "core/windows/controls/ChildWindow.h"
#include "platform/data/Settings.h"
#include "platform/report/ReportDocument.h"
#include "registers/rules/RegisterPrint.h"
#include "registers/rules/RegisterStore.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "registers/windows/frmBookReceiptRegister.h"
#include "registers/windows/frmPendingBooks.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace pagelark;
using namespace benchcirc;

namespace {

// A month in the second year of the vouchers.
const DateRange Month{QDate(2023, 5, 1), QDate(2023, 5, 31)};
const DateRange TwoMonths{QDate(2023, 5, 1), QDate(2023, 6, 30)};

const FieldFilters NoFilter{{ListField::AccessionNo, {}}, {ListField::Name, {}}};

Direct &bindAll(Direct &statement, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &value = params.at(i);
        if (value.typeId() == QMetaType::QString)
            statement.bind(i + 1, value.toString().toUtf8().constData());
        else if (value.typeId() == QMetaType::Double)
            statement.bind(i + 1, value.toDouble());
        else
            statement.bind(i + 1, sqlite3_int64(value.toLongLong()));
    }
    return statement;
}

QString planOf(pl::Database &db, const pl::BoundSql &statement)
{
    return db.queryPlan(statement).join(QStringLiteral(" | "));
}

void BM_RegisterMonth(benchmark::State &state)
{
    Company &c = company();
    const VoucherType type = state.range(0) == 0 ? VoucherType::Issue : VoucherType::Receipt;
    RegisterStore store(*c.db);
    const pl::BoundSql statement = RegisterStore::registerStatement(type, Month, NoFilter);
    Direct direct(c.raw, statement.sql.toUtf8().constData());
    Beside beside;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = beside.ours([&] { return store.registerRows(type, Month, NoFilter).size(); });
        state.PauseTiming();
        beside.direct([&] { bindAll(direct, statement.params).count(); });
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    beside.report(state);
    state.SetLabel(planOf(*c.db, statement).toStdString());
}
BENCHMARK(BM_RegisterMonth)->ArgName("receipts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PendingBooks(benchmark::State &state)
{
    Company &c = company();
    RegisterStore store(*c.db);
    const pl::BoundSql statement = RegisterStore::pendingStatement(NoFilter);
    Direct direct(c.raw, statement.sql.toUtf8().constData());
    Beside beside;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = beside.ours([&] { return store.pendingBooks(NoFilter).size(); });
        state.PauseTiming();
        beside.direct([&] { bindAll(direct, statement.params).count(); });
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    beside.report(state);
    state.SetLabel(planOf(*c.db, statement).toStdString());
}
BENCHMARK(BM_PendingBooks)->Unit(benchmark::kMillisecond);

// The start date of each register: the latest issue, and the latest voucher of either type.
void BM_StartDates(benchmark::State &state)
{
    Company &c = company();
    RegisterStore store(*c.db);
    Direct latest(c.raw, "SELECT Max(Date) FROM Voucher WHERE TransactionType = ?");
    Beside beside;
    for (auto _ : state) {
        benchmark::DoNotOptimize(beside.ours([&] {
            return store.latestDate(VoucherType::Issue).has_value() && store.latestVoucherDate().has_value();
        }));
        state.PauseTiming();
        beside.direct([&] {
            latest.bind(1, "Issue").run();
            latest.bind(1, "Issue").run();
            latest.bind(1, "Receipt").run();
        });
        state.ResumeTiming();
    }
    beside.report(state);
}
BENCHMARK(BM_StartDates)->Unit(benchmark::kMicrosecond);

pl::ReportData stagedRows(pl::Database &registry)
{
    pl::Recordset rs = registry.query(QStringLiteral("SELECT * FROM [Printing]"));
    return pl::ReportData::read(rs);
}

// The register's rows read, staged in one transaction, read back and laid out into a PDF file. The direct
// figure is the SQL of that work alone (read, staging writes, read back): the PDF has no direct counterpart,
// so ours_sql_ms is the SQL part of ours beside it.
void BM_RegisterToPdf(benchmark::State &state)
{
    Company &c = company();
    const DateRange range = state.range(0) == 1 ? Month : TwoMonths;
    const VoucherType type = VoucherType::Receipt;
    pl::DatabasePtr registry = pl::Database::open(c.file(QStringLiteral("Companies12.mdb")),
                                                  pl::Settings::dataPassword());
    sqlite3 *rawRegistry = c.openDirect(QStringLiteral("Companies12.mdb"));
    RegisterStore store(*c.db);
    const pl::BoundSql statement = RegisterStore::registerStatement(type, range, NoFilter);
    const QString templatePath = c.file(
        RegisterPrint::templateName(RegisterKind::ReceiptRegister).mid(1).replace(u'\\', u'/'));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("register.pdf"));

    double oursSqlMs = 0;
    double directMs = 0;
    double oursMs = 0;
    int pages = 0;
    std::size_t rows = 0;
    long runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RegisterPrintJob job{RegisterKind::ReceiptRegister,
                             QStringLiteral("BOOK RECEIPT REGISTER"),
                             RegisterPrint::periodText(range.from, range.to),
                             {}};
        for (ListRow &row : store.registerRows(type, range, NoFilter))
            job.rows.push_back(row.cells());
        rows = job.rows.size();
        RegisterPrint(CompanyFile(*c.db), RegistryFile(*registry)).stage(job);
        pl::ReportData data = stagedRows(*registry);
        const auto sqlDone = std::chrono::steady_clock::now();
        const pl::ReportDocument document = pl::ReportDocument::open(templatePath, std::move(data), c.file({}));
        document.exportPdf(pdf);
        pages = document.pageCount();
        const auto done = std::chrono::steady_clock::now();
        oursSqlMs += std::chrono::duration<double, std::milli>(sqlDone - start).count();
        oursMs += std::chrono::duration<double, std::milli>(done - start).count();

        state.PauseTiming();
        const auto directStart = std::chrono::steady_clock::now();
        {
            Direct read(c.raw, statement.sql.toUtf8().constData());
            bindAll(read, statement.params).count();
            exec(rawRegistry, "BEGIN");
            exec(rawRegistry, "DELETE FROM Printing");
            Direct insert(rawRegistry, "INSERT INTO Printing (T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T16, T17, N1, "
                                       "c1, c2, c4, c5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            for (std::size_t r = 0; r < job.rows.size(); ++r) {
                const QStringList &cells = job.rows[r];
                QByteArray utf[10];
                for (int i = 0; i < 10; ++i) {
                    utf[i] = cells.value(i).toUtf8();
                    insert.bind(i + 1, utf[i].constData());
                }
                insert.bind(11, "BOOK RECEIPT REGISTER")
                    .bind(12, "01-05-2023 To 31-05-2023")
                    .bind(13, double(r + 1))
                    .bind(14, "Bench")
                    .bind(15, "Road")
                    .bind(16, "Town")
                    .bind(17, "1");
                insert.run();
            }
            exec(rawRegistry, "COMMIT");
            Direct back(rawRegistry, "SELECT * FROM Printing");
            back.count();
        }
        directMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - directStart).count();
        ++runs;
        state.ResumeTiming();
    }
    sqlite3_close_v2(rawRegistry);
    state.counters["rows"] = double(rows);
    state.counters["pages"] = pages;
    state.counters["ours_ms"] = oursMs / double(runs);
    state.counters["ours_sql_ms"] = oursSqlMs / double(runs);
    state.counters["direct_sql_ms"] = directMs / double(runs);
    state.counters["sql_ratio"] = directMs > 0 ? oursSqlMs / directMs : 0.0;
}
BENCHMARK(BM_RegisterToPdf)->ArgName("months")->Arg(1)->Arg(2)->Iterations(3)->Unit(benchmark::kMillisecond);

benchwin::ProgramWindows &windows()
{
    return benchwin::programWindows([] { return company().db; });
}

// A register window open, its pickers set to the month; pressing OK fills the list.
void BM_RegisterWindowMonth(benchmark::State &state)
{
    Company &c = company();
    windows();
    const VoucherType type = state.range(0) == 0 ? VoucherType::Issue : VoucherType::Receipt;
    VoucherRegisterWindow *window = type == VoucherType::Issue
                                        ? static_cast<VoucherRegisterWindow *>(showWindow<frmBookIssueRegister>())
                                        : static_cast<VoucherRegisterWindow *>(showWindow<frmBookReceiptRegister>());
    benchwin::ListPaintWatch watch(window);
    watch.waitForPaint();
    if (!window->dtpFromDate->offer(Month.from) || !window->dtpToDate->offer(Month.to)) {
        state.SkipWithError("the pickers refuse the month");
        benchwin::ProgramWindows::close(window);
        return;
    }
    const pl::BoundSql statement = RegisterStore::registerStatement(type, Month, NoFilter);
    Direct direct(c.raw, statement.sql.toUtf8().constData());
    Beside beside;
    for (auto _ : state) {
        const auto taken = watch.untilPainted([&] { QTest::mouseClick(window->cmdOK, Qt::LeftButton); });
        beside.oursTook(state, taken);
        beside.direct([&] { bindAll(direct, statement.params).count(); });
    }
    state.counters["rows"] = window->txtV1->text().toDouble();
    beside.report(state);
    state.SetLabel(planOf(*c.db, statement).toStdString());
    benchwin::ProgramWindows::close(window);
}
BENCHMARK(BM_RegisterWindowMonth)->ArgName("receipts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();

// The pending books window opened: it lists every book out as it shows. Timed until the list is first painted
// (the read and that paint, against the SQL alone); "paints" counts the list's paint passes per opening, the
// window closed and its frame gone before the next, as a librarian reopens it.
void BM_PendingWindowOpen(benchmark::State &state)
{
    Company &c = company();
    windows();
    benchwin::ListPaintWatch watch([](const QWidget *w) { return qobject_cast<const frmPendingBooks *>(w); });
    const pl::BoundSql statement = RegisterStore::pendingStatement(NoFilter);
    Direct direct(c.raw, statement.sql.toUtf8().constData());
    Beside beside;
    double rows = 0;
    int paints = 0;
    for (auto _ : state) {
        frmPendingBooks *window = nullptr;
        const auto taken = watch.untilPainted([&] { window = showWindow<frmPendingBooks>(); });
        beside.oursTook(state, taken);
        paints += watch.paintsOnceSettled();
        rows = window->txtV1->text().toDouble();
        benchwin::ProgramWindows::close(window);
        watch.forget();
        beside.direct([&] { bindAll(direct, statement.params).count(); });
    }
    state.counters["rows"] = rows;
    state.counters["paints"] = double(paints) / double(state.iterations());
    beside.report(state);
    state.SetLabel(planOf(*c.db, statement).toStdString());
}
BENCHMARK(BM_PendingWindowOpen)->Unit(benchmark::kMillisecond)->UseManualTime();

// The pending books window open: OK lists every book out again; a key typed in a filter box lists the books
// out whose field starts with the text: "3" after "Member 12" in the Name filter, or a title's first letter
// ("T", which every title here starts with) in the Title filter, a prefix that most of the catalogue shares.
void BM_PendingWindowList(benchmark::State &state)
{
    enum Action { PressOk, NameKey, TitleLetter };
    Company &c = company();
    windows();
    const auto action = Action(state.range(0));
    frmPendingBooks *window = showWindow<frmPendingBooks>();
    benchwin::ListPaintWatch watch(window);
    watch.waitForPaint();
    QLineEdit *box = action == TitleLetter ? window->txtSearch : window->txtSearch1;
    FieldFilters filters = NoFilter;
    if (action == NameKey) {
        window->cboSearch1->setCurrentText(QStringLiteral("Name"));
        QTest::keyClicks(box, QStringLiteral("Member 12"));
        filters = window->filters();
        filters[1].text += u'3';
    } else if (action == TitleLetter) {
        window->cboSearch->setCurrentText(QStringLiteral("Title"));
        filters = window->filters();
        filters[0].text = QStringLiteral("T");
    }
    const pl::BoundSql statement = RegisterStore::pendingStatement(filters);
    Direct direct(c.raw, statement.sql.toUtf8().constData());
    Beside beside;
    double rows = 0;
    for (auto _ : state) {
        const auto taken = watch.untilPainted([&] {
            if (action == PressOk)
                QTest::mouseClick(window->cmdOK, Qt::LeftButton);
            else if (action == NameKey)
                QTest::keyClick(box, Qt::Key_3);
            else
                QTest::keyClick(box, Qt::Key_T, Qt::ShiftModifier);
        });
        beside.oursTook(state, taken);
        rows = window->txtV1->text().toDouble();
        if (action != PressOk)
            watch.untilPainted([&] { QTest::keyClick(box, Qt::Key_Backspace); });
        beside.direct([&] { bindAll(direct, statement.params).count(); });
    }
    state.counters["rows"] = rows;
    beside.report(state);
    state.SetLabel(planOf(*c.db, statement).toStdString());
    benchwin::ProgramWindows::close(window);
}
BENCHMARK(BM_PendingWindowList)
    ->ArgName("filterkey")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

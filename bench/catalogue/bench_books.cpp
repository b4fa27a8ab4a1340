// The book list and the book entry window on catalogues of 100,000 and 1,000,000 books (the first
// argument of every case). Beside each figure: the same statements run straight on SQLCipher (the
// sqlite3 C API on the same file) as raw_ms, and our time over theirs as x_raw. The list cases time the
// window (its rows filled in too); store_ms is the same work through our data layer without the window.
//
// Generated catalogues are kept in <temp>/pagelark-bench-books, one file per size and schema, so
// later runs only copy them. Delete the folder to build them again.

#include "app/Windows.h"
#include "catalogue/rules/BookListQuery.h"
#include "catalogue/rules/BookStore.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/PageLinkBar.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

#include "bench/support/PaintedList.h"
#include "bench/support/RawConnection.h"

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace pagelark;

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const QStringList Subjects = {QStringLiteral("Physics"),     QStringLiteral("Chemistry"), QStringLiteral("History"),
                              QStringLiteral("Mathematics"), QStringLiteral("Botany"),    QStringLiteral("Economics"),
                              QStringLiteral("Literature"),  QStringLiteral("Geography")};

// The columns a generated book fills, and the statement that writes them.
const QString GeneratedInsert = QStringLiteral(
    "INSERT INTO Book (BookID, Date, AccessionNo, title, Author, Subject, Publisher, Edition, Year, Pages, VOL, "
    "Source, Cost, OT11, OT14, Status, IssueID, Name, RollNo, CardID, CardNo, IssueDate, AccessionVal, BarcodeVal) "
    "VALUES (?, '01-Jan-24', ?, ?, ?, ?, ?, ?, ?, ?, '1', 'Purchase', ?, ?, ?, 'Available', 0, '', '', 0, 0, '', ?, "
    "?)");

// Book i of a generated catalogue. Every tenth accession carries a letter prefix, every seventh barcode a letter.
QVariantList generatedBook(qint64 i)
{
    const QString accession = i % 10 == 0 ? QStringLiteral("R%1").arg(i) : QString::number(i);
    const QString barcode = i % 7 == 0 ? QStringLiteral("BC%1").arg(i) : QString::number(900000 + i);
    return {i,
            accession,
            QStringLiteral("Title %1 of the collection").arg(i),
            QStringLiteral("Author %1").arg(i % 977),
            Subjects[int(i % Subjects.size())],
            QStringLiteral("Publisher %1").arg(i % 113),
            QStringLiteral("%1th").arg(i % 12 + 1),
            QString::number(1950 + i % 70),
            QString::number(100 + i % 900),
            double(100 + i % 400) + 0.5,
            QStringLiteral("Rack %1").arg(i % 250),
            barcode,
            pl::Val(accession),
            pl::Val(barcode)};
}

// Fills a fresh copy of the template: indexes dropped first and built again at the end (one sort
// each), every row through one prepared statement in one transaction.
void generateCatalogue(const QString &file, qint64 size)
{
    const pl::DatabasePtr db = pl::Database::open(file, pl::Settings::dataPassword());
    db->execute(QStringLiteral("PRAGMA journal_mode = OFF"));
    db->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    QStringList indexes;
    {
        pl::Recordset found = db->query(QStringLiteral(
            "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Book' AND sql IS NOT NULL"));
        while (found.next())
            indexes << found.text(QStringLiteral("sql"));
    }
    for (const QString &sql : std::as_const(indexes))
        db->execute(QStringLiteral("DROP INDEX ") + sql.section(u' ', 2, 2));
    {
        pl::Transaction transaction(*db);
        pl::Statement insert = db->prepare(GeneratedInsert);
        for (qint64 i = 1; i <= size; ++i)
            insert.execute(generatedBook(i));
        transaction.commit();
    }
    for (const QString &sql : std::as_const(indexes))
        db->execute(sql);
}

// A generated catalogue of this size for this template, built once and kept between runs.
QString cachedCatalogue(const QString &templateFile, qint64 size)
{
    QByteArray schema;
    {
        const pl::DatabasePtr db = pl::Database::open(templateFile, pl::Settings::dataPassword());
        pl::Recordset rows = db->query(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY name"));
        while (rows.next())
            schema += rows.text(QStringLiteral("sql")).toUtf8();
        schema += GeneratedInsert.toUtf8();
        schema += "page_size " + db->scalar(QStringLiteral("PRAGMA page_size")).toByteArray();
    }
    const QString folder = QDir::tempPath() + QStringLiteral("/pagelark-bench-books");
    QDir().mkpath(folder);
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(schema, QCryptographicHash::Sha1).toHex().left(12));
    const QString cached = QStringLiteral("%1/books-%2-%3.mdb").arg(folder, QString::number(size), key);
    if (QFile::exists(cached))
        return cached;
    const QString building = cached + QStringLiteral(".building");
    QFile::remove(building);
    QFile::copy(templateFile, building);
    const auto start = Clock::now();
    generateCatalogue(building, size);
    if (!QFile::rename(building, cached))
        throw std::runtime_error("cannot keep the generated catalogue");
    fprintf(stderr, "Generated %lld books in %.1f s: %s\n", static_cast<long long>(size), millisSince(start) / 1000,
            qPrintable(cached));
    return cached;
}

void sqlVal(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_double(context, pl::Val(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0])));
}

// The same file through the plain C API, as a program without our data layer would use it: same key,
// same page cache, the one function the file's triggers call.
class RawConnection
{
public:
    explicit RawConnection(const QString &file)
    {
        m_db = benchraw::open(file, pl::Settings::dataPassword());
        check(sqlite3_create_function(m_db, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlVal, nullptr,
                                      nullptr));
    }
    ~RawConnection()
    {
        for (auto &[text, stmt] : m_statements)
            sqlite3_finalize(stmt);
        sqlite3_close_v2(m_db);
    }

    // Binds and steps the statement to its end, reading every column of every row; returns the rows.
    int run(const pl::BoundSql &statement)
    {
        sqlite3_stmt *stmt = prepared(statement.sql);
        for (int i = 0; i < statement.params.size(); ++i)
            bind(stmt, i + 1, statement.params[i]);
        int rows = 0;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        return rows;
    }
    void exec(const char *sql) { check(sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr)); }
    std::vector<qint64> keys(const pl::BoundSql &statement)
    {
        sqlite3_stmt *stmt = prepared(statement.sql);
        for (int i = 0; i < statement.params.size(); ++i)
            bind(stmt, i + 1, statement.params[i]);
        std::vector<qint64> found;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            found.push_back(sqlite3_column_int64(stmt, 0));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return found;
    }
    qint64 largest(const QString &sql)
    {
        sqlite3_stmt *stmt = prepared(sql);
        const qint64 value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        sqlite3_reset(stmt);
        return value;
    }

private:
    sqlite3_stmt *prepared(const QString &sql)
    {
        for (auto &[text, stmt] : m_statements) {
            if (text == sql)
                return stmt;
        }
        sqlite3_stmt *stmt = nullptr;
        check(sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr));
        m_statements.emplace_back(sql, stmt);
        return stmt;
    }
    void bind(sqlite3_stmt *stmt, int index, const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
            sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        default: {
            if (value.isNull()) {
                sqlite3_bind_null(stmt, index);
                break;
            }
            const QByteArray text = value.toString().toUtf8();
            sqlite3_bind_text(stmt, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        }
    }
    void check(int rc)
    {
        if (rc != SQLITE_OK)
            throw std::runtime_error(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
    }

    sqlite3 *m_db = nullptr;
    std::vector<std::pair<QString, sqlite3_stmt *>> m_statements;
};

// The open company with a generated catalogue of one size; another size replaces it.
class Catalogue
{
public:
    explicit Catalogue(qint64 size) : m_size(size)
    {
        const QString folder = m_home.file(QStringLiteral("Data/Data 1"));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Quillon12.mdb");
        QFile::copy(cachedCatalogue(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), size), file);
        pltest::ScriptedPrompts::install();
        resetProgramState();
        pl::WindowRegistry::instance().reset();
        registerProgramWindows();
        program().CompanyDb = pl::Database::open(file, pl::Settings::dataPassword());
        program().CurrentUserPosition = QStringLiteral("SUPER USER");
        m_raw = std::make_unique<RawConnection>(file);
    }
    ~Catalogue() { program().CompanyDb.reset(); }

    qint64 size() const { return m_size; }
    pl::Database &db() { return *program().CompanyDb; }
    RawConnection &raw() { return *m_raw; }

private:
    qint64 m_size;
    pltest::TestProgramFolder m_home;
    std::unique_ptr<RawConnection> m_raw;
};

Catalogue *openCatalogue = nullptr;

// Closed while the application still runs: the cipher library is gone by the time static objects go.
void closeCatalogue()
{
    delete openCatalogue;
    openCatalogue = nullptr;
}

Catalogue &catalogue(qint64 size)
{
    if (openCatalogue && openCatalogue->size() != size) {
        pl::WindowRegistry::instance().reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        closeCatalogue();
    }
    if (!openCatalogue) {
        static const bool closedAtTheEnd = (qAddPostRoutine(closeCatalogue), true);
        Q_UNUSED(closedAtTheEnd);
        openCatalogue = new Catalogue(size);
    }
    return *openCatalogue;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the raw work a few times (after one warm-up run) and reports it beside our time.
void reportRaw(benchmark::State &state, double oursMs, const std::function<void()> &rawWork, int runs = 20)
{
    rawWork();
    const auto start = Clock::now();
    for (int i = 0; i < runs; ++i)
        rawWork();
    const double rawMs = millisSince(start) / runs;
    state.counters["raw_ms"] = rawMs;
    state.counters["x_raw"] = rawMs > 0 ? oursMs / rawMs : 0;
}

// The statements the list runs for its first page: the count, the page's keys, the rows of those keys.
// Built beforehand: only running them is timed.
std::function<void()> rawFirstPage(RawConnection &raw, pl::Database &db, const BookListFilter &filter, int pageSize)
{
    BookListQuery query(db, filter);
    const pl::BoundSql count = query.countStatement();
    const pl::BoundSql keys = query.pageStatement(query.walkFor(0, pageSize), 0, pageSize);
    return [&raw, count, keys] {
        raw.run(count);
        raw.run(bookListRowsStatement(raw.keys(keys)));
    };
}

// The same page through our data layer alone (no window): the count (unless the list kept it), then
// the page's rows.
void reportStore(benchmark::State &state, pl::Database &db, const BookListFilter &filter, long long page = 0,
                 bool counted = false)
{
    constexpr int Runs = 10;
    BookListPages pages;
    if (counted)
        pages.reload(db, filter);
    const auto start = Clock::now();
    for (int i = 0; i < Runs; ++i) {
        if (!counted)
            pages.reload(db, filter);
        benchmark::DoNotOptimize(pages.page(db, page * 21, 21));
    }
    state.counters["store_ms"] = millisSince(start) / Runs;
}

frmBookList *openList()
{
    return pl::WindowRegistry::instance().window<frmBookList>();
}

// What the user waits for ends with the window painted.
void showPainted(QWidget *window)
{
    window->show();
    window->repaint();
}

// A search or a page turn ends when the book list has been painted, with whatever else the change marked
// for painting; the rest of the window is not painted again.
const QWidget *listParentOf(const frmBookList *list)
{
    return list->Lv1->parentWidget();
}

double millisOf(std::chrono::steady_clock::duration took)
{
    return std::chrono::duration<double, std::milli>(took).count();
}

// Opening the window counts the books, loads its first page, shows and paints it.
void BM_OpenList(benchmark::State &state)
{
    Catalogue &books = catalogue(state.range(0));
    double ours = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frmBookList *list = openList();
        showPainted(list);
        ours += millisSince(start);
        state.PauseTiming();
        list->Unload();
        flushDeletes();
        state.ResumeTiming();
    }
    reportRaw(state, ours / double(state.iterations()), rawFirstPage(books.raw(), books.db(), {}, 21));
    reportStore(state, books.db(), {});
}

enum FilterCase {
    AccessionFilter, // "12": about 1 book in 90
    TitleFilter,     // "title 1": 1 in 9
    SubjectFilter,   // "Phys": 1 in 8
    EditionFilter,   // "1": 1 in 3
    LocationFilter,  // "Rack 1": 4 in 9
    AllFilters,
    BarcodeOrder,  // no filter, barcode order
    NoMatch,       // title "zz"
    RareAccession, // "12345": about 11 books
    RareTitle,     // "title 123": 1 in 900
    Wildcards,     // a title typed full of stars, once 33 s on one 40-character title
};

BookListFilter filterFor(FilterCase which)
{
    BookListFilter filter;
    switch (which) {
    case AccessionFilter:
        filter.accessionNo = QStringLiteral("12");
        break;
    case TitleFilter:
        filter.title = QStringLiteral("title 1");
        break;
    case SubjectFilter:
        filter.subject = QStringLiteral("Phys");
        break;
    case EditionFilter:
        filter.edition = QStringLiteral("1");
        break;
    case LocationFilter:
        filter.location = QStringLiteral("Rack 1");
        break;
    case AllFilters:
        filter.accessionNo = QStringLiteral("12");
        filter.title = QStringLiteral("title 1");
        filter.subject = QStringLiteral("Phys");
        filter.location = QStringLiteral("Rack 1");
        break;
    case BarcodeOrder:
        filter.order = BookListFilter::Order::Barcode;
        break;
    case NoMatch:
        filter.title = QStringLiteral("zz");
        break;
    case RareAccession:
        filter.accessionNo = QStringLiteral("12345");
        break;
    case RareTitle:
        filter.title = QStringLiteral("title 123");
        break;
    case Wildcards:
        filter.title = QStringLiteral("*a*a*a*a*a*a*a*a*a*a*b");
        break;
    }
    return filter;
}

// A search as the search button runs it: count, first page, the list filled and painted.
void BM_FilterFirstPage(benchmark::State &state)
{
    Catalogue &books = catalogue(state.range(0));
    const BookListFilter filter = filterFor(FilterCase(state.range(1)));
    frmBookList *list = openList();
    list->txtSearch->setText(filter.accessionNo);
    list->txtSearch1->setText(filter.title);
    list->txtSearch2->setText(filter.subject);
    list->txtSearch3->setText(filter.edition);
    list->txtSearch4->setText(filter.location);
    (filter.order == BookListFilter::Order::Barcode ? list->optBarcode : list->optAccessionNo)->setChecked(true);
    showPainted(list);
    benchwin::ListPaintWatch painted(listParentOf(list));
    double ours = 0;
    for (auto _ : state)
        ours += millisOf(painted.untilPainted([list] { list->reloadList(); }));
    state.counters["matches"] = list->fraWindow->T_Results->text().toDouble();
    list->Unload();
    flushDeletes();
    reportRaw(state, ours / double(state.iterations()), rawFirstPage(books.raw(), books.db(), filter, 21));
    reportStore(state, books.db(), filter);
}

// A page link, as a click loads it: the page's rows of the unfiltered list (the count is kept), painted.
void BM_TurnPage(benchmark::State &state)
{
    Catalogue &books = catalogue(state.range(0));
    const long long page = state.range(1);
    frmBookList *list = openList();
    showPainted(list);
    benchwin::ListPaintWatch painted(listParentOf(list));
    double ours = 0;
    for (auto _ : state)
        ours += millisOf(painted.untilPainted([list, page] { list->Lv1LoadPage(page); }));
    list->Unload();
    flushDeletes();
    BookListQuery query(books.db(), {});
    const pl::BoundSql statement = query.pageStatement(BookListQuery::Walk::OrderIndex, page * 21, 21);
    reportRaw(
        state, ours / double(state.iterations()),
        [&] { books.raw().run(bookListRowsStatement(books.raw().keys(statement))); }, 5);
    reportStore(state, books.db(), {}, page, true);
}

void BM_NextAccessionNo(benchmark::State &state)
{
    Catalogue &books = catalogue(state.range(0));
    BookStore store(books.db());
    double ours = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(store.nextAccessionNo());
        ours += millisSince(start);
    }
    const pl::BoundSql statement = BookStore::statement(BookStore::Lookup::LargestAccession);
    reportRaw(
        state, ours / double(state.iterations()), [&] { books.raw().run(statement); }, 1000);
}

// The values of a new book as the store writes them, for the store's INSERT run raw.
QVariantList storeRow(qint64 key, const QString &accession)
{
    QVariantList values;
    for (int i = 0; i < BookColumnCount; ++i) {
        switch (BookColumn(i)) {
        case BookColumn::BookID:
            values << key;
            break;
        case BookColumn::AccessionNo:
            values << accession;
            break;
        case BookColumn::title:
            values << QStringLiteral("Bench title ") + accession;
            break;
        case BookColumn::Author:
            values << QStringLiteral("Bench author");
            break;
        case BookColumn::Cost:
            values << 12.5;
            break;
        case BookColumn::Status:
            values << QStringLiteral("Available");
            break;
        case BookColumn::IssueID:
        case BookColumn::CardID:
        case BookColumn::CardNo:
            values << qint64(0);
            break;
        default:
            values << QString();
            break;
        }
    }
    values << pl::Val(accession) << 0.0;
    return values;
}

// Accessions of books saved by the save cases: never repeated, across repetitions too.
qint64 nextSavedNumber()
{
    static qint64 saved = 0;
    return ++saved;
}

// Saving a new book from the entry window: the duplicate check, the key chosen in the inserting
// transaction, the row committed to disk, the window cleared.
void BM_SaveBook(benchmark::State &state)
{
    Catalogue &books = catalogue(state.range(0));
    auto *form = pl::WindowRegistry::instance().window<frmBook>();
    const qint64 before = books.db().scalar(QStringLiteral("SELECT count(*) FROM Book")).toLongLong();
    double ours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 n = nextSavedNumber();
        form->cmdNew_Click();
        form->txtAccessionNo->setText(QStringLiteral("S%1").arg(n));
        form->txtTitle->setText(QStringLiteral("Bench title %1").arg(n));
        form->cboAuthor->setText(QStringLiteral("Bench author"));
        form->txtCost->setText(QStringLiteral("12.50"));
        state.ResumeTiming();
        const auto start = Clock::now();
        form->cmdNew_Click();
        ours += millisSince(start);
    }
    form->Unload();
    flushDeletes();
    const qint64 saved = books.db().scalar(QStringLiteral("SELECT count(*) FROM Book")).toLongLong() - before;
    if (saved != qint64(state.iterations()))
        state.SkipWithError("not every iteration saved a book");

    // The same statements raw: the duplicate check, the largest key and the row, in one transaction.
    reportRaw(
        state, ours / double(state.iterations()),
        [&] {
            const qint64 n = nextSavedNumber();
            RawConnection &raw = books.raw();
            raw.exec("BEGIN IMMEDIATE");
            raw.run(BookStore::statement(BookStore::Lookup::AccessionTaken, QStringLiteral("S%1").arg(n)));
            const qint64 key = raw.largest(QStringLiteral("SELECT Max(BookID) FROM Book")) + 1;
            raw.run({BookStore::insertStatement(), storeRow(key, QStringLiteral("S%1").arg(n))});
            raw.exec("COMMIT");
        },
        10);
}

// The process's resident memory, in megabytes.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

enum ListBeside {
    ListClosed,
    ListPaged, // Fast Search ticked: the first page shown
    ListWhole, // Fast Search unticked: every book shown
};

// A Book Entry save with the book list closed or open beside it (third argument: 0 a book changed and
// updated, 1 a new book): the list follows the book saved by its key alone, so the save costs about the
// same at any list size. The time ends with the list painted. The twin runs the save's statements raw,
// and with the list open the reads of the book by its key the list makes (before and after an update,
// after a new book). rss_mb is the process after the 20 saves, rss_growth_mb what they added.
void BM_SaveBesideList(benchmark::State &state)
{
    Catalogue &books = catalogue(state.range(0));
    const auto beside = ListBeside(state.range(1));
    const bool newBook = state.range(2) == 1;
    frmBookList *list = nullptr;
    if (beside != ListClosed) {
        list = openList();
        if (beside == ListWhole) {
            list->chkEnableFastSearch->setChecked(false);
            list->runSearch();
        }
        showPainted(list);
        state.counters["listed"] = double(list->Lv1->topLevelItemCount());
    }
    auto *form = pl::WindowRegistry::instance().window<frmBook>();
    // The first book of the list (accession R10 reads as 0), so the list has its row to change.
    constexpr qint64 Changed = 10;
    QCoreApplication::processEvents();
    const double rssBefore = residentMb();
    double ours = 0;
    QString title;
    for (auto _ : state) {
        state.PauseTiming();
        const qint64 n = nextSavedNumber();
        if (newBook) {
            form->cmdNew_Click();
            form->txtAccessionNo->setText(QStringLiteral("S%1").arg(n));
        } else {
            program().EditRecordID = Changed;
            LoadBookForEdit();
        }
        title = QStringLiteral("Bench title %1").arg(n);
        form->txtTitle->setText(title);
        state.ResumeTiming();
        const auto start = Clock::now();
        form->cmdNew_Click();
        if (list)
            list->Lv1->repaint();
        ours += millisSince(start);
    }
    QCoreApplication::processEvents();
    state.counters["rss_mb"] = residentMb();
    state.counters["rss_growth_mb"] = residentMb() - rssBefore;
    const qint64 saved = newBook ? books.db().scalar(QStringLiteral("SELECT Max(BookID) FROM Book")).toLongLong()
                                 : Changed;
    if (beside == ListWhole || (list && !newBook)) {
        // A new book sorts after every book whose accession reads as 0: past the first page.
        bool followed = false;
        for (int i = 0; i < list->Lv1->topLevelItemCount() && !followed; ++i) {
            const QTreeWidgetItem *item = list->Lv1->topLevelItem(i);
            followed = frmBookList::bookKeyOf(item) == saved && item->text(2) == title;
        }
        if (!followed)
            state.SkipWithError("the list did not follow the save");
    }
    form->Unload();
    if (list)
        list->Unload();
    flushDeletes();

    BookListQuery listed(books.db(), {});
    const pl::BoundSql changedByKey = listed.rowStatement(Changed);
    const QVariantList changedRow = storeRow(Changed, QStringLiteral("R10"));
    reportRaw(
        state, ours / double(state.iterations()),
        [&] {
            RawConnection &raw = books.raw();
            if (newBook) {
                const QString accession = QStringLiteral("S%1").arg(nextSavedNumber());
                raw.exec("BEGIN IMMEDIATE");
                raw.run(BookStore::statement(BookStore::Lookup::AccessionTaken, accession));
                const qint64 key = raw.largest(QStringLiteral("SELECT Max(BookID) FROM Book")) + 1;
                raw.run({BookStore::insertStatement(), storeRow(key, accession)});
                raw.exec("COMMIT");
                if (beside != ListClosed)
                    raw.run(listed.rowStatement(key));
                return;
            }
            raw.run(BookStore::statement(BookStore::Lookup::AccessionTakenByOther, QStringLiteral("R10"), Changed));
            if (beside != ListClosed)
                raw.run(changedByKey);
            raw.exec("BEGIN IMMEDIATE");
            raw.run({QStringLiteral("DELETE FROM Book WHERE BookID = ?"), {Changed}});
            raw.run({BookStore::insertStatement(), changedRow});
            raw.exec("COMMIT");
            if (beside != ListClosed)
                raw.run(changedByKey);
        },
        20);
}

// 10,000 books in one store call: one prepared statement, one transaction.
void BM_SaveTenThousandBooks(benchmark::State &state)
{
    constexpr int Batch = 10000;
    Catalogue &books = catalogue(state.range(0));
    BookStore store(books.db());
    const auto batch = [] {
        std::vector<BookRecord> records(Batch);
        for (BookRecord &book : records) {
            const qint64 n = nextSavedNumber();
            book[BookColumn::AccessionNo] = QStringLiteral("M%1").arg(n);
            book[BookColumn::title] = QStringLiteral("Imported title %1").arg(n);
            book[BookColumn::Author] = QStringLiteral("Imported author");
            book[BookColumn::Cost] = QStringLiteral("99.5");
        }
        return records;
    };
    double ours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::vector<BookRecord> records = batch();
        state.ResumeTiming();
        const auto start = Clock::now();
        benchmark::DoNotOptimize(store.addAll(records));
        ours += millisSince(start);
    }
    const double oursMs = ours / double(state.iterations());
    state.counters["us_per_row"] = oursMs * 1000 / Batch;

    // The same rows raw, through the store's INSERT prepared once, in one transaction.
    RawConnection &raw = books.raw();
    const qint64 first = raw.largest(QStringLiteral("SELECT Max(BookID) FROM Book")) + 1;
    std::vector<QVariantList> rows;
    for (int i = 0; i < Batch; ++i)
        rows.push_back(storeRow(first + i, QStringLiteral("M%1").arg(nextSavedNumber())));
    const auto start = Clock::now();
    raw.exec("BEGIN IMMEDIATE");
    for (const QVariantList &row : rows)
        raw.run({BookStore::insertStatement(), row});
    raw.exec("COMMIT");
    const double rawMs = millisSince(start);
    state.counters["raw_ms"] = rawMs;
    state.counters["raw_us_per_row"] = rawMs * 1000 / Batch;
    state.counters["x_raw"] = oursMs / rawMs;
}

constexpr qint64 Small = 100000;
constexpr qint64 Large = 1000000;

void filterCases(benchmark::internal::Benchmark *bench, qint64 size)
{
    for (int which = AccessionFilter; which <= Wildcards; ++which)
        bench->Args({size, which});
}

// Each size runs all its cases before the next size is generated or copied.
#define BOOK_CASES(size)                                                                                               \
    BENCHMARK(BM_OpenList)->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();                                   \
    BENCHMARK(BM_FilterFirstPage)                                                                                      \
        ->Apply([](auto *b) { filterCases(b, size); })                                                                 \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime();                                                                                               \
    BENCHMARK(BM_TurnPage)                                                                                             \
        ->Args({size, 2})                                                                                              \
        ->Args({size, size / 42})                                                                                      \
        ->Args({size, size / 21 - 1})                                                                                  \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime();                                                                                               \
    BENCHMARK(BM_NextAccessionNo)->Arg(size)->Unit(benchmark::kMicrosecond)->UseRealTime();                            \
    BENCHMARK(BM_SaveBook)->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();                                   \
    BENCHMARK(BM_SaveTenThousandBooks)->Arg(size)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();        \
    BENCHMARK(BM_SaveBesideList)                                                                                       \
        ->ArgsProduct({{size}, {ListClosed, ListPaged, ListWhole}, {0, 1}})                                            \
        ->Iterations(20)                                                                                               \
        ->Unit(benchmark::kMillisecond)                                                                                \
        ->UseRealTime();

BOOK_CASES(Small)
BOOK_CASES(Large)

} // namespace

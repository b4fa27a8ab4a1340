// The book sheet export and import at 10,000 books, and the barcode labels of 200 books (pictures,
// label rows and the catalogue's first page). Beside each, the same SQL run directly on SQLCipher
// (counter sql_direct_ms) and how many times that the whole command takes (counter ratio).

#include "catalogue/rules/BookSheetExport.h"
#include "catalogue/rules/BookSheetImport.h"
#include "catalogue/rules/LabelRows.h"
#include "catalogue/windows/BarcodeLabels.h"
#include "platform/data/Database.h"
#include "platform/data/Settings.h"
#include "platform/data/ValueText.h"
#include "platform/report/ReportDocument.h"
#include "platform/sheets/SheetReader.h"
#include "tests/support/TestProgramFolder.h"

#include "bench/support/RawConnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace pagelark;

namespace {

// The number of books in the company file for the sheet cases, and the number of books labelled in
// the label case.
constexpr int SheetBooks = 10000;
constexpr int LabelBooks = 200;

// A program folder with a company file of SheetBooks books.
class Library
{
public:
    Library()
    {
        // Copies the backup database to the company file path (after creating its folder), opens
        // it and the label database with the data password, and fills in SheetBooks books.
        m_file = m_home.file(QStringLiteral("Data/Data 1/Quillon12.mdb"));
        QDir().mkpath(QFileInfo(m_file).path());
        QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), m_file);
        m_db = pl::Database::open(m_file, pl::Settings::dataPassword());
        m_labels = pl::Database::open(m_home.file(QStringLiteral("BarDb/dbCake.mdb")), pl::Settings::dataPassword());
        fill(SheetBooks);
    }

    void fill(int count)
    {
        pl::Database &db = *m_db;
        // Empties Book, then inserts count books through one prepared statement in one
        // transaction, with keys 1 to count. Each row binds seven values and the rest are
        // literals. Book 5 gets accession "1005", author "Author 5", cost 105.5, OT11 "Rack 5" and
        // OT14 "BC1005".
        db.execute(QStringLiteral("DELETE FROM Book"));
        pl::Transaction transaction(db);
        pl::Statement insert = db.prepare(QStringLiteral(
            "INSERT INTO Book (BookID, Date, AccessionNo, title, Author, Subject, Publisher, Edition, Year, Pages, "
            "VOL, "
            "Source, BillNo, Cost, Class, BookNo, OT11, OT13, OT14, OT15, OT16) VALUES "
            "(?, '05-Jan-24', ?, ?, ?, 'Physics', 'Orient Longman', '2nd', '2019', '320', '1', 'Purchase', 'B-7', ?, "
            "'XII', 'BN1', ?, '978-81-7371', ?, 'Text', 'Science')"));
        for (int i = 1; i <= count; ++i)
            insert.execute({i, QString::number(1000 + i), QStringLiteral("Title %1 of the collection").arg(i),
                            QStringLiteral("Author %1").arg(i % 977), 100.5 + i % 300,
                            QStringLiteral("Rack %1").arg(i % 250), QStringLiteral("BC%1").arg(1000 + i)});
        transaction.commit();
    }

    pl::Database &db() { return *m_db; }
    pl::Database &labels() { return *m_labels; }
    QString file() const { return m_file; }
    QString path(const QString &relative) const { return m_home.file(relative); }

private:
    pltest::TestProgramFolder m_home;
    QString m_file;
    pl::DatabasePtr m_db;
    pl::DatabasePtr m_labels;
};

Library &library()
{
    // Built on the first call and shared by all three cases, so each case finds the Book table the
    // previous one left behind.
    static Library instance;
    return instance;
}

// Val(), which the Book triggers call, as the program registers it on every connection.
void directVal(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The text is passed with its byte length, so Val reads exactly the stored bytes.
    sqlite3_result_double(context, pl::Val(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                           sqlite3_value_bytes(argv[0])));
}

// The same file opened straight through SQLCipher's C interface.
class Direct
{
public:
    explicit Direct(const QString &file)
    {
        m_db = benchraw::open(file, pl::Settings::dataPassword());
        // val must be registered before any insert on this connection, because the Book triggers
        // call it.
        sqlite3_create_function(m_db, "val", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, directVal, nullptr,
                                nullptr);
        // The key is derived at the first read; the program pays that once, when the file opens.
        exec("SELECT count(*) FROM sqlite_master");
    }
    ~Direct() { sqlite3_close(m_db); }
    void exec(const char *sql) { sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        return stmt;
    }

private:
    sqlite3 *m_db = nullptr;
};

// Reads every book by key, as the export does.
double directExportMs(const QString &file)
{
    Direct direct(file);
    QElapsedTimer timer;
    // The timer starts after the connection is open and its key has been derived, so only the
    // reads are counted.
    timer.start();
    sqlite3_stmt *stmt = direct.prepare("SELECT BookID, Date, AccessionNo, title, Author, Subject, Publisher, Edition, "
                                        "Year, Pages, VOL, Source, BillNo, Cost, Class, BookNo, WithdrawlNo, Remarks, "
                                        "OT11, OT12, OT13, OT14, OT15, OT16 FROM Book WHERE BookID = ?");
    for (int i = 1; i <= SheetBooks; ++i) {
        sqlite3_bind_int64(stmt, 1, i);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Each key matches one book, and all 24 selected columns are read as text.
            for (int c = 0; c < 24; ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    return double(timer.nsecsElapsed()) / 1e6;
}

// The import's statements: the duplicate check and the insert of each row, in one transaction committed
// as ours is; the rows are taken out again afterwards, untimed.
double directImportMs(const QString &file)
{
    Direct direct(file);
    QElapsedTimer timer;
    timer.start();
    direct.exec("BEGIN");
    sqlite3_stmt *known = direct.prepare("SELECT 1 FROM Book WHERE AccessionNo = ? LIMIT 1");
    sqlite3_stmt *insert = direct.prepare(
        "INSERT INTO Book (BookID, Date, AccessionNo, title, Author, Subject, Publisher, Edition, Year, Pages, VOL, "
        "Source, BillNo, Cost, Class, BookNo, WithdrawlNo, Remarks, OT11, OT12, OT13, OT14, OT15, OT16, Status, "
        "IssueID, Name, RollNo, CardID, CardNo, IssueDate, AccessionVal, BarcodeVal) VALUES "
        "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= SheetBooks; ++i) {
        // Keys from 100001 and accessions from 900001 lie outside the filled books (keys 1 to
        // 10,000, accessions 1001 to 11000), so the duplicate check finds nothing and no insert
        // collides.
        const QByteArray accession = QByteArray::number(900000 + i);
        sqlite3_bind_text(known, 1, accession.constData(), int(accession.size()), SQLITE_TRANSIENT);
        benchmark::DoNotOptimize(sqlite3_step(known));
        sqlite3_reset(known);
        sqlite3_bind_int64(insert, 1, 100000 + i);
        // Columns 2 to 24 all get the accession text. Cost (column 14) is then bound again as a
        // double, and columns 25 to 33 get fixed status, issue and value columns, with the
        // accession number as both numeric values.
        for (int c = 2; c <= 24; ++c)
            sqlite3_bind_text(insert, c, accession.constData(), int(accession.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(insert, 14, 250.5);
        sqlite3_bind_text(insert, 25, "Available", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 26, 0);
        sqlite3_bind_text(insert, 27, "", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 28, "", -1, SQLITE_STATIC);
        sqlite3_bind_int(insert, 29, 0);
        sqlite3_bind_int(insert, 30, 0);
        sqlite3_bind_text(insert, 31, "", -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 32, double(900000 + i));
        sqlite3_bind_double(insert, 33, double(900000 + i));
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(known);
    sqlite3_finalize(insert);
    direct.exec("COMMIT");
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // This untimed cleanup removes exactly the rows added above, leaving the filled books in
    // place.
    direct.exec("DELETE FROM Book WHERE BookID > 100000");
    return ms;
}

// The label rows: emptying Cake and one insert per label, committed as ours are.
double directLabelRowsMs(const QString &file)
{
    Direct direct(file);
    QElapsedTimer timer;
    timer.start();
    direct.exec("BEGIN");
    // Cake is emptied inside the timed transaction, then 200 rows are inserted with the same
    // number text in all ten columns.
    direct.exec("DELETE FROM Cake");
    sqlite3_stmt *insert = direct.prepare("INSERT INTO Cake (CakeID, CakeName, FileName, OT2, OT3, OT4, OT5, OT6, OT7, "
                                          "Span) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= LabelBooks; ++i) {
        const QByteArray text = QByteArray::number(1000 + i);
        for (int c = 1; c <= 10; ++c)
            sqlite3_bind_text(insert, c, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    direct.exec("COMMIT");
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(benchmark::State &state, double totalMs, int iterations, double directMs)
{
    // run_ms is the average of our own timer over the runs; ratio is set to 0 when the direct time
    // is 0.
    const double perRun = totalMs / iterations;
    state.counters["run_ms"] = perRun;
    state.counters["sql_direct_ms"] = directMs;
    state.counters["ratio"] = directMs > 0 ? perRun / directMs : 0;
}

std::vector<qint64> allKeys()
{
    std::vector<qint64> keys;
    for (int i = 1; i <= SheetBooks; ++i)
        keys.push_back(i);
    return keys;
}

void BM_ExportBooks(benchmark::State &state)
{
    Library &lib = library();
    const std::vector<qint64> keys = allKeys();
    const QString path = lib.path(QStringLiteral("Exports/bench.xlsx"));
    QDir().mkpath(QFileInfo(path).path());
    QElapsedTimer timer;
    double total = 0;
    int runs = 0;
    // Each run writes the same file again, and only our own elapsed time feeds run_ms.
    for (auto _ : state) {
        timer.start();
        benchmark::DoNotOptimize(BookSheetExport(lib.db()).write(path, QStringLiteral("Govt. College"), keys));
        total += double(timer.nsecsElapsed()) / 1e6;
        ++runs;
    }
    // The direct twin runs once, after the loop, on the same company file.
    report(state, total, runs, directExportMs(lib.file()));
}
BENCHMARK(BM_ExportBooks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportBooks(benchmark::State &state)
{
    Library &lib = library();
    const QString path = lib.path(QStringLiteral("Exports/import.xlsx"));
    QDir().mkpath(QFileInfo(path).path());
    // The sheet to import is written once from all 10,000 books, before the loop and untimed.
    BookSheetExport(lib.db()).write(path, QStringLiteral("Govt. College"), allKeys());
    QElapsedTimer timer;
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every run starts from an empty Book table, so each sheet row is new and result.added
        // must equal SheetBooks.
        lib.db().execute(QStringLiteral("DELETE FROM Book"));
        state.ResumeTiming();
        timer.start();
        const BookImportResult result = BookSheetImport(lib.db()).run(path, 4, 3 + SheetBooks);
        total += double(timer.nsecsElapsed()) / 1e6;
        ++runs;
        if (result.added != SheetBooks)
            state.SkipWithError("not every row was imported");
    }
    // Puts back the books with keys 1 to 10,000 that the direct twin and the later cases expect,
    // replacing whatever the last import left.
    lib.fill(SheetBooks);
    report(state, total, runs, directImportMs(lib.file()));
}
BENCHMARK(BM_ImportBooks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LabelRun(benchmark::State &state)
{
    Library &lib = library();
    std::vector<LabelBook> books;
    std::vector<PrintedLabel> labels;
    for (int i = 1; i <= LabelBooks; ++i) {
        // 200 books with accessions 1001 to 1200 and barcodes BC1001 to BC1200, each paired with 1
        // in a PrintedLabel.
        books.push_back({QString::number(1000 + i), QStringLiteral("Title %1 of the collection").arg(i),
                         QStringLiteral("Author"), QStringLiteral("Physics"), QStringLiteral("Orient"),
                         QStringLiteral("Rack 4"), QStringLiteral("2nd"), QStringLiteral("BC%1").arg(1000 + i)});
        labels.push_back({books.back(), 1});
    }
    const QString templatePath = lib.path(QStringLiteral("Report/Catalogue.rpt"));
    // The picture room is read from the template once, outside the timed loop.
    const LabelRoom labelRoom = BarcodeLabels::pictureRoom(templatePath);
    QElapsedTimer timer;
    double total = 0;
    double rowsTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        // The label rows alone, the part the direct twin does, timed on their own for the ratio.
        state.PauseTiming();
        // Our timer still measures LabelRows while the benchmark's own clock is paused; its time
        // goes to rowsTotal.
        timer.start();
        LabelRows(lib.labels()).replace(labels, lib.path(QStringLiteral("Bar")));
        rowsTotal += double(timer.nsecsElapsed()) / 1e6;
        state.ResumeTiming();
        // The timer restarts here, so total covers the label run and the preview but not the
        // LabelRows call above.
        timer.start();
        BarcodeLabels(lib.labels(), lib.path(QStringLiteral("Bar")), labelRoom).run(books);
        // The preview's first page: the rows read back, laid out and the first page drawn.
        pl::Recordset rs = lib.labels().query(QStringLiteral("SELECT * FROM Cake"));
        pl::ReportData data;
        // The columns take the recordset's field names, and each row copies the values in that
        // same order.
        for (int i = 0; i < rs.fieldCount(); ++i)
            data.columns << rs.fieldName(i);
        while (rs.next()) {
            QVector<QVariant> row;
            for (int i = 0; i < data.columns.size(); ++i)
                row << rs.value(i);
            data.rows << row;
        }
        const pl::ReportDocument document = pl::ReportDocument::open(templatePath, data, lib.path(QString()));
        // Only page 0 is drawn.
        benchmark::DoNotOptimize(document.pageImage(0, 96));
        total += double(timer.nsecsElapsed()) / 1e6;
        ++runs;
    }
    // The whole run (pictures, rows and the preview's first page) is run_ms; the ratio is rows to rows.
    const double directMs = directLabelRowsMs(lib.path(QStringLiteral("BarDb/dbCake.mdb")));
    state.counters["run_ms"] = total / runs;
    state.counters["rows_ms"] = rowsTotal / runs;
    state.counters["sql_direct_ms"] = directMs;
    // The ratio compares the rows part alone: rowsTotal per run divided by the direct rows time.
    state.counters["ratio"] = directMs > 0 ? rowsTotal / runs / directMs : 0;
}
BENCHMARK(BM_LabelRun)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

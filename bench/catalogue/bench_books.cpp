// The book list and the book entry window on a catalogue of 100,000 books.

#include "platform/data/Database.h"
#include "core/controls/PageLinkBar.h"
#include "core/shell/ProgramState.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestProgramFolder.h"
#include "platform/widgets/WindowRegistry.h"
#include "app/Windows.h"
#include "catalogue/frmBook.h"
#include "catalogue/frmBookList.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <benchmark/benchmark.h>

using namespace pagelark;

namespace {

constexpr int BookCount = 100000;

const QStringList Subjects = {QStringLiteral("Physics"), QStringLiteral("Chemistry"), QStringLiteral("History"),
                              QStringLiteral("Mathematics"), QStringLiteral("Botany"), QStringLiteral("Economics"),
                              QStringLiteral("Literature"), QStringLiteral("Geography")};

void fillCatalogue(pl::Database &db)
{
    pl::Transaction transaction(db);
    for (int i = 1; i <= BookCount; ++i) {
        // Every tenth accession carries a letter prefix, every seventh barcode a letter.
        const QString accession = i % 10 == 0 ? QStringLiteral("R%1").arg(i) : QString::number(i);
        const QString barcode = i % 7 == 0 ? QStringLiteral("BC%1").arg(i) : QString::number(900000 + i);
        db.execute(QStringLiteral("INSERT INTO Book (BookID, Date, AccessionNo, title, Author, Subject, Publisher, "
                                  "Edition, Year, Pages, VOL, Source, Cost, OT11, OT14) "
                                  "VALUES (?, '01-Jan-24', ?, ?, ?, ?, ?, ?, ?, ?, '1', 'Purchase', ?, ?, ?)"),
                   {i, accession, QStringLiteral("Title %1 of the collection").arg(i), QStringLiteral("Author %1").arg(i % 977),
                    Subjects[i % Subjects.size()], QStringLiteral("Publisher %1").arg(i % 113),
                    QStringLiteral("%1th").arg(i % 12 + 1), QString::number(1950 + i % 70), QString::number(100 + i % 900),
                    double(100 + i % 400) + 0.5, QStringLiteral("Rack %1").arg(i % 250), barcode});
    }
    transaction.commit();
}

class Catalogue
{
public:
    Catalogue()
    {
        const QString folder = m_home.file(QStringLiteral("Data/Data 1"));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/Quillon12.mdb");
        QFile::copy(m_home.file(QStringLiteral("DB/Quillon12_Backup.mdb")), file);
        pltest::ScriptedPrompts::install();
        resetProgramState();
        pl::WindowRegistry::instance().reset();
        registerProgramWindows();
        program().CompanyDb = pl::Database::open(file, QStringLiteral("quorvantel"));
        program().CurrentUserPosition = QStringLiteral("SUPER USER");
        fillCatalogue(*program().CompanyDb);
        // PAGELARK_BENCH_PROPOSED=1 measures with the filter-column indexes and page cache asked for.
        if (qEnvironmentVariableIntValue("PAGELARK_BENCH_PROPOSED") == 1) {
            auto &db = *program().CompanyDb;
            db.execute(QStringLiteral("CREATE INDEX Book_Subject ON Book (Subject)"));
            db.execute(QStringLiteral("CREATE INDEX Book_Edition ON Book (Edition)"));
            db.execute(QStringLiteral("CREATE INDEX Book_OT11 ON Book (OT11)"));
            db.execute(QStringLiteral("PRAGMA cache_size = -65536"));
        }
    }

private:
    pltest::TestProgramFolder m_home;
};

Catalogue &catalogue()
{
    static Catalogue instance;
    return instance;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

frmBookList *openList()
{
    return pl::WindowRegistry::instance().window<frmBookList>();
}

// Opening the window loads its first page.
void BM_OpenListFirstPage(benchmark::State &state)
{
    catalogue();
    for (auto _ : state) {
        frmBookList *list = openList();
        benchmark::DoNotOptimize(list);
        state.PauseTiming();
        list->Unload();
        flushDeletes();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenListFirstPage)->Unit(benchmark::kMillisecond);

enum FilterCase { AccessionFilter, TitleFilter, SubjectFilter, EditionFilter, LocationFilter, AllFilters, BarcodeOrder, NoMatch };

void BM_SearchFirstPage(benchmark::State &state)
{
    catalogue();
    frmBookList *list = openList();
    const auto which = FilterCase(state.range(0));
    list->txtSearch->setText(which == AccessionFilter || which == AllFilters ? QStringLiteral("12") : QString());
    list->txtSearch1->setText(which == TitleFilter || which == AllFilters ? QStringLiteral("title 1") : QString());
    list->txtSearch2->setText(which == SubjectFilter || which == AllFilters ? QStringLiteral("Phys") : QString());
    list->txtSearch3->setText(which == EditionFilter ? QStringLiteral("1") : QString());
    list->txtSearch4->setText(which == LocationFilter || which == AllFilters ? QStringLiteral("Rack 1") : QString());
    if (which == NoMatch)
        list->txtSearch1->setText(QStringLiteral("zz"));
    (which == BarcodeOrder ? list->optBarcode : list->optAccessionNo)->setChecked(true);
    for (auto _ : state)
        list->reloadList();
    state.counters["results"] = list->fraWindow->T_Results->text().toDouble();
    list->Unload();
    flushDeletes();
}
BENCHMARK(BM_SearchFirstPage)
    ->ArgName("filter")
    ->DenseRange(AccessionFilter, NoMatch)
    ->Unit(benchmark::kMillisecond);

// A page link in the middle of the catalogue, as a click loads it.
void BM_TurnPage(benchmark::State &state)
{
    catalogue();
    frmBookList *list = openList();
    const long long page = state.range(0);
    for (auto _ : state)
        list->Lv1LoadPage(page);
    list->Unload();
    flushDeletes();
}
BENCHMARK(BM_TurnPage)->Arg(1)->Arg(2380)->Arg(4761)->Unit(benchmark::kMillisecond);

// Saving a new book from the entry window: checks, numbering, the row and clearing the window.
void BM_SaveNewBook(benchmark::State &state)
{
    catalogue();
    auto *form = pl::WindowRegistry::instance().window<frmBook>();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form->cmdNew_Click();
        form->txtAccessionNo->setText(QStringLiteral("N%1").arg(++n));
        form->txtTitle->setText(QStringLiteral("Bench title %1").arg(n));
        form->cboAuthor->setText(QStringLiteral("Bench author"));
        form->txtCost->setText(QStringLiteral("12.50"));
        state.ResumeTiming();
        form->cmdNew_Click();
    }
    form->Unload();
    flushDeletes();
}
BENCHMARK(BM_SaveNewBook)->Unit(benchmark::kMillisecond);

} // namespace

// Speed of the report engine on a 10,000-row register: the whole PDF, and the first page of the preview
// (in the engine's page view, and for comparison in QPrintPreviewWidget, which draws every page first);
// and a 100,000-row register sorted by member name and number, to PDF.

#include "platform/printing/PageLayoutFit.h"
#include "platform/report/ReportAllocator.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportTemplate.h"

#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>

using namespace pl;

namespace {

constexpr int RegisterRows = 10000;
constexpr int SortedRegisterRows = 100000;

// An issue register as the register print fills it: eight list columns, the header text,
// the date range, the row number and the company header.
const char *const RegisterTemplate = R"([report]
title = Book Issue Register
page = A4
orientation = landscape
margins = 10 10 10 10
font = Calibri 9
[page-header height=24]
text 0 0 277 8 font="Calibri 16 bold" align=center | {c1}
text 0 8 277 5 align=center | {c2} & ", " & {c4} & "  Phone " & {c5}
text 0 14 277 6 font="Calibri 12 bold" align=center | {T16}
text 0 19 277 5 align=center | {T17}
[column-header height=7]
box 0 0 277 7 width=0.2 fill=#EEEEEE
text 1 0 12 7 font="Calibri 9 bold" | "No."
text 13 0 22 7 font="Calibri 9 bold" | "Date"
text 35 0 14 7 font="Calibri 9 bold" | "S.N"
text 49 0 20 7 font="Calibri 9 bold" | "Card No."
text 69 0 22 7 font="Calibri 9 bold" | "Acc. No."
text 91 0 50 7 font="Calibri 9 bold" | "Name"
text 141 0 20 7 font="Calibri 9 bold" | "Roll No."
text 161 0 70 7 font="Calibri 9 bold" | "Title"
text 231 0 46 7 font="Calibri 9 bold" | "Author"
[detail height=5.5]
text 1 0 12 5.5 | number({N1}, "0")
text 13 0 22 5.5 | date({T1}, "dd-MM-yyyy")
text 35 0 14 5.5 | {T2}
text 49 0 20 5.5 | {T3}
text 69 0 22 5.5 | {T4}
text 91 0 50 5.5 | {T5}
text 141 0 20 5.5 | {T6}
text 161 0 70 5.5 | {T7}
text 231 0 46 5.5 | {T8}
line 0 5.5 277 5.5 width=0.1 color=#BBBBBB
[report-footer height=8]
text 0 1 277 6 font="Calibri 10 bold" | "Total issues: " & count()
[page-footer height=7]
line 0 0 277 0 width=0.2
text 0 1 277 6 align=right | "Page " & PageNumber & " of " & TotalPages
)";

ReportData registerRows(int count = RegisterRows)
{
    ReportData data;
    for (int i = 1; i <= 26; ++i)
        data.columns << QStringLiteral("T%1").arg(i);
    data.columns << QStringLiteral("N1");
    for (int i = 1; i <= 7; ++i)
        data.columns << QStringLiteral("c%1").arg(i);
    const QDate start(2024, 4, 1);
    for (int row = 0; row < count; ++row) {
        QVector<QVariant> cells(data.columns.size());
        cells[0] = start.addDays(row / 40).toString(QStringLiteral("dd-MM-yyyy"));
        cells[1] = QString::number(row + 1);
        cells[2] = QString::number(1000 + row % 700);
        cells[3] = QStringLiteral("ACC%1").arg(row, 6, 10, QLatin1Char('0'));
        cells[4] = QStringLiteral("Member Name %1").arg(row % 700);
        cells[5] = QStringLiteral("R-%1").arg(row % 300);
        cells[6] = QStringLiteral("A Book Title Number %1 of the Library Catalogue").arg(row);
        cells[7] = QStringLiteral("Author %1").arg(row % 400);
        cells[15] = QStringLiteral("BOOK ISSUE REGISTER");
        cells[16] = QStringLiteral("01-04-2024 To 31-03-2025");
        cells[26] = double(row + 1);
        cells[27] = QStringLiteral("Quillon Public Library");
        cells[28] = QStringLiteral("12 Station Road");
        cells[30] = QStringLiteral("Brackwater");
        cells[31] = QStringLiteral("0123 456789");
        data.rows.append(cells);
    }
    return data;
}

const ReportData &rows()
{
    static const ReportData data = registerRows();
    return data;
}

std::shared_ptr<const ReportTemplate> registerTemplate()
{
    return ReportTemplate::parse(QString::fromLatin1(RegisterTemplate), QStringLiteral("BookIssueRegister.rpt"));
}

// The same register ordered by member name, then by the row number (a text and a number column).
std::shared_ptr<const ReportTemplate> sortedRegisterTemplate()
{
    QString text = QString::fromLatin1(RegisterTemplate);
    text.replace(QStringLiteral("font = Calibri 9\n"), QStringLiteral("font = Calibri 9\nsort = T5, N1\n"));
    return ReportTemplate::parse(text, QStringLiteral("BookIssueRegister.rpt"));
}

// Template to PDF file: parse, bind, lay out and write every page.
void BM_RegisterToPdf(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("register.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument document(registerTemplate(), rows());
        document.exportPdf(pdf);
        pages = document.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_RegisterToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// 100,000 rows sorted on two columns, laid out and written to PDF.
void BM_SortedRegisterToPdf(benchmark::State &state)
{
    static const ReportData many = registerRows(SortedRegisterRows);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sorted.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportDocument document(sortedRegisterTemplate(), many);
        document.exportPdf(pdf);
        pages = document.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_SortedRegisterToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// The preview's first page: parse, bind, lay out, and show page 1 in the page view at zoom 115 %.
void BM_RegisterFirstPreviewPage(benchmark::State &state)
{
    for (auto _ : state) {
        const ReportDocument document(registerTemplate(), rows());
        ReportPageView view;
        view.resize(1280, 800);
        view.setDocument(document);
        view.setZoomPercent(115);
        const QPixmap shown = view.viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
BENCHMARK(BM_RegisterFirstPreviewPage)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// QPrintPreviewWidget records every page before it shows the first: what a preview built on it costs.
void BM_RegisterPreviewWidget(benchmark::State &state)
{
    for (auto _ : state) {
        const ReportDocument document(registerTemplate(), rows());
        QPrinter printer(QPrinter::HighResolution);
        QPrintPreviewWidget preview(&printer);
        // The program prints through its print module; a preview widget needs the pages on its own printer.
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&document](QPrinter *target) {
            fitPageLayout(*target, document.pageLayout());
            target->setFullPage(true);
            QPainter painter(target);
            const QRectF paper(QPointF(0, 0), target->paperRect(QPrinter::DevicePixel).size());
            for (int page = 0; page < document.pageCount(); ++page) {
                if (page > 0)
                    target->newPage();
                document.renderPage(painter, page, paper);
            }
        });
        preview.setZoomFactor(1.15);
        preview.updatePreview();
        benchmark::DoNotOptimize(preview.pageCount());
    }
}
BENCHMARK(BM_RegisterPreviewWidget)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

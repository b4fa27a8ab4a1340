/*
 * Builds a report once and draws it on demand. The constructor fills an Impl in a fixed order:
 * template fields are bound to data columns, the rows are sorted into a report order, and that
 * order is cut into pages using the group keys and detail spans. The Impl then sits behind a const
 * shared pointer. renderPage builds an evaluation context for each placed band from it and hands
 * it to a ReportPageRenderer. pageImage, printTo and exportPdf all draw through renderPage.
 */
#include "platform/report/ReportDocument.h"

#include "platform/data/ValueText.h"
#include "platform/printing/PageLayoutFit.h"
#include "platform/printing/PrintModule.h"
#include "platform/report/KestrelFunctions.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPageRenderer.h"
#include "platform/report/ReportPagination.h"
#include "platform/report/ReportPictureCache.h"
#include "platform/report/ReportTemplate.h"
#include "platform/widgets/Fonts.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace pl {

namespace {

constexpr double MillimetresPerInch = 25.4;
// PDF pages are drawn at 600 dots per inch, so a page 210 mm wide becomes 210 × 600 / 25.4 ≈ 4961
// units across the target.
constexpr int PdfResolution = 600;

// A sort value read once per row: its text and, when the text is a number, that number.
struct SortKey
{
    QString text;
    std::optional<double> number;

    // The number is parsed from the text form, not taken from the QVariant's type, so a value
    // sorts alike whether it came as text or as a number.
    explicit SortKey(const QVariant &value) : text(valueText(value)), number(numberFromText(text)) {}
};

// Numbers compare as numbers, everything else as text regardless of letter case.
int compareKeys(const SortKey &left, const SortKey &right)
{
    // Only when both keys are numbers; a number against text compares as text. Equal numbers give
    // 0, so the stable sort keeps their data order.
    if (left.number && right.number)
        return *left.number < *right.number ? -1 : (*left.number > *right.number ? 1 : 0);
    return left.text.compare(right.text, Qt::CaseInsensitive);
}

} // namespace

class ReportDocument::Impl
{
public:
    std::shared_ptr<const ReportTemplate> report;
    ReportData data;
    QString programFolder;
    // Indexed by template field id (the position in the template's field names); each entry is the
    // matching data column.
    std::vector<int> fieldColumns;
    std::vector<int> order; // data rows in report order
    std::vector<ReportPage> pages;
    std::shared_ptr<const KestrelFunctions> library;
    ReportPictureCache pictures;

    // Each template field must name a data column, ignoring case; the first one missing throws
    // UnknownColumn, so the document is never built. Must run before sortRecords and paginate,
    // which index fieldColumns by field id.
    void bindFields()
    {
        const QStringList &names = report->fieldNames();
        fieldColumns.reserve(static_cast<size_t>(names.size()));
        for (const QString &name : names) {
            const int column = data.columnIndex(name);
            if (column < 0)
                throw ReportError(ReportErrorNumber::UnknownColumn,
                                  QStringLiteral("%1: the rows have no column %2").arg(report->sourceName(), name));
            fieldColumns.push_back(column);
        }
    }

    void sortRecords()
    {
        // Starts as the identity order 0, 1, 2, … so an unsorted report keeps the data order.
        order.resize(static_cast<size_t>(data.rows.size()));
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        const std::vector<int> &sortFields = report->sortFields();
        if (sortFields.empty())
            return;
        // Converted once per row, not in every comparison.
        const size_t fields = sortFields.size();
        // A row-major table: row r's key for sort field i sits at r * fields + i. For example,
        // with 2 sort fields, row 3's second key is keys[7].
        std::vector<SortKey> keys;
        keys.reserve(order.size() * fields);
        for (size_t row = 0; row < order.size(); ++row) {
            for (int field : sortFields)
                keys.emplace_back(data.value(static_cast<int>(row), fieldColumns[static_cast<size_t>(field)]));
        }
        // The comparator walks the sort fields in turn and the first unequal key decides. Rows
        // equal on every key return false, as a strict ordering needs, and stable_sort keeps them
        // in data order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t i = 0; i < fields; ++i) {
                const int comparison = compareKeys(keys[static_cast<size_t>(a) * fields + i],
                                                   keys[static_cast<size_t>(b) * fields + i]);
                if (comparison != 0)
                    return comparison < 0;
            }
            return false;
        });
    }

    void paginate()
    {
        // One list per group, holding each row's group value as text in report order, aligned with
        // order so paginateReport can see where the value changes.
        std::vector<QStringList> groupKeys;
        for (const ReportGroup &group : report->groups()) {
            const int column = fieldColumns[static_cast<size_t>(group.field)];
            QStringList keys;
            keys.reserve(static_cast<qsizetype>(order.size()));
            for (int row : order)
                keys.append(valueText(data.value(row, column)));
            groupKeys.push_back(std::move(keys));
        }
        // Group keys and spans must be built from the finished order, since both are indexed by
        // report position.
        pages = paginateReport(*report, static_cast<int>(order.size()), groupKeys, detailSpans());
    }

    // The columns each record takes when the detail band reads them from a field: a whole number
    // from 1 to the band's columns, a part of a column counting as one; anything else takes one.
    std::vector<int> detailSpans() const
    {
        // An empty result means one column per record. Example with a 3-column detail band: 1.2
        // becomes ceil 2, 5 is clamped to 3, 0 or -4 become 1, and non-numeric or infinite text
        // takes 1.
        const ReportBand *detail = report->band(ReportBandKind::Detail);
        if (detail->spanField < 0 || detail->columns <= 1)
            return {};
        const int column = fieldColumns[static_cast<size_t>(detail->spanField)];
        std::vector<int> spans;
        spans.reserve(order.size());
        for (int row : order) {
            const std::optional<double> wanted = numberFromText(valueText(data.value(row, column)));
            const double columns = wanted && std::isfinite(*wanted) ? std::ceil(*wanted) : 1.0;
            spans.push_back(static_cast<int>(std::clamp(columns, 1.0, double(detail->columns))));
        }
        return spans;
    }

    ReportEvalContext context(int pageIndex, const PlacedBand &placed) const
    {
        ReportEvalContext context;
        context.data = &data;
        context.fieldColumns = &fieldColumns;
        // A band not tied to a record has position -1 and gets row -1. Otherwise position indexes
        // the sorted order, so recordNumber is the 1-based place in the report, not the data row.
        context.row = placed.position >= 0 ? order[static_cast<size_t>(placed.position)] : -1;
        context.recordNumber = placed.position + 1;
        // Points into order, which is not changed after construction, so sum() and count() cover
        // report positions scopeBegin up to scopeEnd. A reversed range counts as empty.
        context.scopeRows = order.data() + placed.scopeBegin;
        context.scopeSize = std::max(0, placed.scopeEnd - placed.scopeBegin);
        context.pageNumber = pageIndex + 1;
        context.totalPages = static_cast<int>(pages.size());
        context.programFolder = programFolder;
        context.library = library.get();
        return context;
    }
};

ReportDocument::ReportDocument(std::shared_ptr<const ReportTemplate> reportTemplate, ReportData data,
                               const QString &programFolder)
{
    // Documents are also made without the program's start (tools, tests): the templates name Windows fonts.
    pl::substituteWindowsFonts();
    // Filled through a non-const pointer, then moved into d, which only gives const access.
    auto impl = std::make_shared<Impl>();
    impl->report = std::move(reportTemplate);
    impl->data = std::move(data);
    // Relative picture paths resolve against this folder, so it must not be empty.
    impl->programFolder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // Binding comes first: sortRecords, paginate and detailSpans all look up fieldColumns by field
    // id.
    impl->bindFields();
    if (impl->report->callsLibrary())
        impl->library = KestrelFunctions::instance();
    impl->sortRecords();
    // Pagination comes last, because totalPages in every context is the size of the pages it
    // produces.
    impl->paginate();
    d = std::move(impl);
}

ReportDocument ReportDocument::open(const QString &templatePath, ReportData data, const QString &programFolder)
{
    return ReportDocument(ReportTemplate::load(templatePath), std::move(data), programFolder);
}

const ReportData &ReportDocument::data() const
{
    return d->data;
}

QString ReportDocument::title() const
{
    return d->report->title();
}

int ReportDocument::pageCount() const
{
    return static_cast<int>(d->pages.size());
}

QPageLayout ReportDocument::pageLayout() const
{
    return d->report->pageLayout();
}

QSizeF ReportDocument::pageSizeMm() const
{
    return d->report->pageSizeMm();
}

// An index outside 0 to pageCount() - 1 draws nothing. A fresh renderer is made per call. Saving
// and restoring the painter keeps the pens, fonts and clips set while drawing bands from leaking
// to the caller.
void ReportDocument::renderPage(QPainter &painter, int pageIndex, const QRectF &target) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    painter.save();
    ReportPageRenderer renderer(painter, target, pageSizeMm(), d->pictures);
    for (const PlacedBand &placed : d->pages[static_cast<size_t>(pageIndex)].bands)
        renderer.drawBand(placed, d->context(pageIndex, placed));
    painter.restore();
}

QImage ReportDocument::pageImage(int pageIndex, double dotsPerInch) const
{
    // Pixels are millimetres times dots per millimetre. A4's 210 mm at 96 dpi gives 210 × 96 /
    // 25.4 ≈ 793.7, which toSize rounds to 794.
    const QSizeF pixels = pageSizeMm() * (dotsPerInch / MillimetresPerInch);
    QImage image(pixels.toSize(), QImage::Format_RGB32);
    // The resolution is stored in dots per metre: 96 dpi is 96 / 25.4 × 1000 ≈ 3779.5, rounded to
    // 3780.
    const int dotsPerMetre = qRound(dotsPerInch / MillimetresPerInch * 1000.0);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A new QImage's pixels are uninitialised, so the page background is painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderPage(painter, pageIndex, QRectF(QPointF(0, 0), pixels));
    return image;
}

void ReportDocument::printTo(Printer &printer) const
{
    printer.setPageLayout(pageLayout());
    // print gets the page count and a callback that draws whichever page it asks for; false means
    // printing could not start.
    const bool started = printer.print(pageCount(), [this](QPainter &painter, int page, const QRectF &target) {
        renderPage(painter, page, target);
    });
    if (!started)
        throw ReportError(ReportErrorNumber::Printer,
                          QStringLiteral("The printer %1 cannot start the report").arg(printer.name()));
}

void ReportDocument::exportPdf(const QString &path) const
{
    QPdfWriter writer(path);
    writer.setResolution(PdfResolution);
    writer.setCreator(QStringLiteral("Pagelark"));
    writer.setTitle(title());
    fitPageLayout(writer, pageLayout());
    QPainter painter;
    // begin fails when the writer cannot open its output, for example an unwritable path.
    if (!painter.begin(&writer))
        throw ReportError(ReportErrorNumber::FileAccess, QStringLiteral("Cannot write the PDF file %1").arg(path));
    painter.setRenderHint(QPainter::Antialiasing);
    // The target is the page in PDF device units at 600 dpi, matching setResolution above.
    const QRectF target(QPointF(0, 0), pageSizeMm() * (PdfResolution / MillimetresPerInch));
    for (int page = 0; page < pageCount(); ++page) {
        // newPage only between pages: the first page already exists once painting begins.
        if (page > 0)
            writer.newPage();
        renderPage(painter, page, target);
    }
    // The file is completed at end(), so a write failure can still surface here after every page
    // is drawn.
    if (!painter.end())
        throw ReportError(ReportErrorNumber::FileAccess, QStringLiteral("Cannot write the PDF file %1").arg(path));
}

} // namespace pl

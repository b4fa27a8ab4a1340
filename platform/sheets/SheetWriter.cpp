#include "platform/sheets/SheetWriter.h"

#include "platform/data/SafeFiles.h"
#include "platform/data/ValueText.h"
#include "platform/errors/RuntimeError.h"
#include "platform/libraries/LoadedLibrary.h"
#include "platform/sheets/SheetError.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <vector>

namespace pl::sheets {

namespace {

// QuaZip (in the zip module the reader loads) exports its own, changed copy of minizip under the stock
// function names, and libxlsxwriter needs the stock minizip. Loaded into one process, one of them could
// call the other's copy, so libxlsxwriter is loaded into a link namespace of its own, with its own minizip
// and zlib.
struct Xlsx
{
// One function a line reads better than the formatter's staircase.
// clang-format off
#define PL_XLSX_FUNCTIONS(X) \
    X(workbook_new_opt) \
    X(workbook_add_worksheet) \
    X(workbook_add_format) \
    X(workbook_close) \
    X(lxw_strerror) \
    X(format_set_bold) \
    X(format_set_font_size) \
    X(format_set_font_color) \
    X(format_set_pattern) \
    X(format_set_bg_color) \
    X(format_set_border) \
    X(format_set_align) \
    X(format_set_num_format) \
    X(worksheet_write_string) \
    X(worksheet_write_number) \
    X(worksheet_write_datetime) \
    X(worksheet_merge_range) \
    X(worksheet_set_column)
// clang-format on
#define PL_XLSX_MEMBER(name) decltype(&::name) name = nullptr;
    PL_XLSX_FUNCTIONS(PL_XLSX_MEMBER)
#undef PL_XLSX_MEMBER
    // The C library copy of that namespace keeps the environment array it was loaded with, and a
    // later setenv() here frees that array: point it at the live one (libxlsxwriter calls getenv()).
    char ***environment = nullptr;

    static const Xlsx &library()
    {
        static const Xlsx loaded = load();
        if (!loaded.workbook_new_opt)
            throw sheetError(QStringLiteral("The spreadsheet library %1 cannot be loaded")
                                 .arg(QLatin1String(PAGELARK_XLSXWRITER_SONAME)));
        if (loaded.environment)
            *loaded.environment = environ;
        return loaded;
    }

private:
    static Xlsx load()
    {
        Xlsx api;
        try {
            const LoadedLibrary library(PAGELARK_XLSXWRITER_SONAME, LoadedLibrary::Namespace::Own);
#define PL_XLSX_RESOLVE(name) PL_LIBRARY_FUNCTION(library, api, name, name);
            PL_XLSX_FUNCTIONS(PL_XLSX_RESOLVE)
#undef PL_XLSX_RESOLVE
            api.environment = library.variable<char **>("environ");
        } catch (const RuntimeError &) {
            api.workbook_new_opt = nullptr; // library() reports it as a spreadsheet error
        }
        return api;
    }
};

void check(lxw_error result, const char *what)
{
    if (result != LXW_NO_ERROR)
        throw sheetError(QStringLiteral("%1: %2").arg(QLatin1String(what),
                                                      QString::fromUtf8(Xlsx::library().lxw_strerror(result))));
}

// Width of a text in characters of the default font: wide letters count a little more, as in a
// spreadsheet's own column fit.
double textWidth(const QString &text, double fontSize, bool bold)
{
    double width = 0;
    for (const QChar c : text) {
        if (c.isUpper() || c == u'W' || c == u'M' || c == u'm' || c == u'w')
            width += 1.2;
        else if (c == u'i' || c == u'l' || c == u'.' || c == u',' || c == u' ' || c == u'I' || c == u'\'')
            width += 0.6;
        else
            width += 1.0;
    }
    const double scale = (fontSize > 0 ? fontSize / 11.0 : 1.0) * (bold ? 1.08 : 1.0);
    return width * scale;
}

const Xlsx &xlsx()
{
    return Xlsx::library();
}

} // namespace

struct SheetWriter::Impl
{
    QString path;
    QString folder; // where the workbook goes, absolute
    lxw_workbook *workbook = nullptr;
    lxw_worksheet *worksheet = nullptr;
    std::vector<lxw_format *> formats;
    std::vector<CellStyle> styles;
    QHash<int, double> widest; // column -> widest text so far

    lxw_format *format(int style) const
    {
        if (style < 0)
            return nullptr;
        if (style >= int(formats.size()))
            throw subscriptOutOfRange();
        return formats[size_t(style)];
    }

    void note(int column, const QString &text, int style)
    {
        const CellStyle *s = style >= 0 ? &styles[size_t(style)] : nullptr;
        const double w = textWidth(text, s ? s->fontSize : 0, s && s->bold);
        double &current = widest[column];
        current = std::max(current, w);
    }

    void requireOpen() const
    {
        if (!workbook)
            throw objectNotSet();
    }
};

static lxw_row_t rowIndex(int row)
{
    if (row < 1 || row > 1048576)
        throw subscriptOutOfRange();
    return lxw_row_t(row - 1);
}

static lxw_col_t columnIndex(int column)
{
    if (column < 1 || column > 16384)
        throw subscriptOutOfRange();
    return lxw_col_t(column - 1);
}

SheetWriter::SheetWriter(const QString &path, const QString &sheetName, RowOrder order) : d(std::make_unique<Impl>())
{
    d->path = path;
    d->folder = QFileInfo(path).absolutePath();
    lxw_workbook_options options{};
    options.constant_memory = order == RowOrder::TopToBottom ? LXW_TRUE : LXW_FALSE;
    // Exports hold members' names and addresses: private like the data files. The writer keeps the mode of
    // the file it overwrites, so the file is made (or made private) first. Where neither can be done, saving
    // fails as it always did.
    if (!pl::createPrivateFile(path))
        pl::makePrivate(path);
    d->workbook = xlsx().workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!d->workbook) {
        QFile::remove(path);
        throw sheetError(QStringLiteral("Cannot create workbook %1").arg(path));
    }
    const QByteArray name = sheetName.toUtf8();
    d->worksheet = xlsx().workbook_add_worksheet(d->workbook, sheetName.isEmpty() ? nullptr : name.constData());
    if (!d->worksheet) {
        xlsx().workbook_close(d->workbook);
        QFile::remove(path);
        d->workbook = nullptr;
        throw sheetError(QStringLiteral("Cannot add worksheet to %1").arg(path));
    }
}

SheetWriter::~SheetWriter()
{
    if (d->workbook) {
        // Abandoned: write what there is and drop the half-made file.
        xlsx().workbook_close(d->workbook);
        QFile::remove(d->path);
    }
}

int SheetWriter::addStyle(const CellStyle &style)
{
    d->requireOpen();
    lxw_format *f = xlsx().workbook_add_format(d->workbook);
    if (style.bold)
        xlsx().format_set_bold(f);
    if (style.fontSize > 0)
        xlsx().format_set_font_size(f, style.fontSize);
    if (style.fontColor)
        xlsx().format_set_font_color(f, lxw_color_t(*style.fontColor));
    if (style.fillColor) {
        xlsx().format_set_pattern(f, LXW_PATTERN_SOLID);
        xlsx().format_set_bg_color(f, lxw_color_t(*style.fillColor));
    }
    if (style.border)
        xlsx().format_set_border(f, LXW_BORDER_THIN);
    if (style.centred)
        xlsx().format_set_align(f, LXW_ALIGN_CENTER);
    if (!style.numberFormat.isEmpty())
        xlsx().format_set_num_format(f, style.numberFormat.toUtf8().constData());
    d->formats.push_back(f);
    d->styles.push_back(style);
    return int(d->formats.size()) - 1;
}

void SheetWriter::writeText(int row, int column, const QString &text, int style)
{
    d->requireOpen();
    const QByteArray utf8 = text.toUtf8();
    check(xlsx().worksheet_write_string(d->worksheet, rowIndex(row), columnIndex(column), utf8.constData(),
                                        d->format(style)),
          "Cannot write cell");
    d->note(column, text, style);
}

void SheetWriter::writeNumber(int row, int column, double value, int style)
{
    d->requireOpen();
    check(xlsx().worksheet_write_number(d->worksheet, rowIndex(row), columnIndex(column), value, d->format(style)),
          "Cannot write cell");
    d->note(column, pl::numberText(value), style);
}

void SheetWriter::writeDate(int row, int column, const QDate &date, int style)
{
    d->requireOpen();
    if (!date.isValid() || date.year() < 1900 || date.year() > 9999)
        throw sheetError(QStringLiteral("Date out of range"));
    lxw_datetime when{date.year(), date.month(), date.day(), 0, 0, 0.0};
    check(xlsx().worksheet_write_datetime(d->worksheet, rowIndex(row), columnIndex(column), &when, d->format(style)),
          "Cannot write cell");
    d->note(column, QStringLiteral("00-Mmm-00"), style);
}

void SheetWriter::mergeRange(int firstRow, int firstColumn, int lastRow, int lastColumn, const QString &text, int style)
{
    d->requireOpen();
    const QByteArray utf8 = text.toUtf8();
    check(xlsx().worksheet_merge_range(d->worksheet, rowIndex(firstRow), columnIndex(firstColumn), rowIndex(lastRow),
                                       columnIndex(lastColumn), utf8.constData(), d->format(style)),
          "Cannot merge cells");
}

void SheetWriter::setColumnWidth(int firstColumn, int lastColumn, double width)
{
    d->requireOpen();
    check(xlsx().worksheet_set_column(d->worksheet, columnIndex(firstColumn), columnIndex(lastColumn), width, nullptr),
          "Cannot set column width");
}

double SheetWriter::fittedWidth(int column, double minWidth) const
{
    const double text = d->widest.value(column, 0.0);
    // A little padding as a spreadsheet leaves, and never beyond the largest width allowed.
    return std::min(255.0, std::max(minWidth, text > 0 ? text + 1.0 : 0.0));
}

void SheetWriter::fitColumns(int firstColumn, int lastColumn, double minWidth)
{
    for (int column = firstColumn; column <= lastColumn; ++column)
        setColumnWidth(column, column, fittedWidth(column, minWidth));
}

void SheetWriter::close()
{
    d->requireOpen();
    lxw_workbook *workbook = d->workbook;
    d->workbook = nullptr;
    const lxw_error result = xlsx().workbook_close(workbook);
    if (result != LXW_NO_ERROR) {
        QFile::remove(d->path);
        // A full disk is said as such, with the folder to free room in.
        throw pl::writeFailure(
            d->folder,
            sheetError(QStringLiteral("Cannot save workbook: %1").arg(QString::fromUtf8(xlsx().lxw_strerror(result)))));
    }
}

} // namespace pl::sheets

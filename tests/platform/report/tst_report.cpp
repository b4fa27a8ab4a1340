// The report engine: templates, layout on pages, and the PDF, printer and preview outputs,
// read back with poppler's pdftotext and zxing-cpp.

#include "platform/data/Today.h"
#include "platform/printing/PrintModule.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPageView.h"
#include "platform/report/ReportTemplate.h"

#include <ZXing/ReadBarcode.h>

#include "tests/support/PdfText.h"
#include <QDirIterator>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QtTest>

#include <numeric>

using namespace pl;

namespace {

// The fields refer to stagingRows: c1 is its fixed name text, T16 the register heading, N1 the row
// number and T2 "Row n". The detail band gets 277 − 37 = 240 mm a page, so 240 / 6 = 40 rows a
// page, and the page footer prints the page number against the total.
const char
    *const RegisterTemplate = R"(# A register: 40 rows fit on a page (277 mm less 20 + 8 + 9 mm of headers, 6 mm a row).
[report]
title = Test Register
page = A4
orientation = portrait
margins = 10 10 10 10
font = Calibri 10

[page-header height=20]
text 0 0 190 8 font="Calibri 14 bold" align=center | {c1}
text 0 8 190 6 align=center | {T16}
[column-header height=8]
text 0 1 30 6 font="Calibri 10 bold" | "S.N"
text 30 1 100 6 font="Calibri 10 bold" | "Name"
line 0 7.5 190 7.5 width=0.3
[detail height=6]
text 0 0 30 6 | {N1}
text 30 0 100 6 | {T2}
[page-footer height=9]
text 0 2 190 6 align=right | "Page " & PageNumber & " of " & TotalPages
)";

// Appended to the register template; whether its 10 mm still fit after the last detail row decides
// if a new page is started, as pageCount's footer rows show.
const char *const ReportFooter = R"(
[report-footer height=10]
text 0 0 190 8 | "Rows: " & count()
)";

// Labels three across: nine lines of 30 mm fit in 277 mm, 27 labels a page.
const char *const LabelTemplate = R"([report]
page = A4
margins = 10 10 10 10
[detail height=30 columns=3 column-width=63]
box 0 0 60 28 width=0.2
text 2 2 56 6 | {T2}
)";

// Breaks into groups on T5; each group footer counts its rows and sums N1 with two decimals, and
// the report footer sums N1 over every row with thousands grouping.
const char *const GroupTemplate = R"([report]
page = A4
margins = 10 10 10 10
[page-header height=10]
text 0 0 190 8 | {c1}
[group-header T5 height=8]
text 0 0 190 8 font="Calibri 11 bold" | "Group: " & {T5}
[detail height=6]
text 10 0 100 6 | {T2}
[group-footer T5 height=8]
text 10 0 180 8 | "Count " & count() & " Total " & number(sum({N1}), "0.00")
[report-footer height=8]
text 0 0 190 8 | "Grand total " & number(sum({N1}), "#,##0.00")
)";

// Builds 34 columns in a fixed order: T1 to T26 at indexes 0 to 25, N1 at 26 and c1 to c7 at 27 to
// 33, which is why the cells below are set by index. Each row fills T2 ("Row n"), T16, N1 (n as a
// double) and c1; every other cell stays a null QVariant. Row 0, for example, holds "Row 1" and
// 1.0.
ReportData stagingRows(int count)
{
    ReportData data;
    for (int i = 1; i <= 26; ++i)
        data.columns << QStringLiteral("T%1").arg(i);
    data.columns << QStringLiteral("N1");
    for (int i = 1; i <= 7; ++i)
        data.columns << QStringLiteral("c%1").arg(i);
    // With count 0 the columns exist but there are no rows, which pageCount still expects to print
    // as one page.
    for (int row = 0; row < count; ++row) {
        QVector<QVariant> cells(data.columns.size());
        cells[1] = QStringLiteral("Row %1").arg(row + 1);
        cells[15] = QStringLiteral("BOOK ISSUE REGISTER");
        cells[26] = double(row + 1);
        cells[27] = QStringLiteral("Quillon Public Library");
        data.rows.append(cells);
    }
    return data;
}

// Finds the column by name through columnIndex, so tests can address cells without knowing the
// index order of stagingRows.
void setCell(ReportData &data, int row, const QString &column, const QVariant &value)
{
    data.rows[row][data.columnIndex(column)] = value;
}

// Parses and binds in one step under the source name "test.rpt"; programFolder defaults to empty,
// and only the picture and phone tests pass a folder.
ReportDocument document(const QString &templateText, const ReportData &data, const QString &programFolder = {})
{
    return ReportDocument(ReportTemplate::parse(templateText, QStringLiteral("test.rpt")), data, programFolder);
}

// Runs pdfinfo on the file and returns the trimmed value of the line starting with "key:";
// MultilineOption lets ^ and $ match at each line of its output, and a missing key yields an empty
// string.
QString pdfInfo(const QString &path, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(pltest::runTool(QStringLiteral("pdfinfo"), {path})).captured(1).trimmed();
}

// Wraps the escaped text in word boundaries, so "Row 4" does not match inside "Row 40" and "Row 1"
// does not match "Row 10".
bool containsWord(const QString &text, const QString &words)
{
    return text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(words))));
}

// Every template the program ships.
std::vector<std::shared_ptr<const ReportTemplate>> shippedTemplates()
{
    // Walks the reports folder below the source directory named by the environment variable,
    // subfolders included, and loads each .rpt file; a template that throws while loading stops
    // the calling test.
    std::vector<std::shared_ptr<const ReportTemplate>> templates;
    QDirIterator files(qEnvironmentVariable("PAGELARK_SOURCE_DIR") + QStringLiteral("/resources/reports"),
                       {QStringLiteral("*.rpt")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        templates.push_back(ReportTemplate::load(files.next()));
    return templates;
}

// The box around the dark pixels of a grey-scale image.
QRect darkArea(const QImage &image)
{
    // Expects an 8-bit grey image, one byte per pixel, and joins every pixel darker than 128 into
    // one rectangle; an image with no dark pixel returns a null, invalid QRect, which the callers
    // check with isValid.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] < 128)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pageCount_data();
    void pageCount();
    void recordsTakeTheColumnsTheyAskFor();
    void pdfShowsHeaderRowsAndPageNumbers();
    void groupsHaveHeadersFootersAndSums();
    void nestedGroupsCloseInnerFirst();
    void sortOrdersNumbersAsNumbers();
    void formats_data();
    void formats();
    void printsToPdfPrinter();
    void printsChosenPageRange();
    void pageViewShowsPagesAtZoom();
    void parseErrorsNameTheLine_data();
    void parseErrorsNameTheLine();
    void missingTemplateIsFileNotFound();
    void longJoinsAndNestingWithinTheLimitsPrint();
    void aTemplateThatIsNotUtf8IsRefused();
    void errorsQuoteTheTemplateNameAsItStands_data();
    void errorsQuoteTheTemplateNameAsItStands();
    void unknownColumnIsRefused();
    void unwritablePdfIsReported();
    void textIsClippedToItsBox();
    void theScreenKeepsTheLettersThePdfKeeps_data();
    void theScreenKeepsTheLettersThePdfKeeps();
    void picturesLoadByContentAndMissingOnesStayBlank();
    void libraryIsLoadedOnlyWhenCalled();
    void barcodesDecodeAndFillTheirBox_data();
    void barcodesDecodeAndFillTheirBox();
    void shippedHeadersPrintOnlyTheAddressPartsThere_data();
    void shippedHeadersPrintOnlyTheAddressPartsThere();
    void shippedHeadersPrintNoLabelWithoutItsNumber_data();
    void shippedHeadersPrintNoLabelWithoutItsNumber();

private:
    // Holds every PDF and template file the tests write; initTestCase checks first that it could
    // be created.
    QTemporaryDir m_dir;
};

void TestReport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Without these fonts Qt writes PDFs without text and says nothing.
    const QStringList families = QFontDatabase::families();
    QVERIFY2(families.contains(QStringLiteral("Carlito")), "fonts-crosextra-carlito is not installed");
    QVERIFY2(families.contains(QStringLiteral("DejaVu Sans")), "fonts-dejavu-core is not installed");
    QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "poppler-utils is not installed");
    // Creating a document maps the templates' font names to the installed ones.
    document(QString::fromLatin1(RegisterTemplate), stagingRows(0));
    // QFontInfo reports the family actually matched rather than the one asked for, so each
    // comparison shows which installed font a template's font name ends up as.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Calibri"))).family(), QStringLiteral("Carlito"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Verdana"))).family(), QStringLiteral("DejaVu Sans"));
}

void TestReport::pageCount_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");

    const QString plain = QString::fromLatin1(RegisterTemplate);
    const QString withFooter = plain + QString::fromLatin1(ReportFooter);
    const QString labels = QString::fromLatin1(LabelTemplate);
    // Worked numbers: 40 rows fill one page and the 41st opens a second; 10,000 / 40 = 250 pages.
    // With the report footer, 38 rows take 228 mm and leave 12 mm for its 10 mm, while 40 rows
    // take all 240 mm and push it onto page 2. Labels fit 3 × 9 = 27 a page, so the 28th starts a
    // new one.
    QTest::newRow("no rows still give a page") << plain << 0 << 1;
    QTest::newRow("one row") << plain << 1 << 1;
    QTest::newRow("a full page") << plain << 40 << 1;
    QTest::newRow("one row more") << plain << 41 << 2;
    QTest::newRow("two full pages") << plain << 80 << 2;
    QTest::newRow("10,000 rows") << plain << 10000 << 250;
    QTest::newRow("footer fits") << withFooter << 38 << 1;
    QTest::newRow("footer moves to a new page") << withFooter << 40 << 2;
    QTest::newRow("labels: a full page") << labels << 27 << 1;
    QTest::newRow("labels: one more") << labels << 28 << 2;
}

void TestReport::pageCount()
{
    QFETCH(QString, templateText);
    QFETCH(int, rows);
    QFETCH(int, pages);
    QCOMPARE(document(templateText, stagingRows(rows)).pageCount(), pages);
}

// Labels whose row asks for more columns: a whole number from 1 to 3 (a part of a column counting as
// one, anything else as one), on the next line when this one has too few left, their box wider.
void TestReport::recordsTakeTheColumnsTheyAskFor()
{
    // Adds span=T3 to the detail band so that each label's width in columns is read from its own
    // T3 cell.
    const QString spanning = QString::fromLatin1(LabelTemplate)
                                 .replace(QStringLiteral("column-width=63]"),
                                          QStringLiteral("column-width=63 span=T3]"));
    struct Label
    {
        QString asks;
        int line;
        int column;
        int span;
    };
    const std::vector<Label> labels = {{"1", 0, 0, 1}, {"2", 0, 1, 2},   {"1", 1, 0, 1}, {"3", 2, 0, 3}, {"x", 3, 0, 1},
                                       {"9", 4, 0, 3}, {"1.5", 5, 0, 2}, {"", 5, 2, 1},  {"0", 6, 0, 1}};
    ReportData data = stagingRows(int(labels.size()));
    for (size_t i = 0; i < labels.size(); ++i)
        setCell(data, int(i), QStringLiteral("T3"), labels[i].asks);
    const double dpi = 100;
    // Rendered at 100 dpi, about 3.94 pixels a millimetre, and turned to grey so the darkness test
    // reads plain grey levels.
    const QImage page = document(spanning, data).pageImage(0, dpi).convertToFormat(QImage::Format_Grayscale8);
    // Dark within a pixel of a point given in millimetres.
    const auto darkAt = [&](double xMm, double yMm) {
        // Looks at the 3 × 3 pixels around the point so that rounding millimetres to pixels cannot
        // miss a one-pixel border line.
        const QPoint centre = (QPointF(xMm, yMm) * (dpi / 25.4)).toPoint();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (qGray(page.pixel(centre + QPoint(dx, dy))) < 128)
                    return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < labels.size(); ++i) {
        const Label &label = labels[i];
        // Across: the 10 mm margin plus 63 mm for each column before the label, and the 60 mm box
        // grows by 63 mm for each extra column spanned. Down: the margin plus 30 mm a line plus 14
        // mm, the middle of the 28 mm box. Label 2, for example, has its left edge at 73 mm and
        // its right at 73 + 60 + 63 = 196 mm.
        const double left = 10 + label.column * 63;
        const double right = left + 60 + (label.span - 1) * 63;
        const double middle = 10 + label.line * 30 + 14;
        const QString where = QStringLiteral("label %1 asking '%2'").arg(i + 1).arg(label.asks);
        QVERIFY2(darkAt(left, middle) && darkAt(right, middle), qPrintable(where));
        // The next column's box begins 3 mm after this one ends, so 1.5 mm to the right lies in
        // the gap and must stay white; a box drawn too wide would cross it.
        QVERIFY2(!darkAt(right + 1.5, middle), qPrintable(where + QStringLiteral(": its box ends there")));
    }
}

void TestReport::pdfShowsHeaderRowsAndPageNumbers()
{
    const QString pdf = m_dir.filePath(QStringLiteral("register.pdf"));
    // 50 rows give two pages, 40 on the first and 10 on the second, each with the headers and the
    // page footer.
    document(QString::fromLatin1(RegisterTemplate), stagingRows(50)).exportPdf(pdf);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Test Register"));

    const QString first = pltest::pdfText(pdf, 1);
    QVERIFY2(first.contains(QStringLiteral("Quillon Public Library")), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("BOOK ISSUE REGISTER")));
    QVERIFY(first.contains(QStringLiteral("S.N")));
    // Row 40 is the last on page 1 and Row 41 the first on page 2; containsWord keeps Row 4 and
    // Row 40 apart.
    QVERIFY(containsWord(first, QStringLiteral("Row 1")));
    QVERIFY(containsWord(first, QStringLiteral("Row 40")));
    QVERIFY(!containsWord(first, QStringLiteral("Row 41")));
    QVERIFY(first.contains(QStringLiteral("Page 1 of 2")));

    const QString second = pltest::pdfText(pdf, 2);
    QVERIFY(second.contains(QStringLiteral("Quillon Public Library")));
    QVERIFY(second.contains(QStringLiteral("S.N")));
    QVERIFY(containsWord(second, QStringLiteral("Row 41")));
    QVERIFY(containsWord(second, QStringLiteral("Row 50")));
    QVERIFY(!containsWord(second, QStringLiteral("Row 40")));
    QVERIFY(second.contains(QStringLiteral("Page 2 of 2")));
}

void TestReport::groupsHaveHeadersFootersAndSums()
{
    // Only T5 is set here; N1 still holds 1 to 6 from stagingRows, so the group sums are 1 + 2 =
    // 3, 3 + 4 + 5 = 12 and 6, and 21 in all.
    ReportData data = stagingRows(6);
    const QStringList groups{"Fiction", "Fiction", "History", "History", "History", "fiction"};
    for (int row = 0; row < groups.size(); ++row)
        setCell(data, row, QStringLiteral("T5"), groups[row]);
    const QString pdf = m_dir.filePath(QStringLiteral("groups.pdf"));
    document(QString::fromLatin1(GroupTemplate), data).exportPdf(pdf);

    // Groups break where the column changes, in the rows' order; letter case does not break a group.
    const QString text = pltest::pdfText(pdf).simplified();
    const QString expected = QStringLiteral("Quillon Public Library Group: Fiction Row 1 Row 2 Count 2 Total 3.00 "
                                            "Group: History Row 3 Row 4 Row 5 Count 3 Total 12.00 "
                                            "Group: fiction Row 6 Count 1 Total 6.00 Grand total 21.00");
    QCOMPARE(text, expected);
}

void TestReport::nestedGroupsCloseInnerFirst()
{
    // T5 is the outer group and T6 the inner one; the template declares the headers outer first
    // and the footers inner first. Counts: A has three rows, its inner x two and its y one; B has
    // two rows of y.
    ReportData data = stagingRows(5);
    const QStringList outer{"A", "A", "A", "B", "B"};
    const QStringList inner{"x", "x", "y", "y", "y"};
    for (int row = 0; row < 5; ++row) {
        setCell(data, row, QStringLiteral("T5"), outer[row]);
        setCell(data, row, QStringLiteral("T6"), inner[row]);
    }
    // This template has no [report] section and no page header, so only group and detail text
    // reaches the PDF.
    const QString templateText = QString::fromLatin1(R"T([group-header T5 height=6]
text 0 0 100 6 | "<" & {T5}
[group-header T6 height=6]
text 0 0 100 6 | "(" & {T6}
[detail height=6]
text 0 0 100 6 | {T2}
[group-footer T6 height=6]
text 0 0 100 6 | {T6} & ")" & count()
[group-footer T5 height=6]
text 0 0 100 6 | {T5} & ">" & count()
)T");
    const QString pdf = m_dir.filePath(QStringLiteral("nested.pdf"));
    document(templateText, data).exportPdf(pdf);
    // The inner group starts again where the outer one changes, even with the same inner value ("y").
    QCOMPARE(pltest::pdfText(pdf).simplified(),
             QStringLiteral("<A (x Row 1 Row 2 x)2 (y Row 3 y)1 A>3 <B (y Row 4 Row 5 y)2 B>2"));
}

void TestReport::sortOrdersNumbersAsNumbers()
{
    // N1 gets 10, 2, 1 and 3 in rows 1 to 4; sorted as numbers they run 1, 2, 3, 10, where sorting
    // as text would put "10" before "2". Each line prints its N1 without decimals and its own row
    // label, which shows where each row moved.
    ReportData data = stagingRows(4);
    const QList<double> numbers{10, 2, 1, 3};
    for (int row = 0; row < 4; ++row)
        setCell(data, row, QStringLiteral("N1"), numbers[row]);
    const QString templateText = QString::fromLatin1(R"([report]
sort = N1
[detail height=6]
text 0 0 100 6 | "#" & {N1} & " " & {T2}
)");
    const QString pdf = m_dir.filePath(QStringLiteral("sorted.pdf"));
    document(templateText, data).exportPdf(pdf);
    QCOMPARE(pltest::pdfText(pdf).simplified(), QStringLiteral("#1 Row 3 #2 Row 2 #3 Row 4 #10 Row 1"));
}

void TestReport::formats_data()
{
    // Each row gives an expression over {T1}, the single cell's value and the text expected in the
    // PDF. Among them: text starting with a number is read as 37.5 and rounded to 38; 1234567.125
    // rounds to 1,234,567.13 with grouping; a null number prints as nothing; a whole double prints
    // as "3"; dates are read from dd-MMM-yy, ISO text or a QDate, and text that is no date passes
    // through; doubled quotes print one quote.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("number with decimals") << "number({T1}, \"0.00\")" << QVariant(1234.5) << "1234.50";
    QTest::newRow("number grouped") << "number({T1}, \"#,##0.00\")" << QVariant(1234567.125) << "1,234,567.13";
    QTest::newRow("number of text") << "number({T1}, \"0\")" << QVariant("37.5 rupees") << "38";
    QTest::newRow("number of nothing") << "\"[\" & number({T1}, \"0.00\") & \"]\"" << QVariant() << "[]";
    QTest::newRow("whole number plain") << "{T1}" << QVariant(3.0) << "3";
    QTest::newRow("date dd-MMM-yy to dd-MM-yyyy")
        << "date({T1}, \"dd-MM-yyyy\")" << QVariant("05-Mar-24") << "05-03-2024";
    QTest::newRow("ISO date to dd-MMM-yy") << "date({T1}, \"dd-MMM-yy\")" << QVariant("2024-03-05") << "05-Mar-24";
    QTest::newRow("two-digit year 30 is 2030") << "date({T1}, \"yyyy\")" << QVariant("01-Jan-30") << "2030";
    QTest::newRow("date value") << "date({T1}, \"dd-MMM-yyyy\")" << QVariant(QDate(2023, 12, 31)) << "31-Dec-2023";
    QTest::newRow("not a date stays") << "date({T1}, \"dd-MM-yyyy\")" << QVariant("pending") << "pending";
    QTest::newRow("quotes and joins") << "\"He said \"\"hi\"\" on \" & {T1}" << QVariant("Monday")
                                      << "He said \"hi\" on Monday";
    // join leaves out empty, null and blank parts and trims the ones it keeps; labelled prints its
    // label only before a value that is neither empty nor blank, so an empty labelled part also
    // drops out of a join.
    QTest::newRow("join without the empty part") << "join(\", \", {T1}, \"Nashik\")" << QVariant("") << "Nashik";
    QTest::newRow("join without a null part")
        << "\"[\" & join(\", \", {T1}, \"Nashik\") & \"]\"" << QVariant() << "[Nashik]";
    QTest::newRow("join of blanks alone") << "\"[\" & join(\", \", \" \", {T1}) & \"]\"" << QVariant("   ") << "[]";
    QTest::newRow("join trims its parts")
        << "join(\", \", {T1}, \" Nashik\")" << QVariant("12 Quay Road  ") << "12 Quay Road, Nashik";
    QTest::newRow("labelled value") << "labelled(\"Phone: \", {T1})" << QVariant(" 0484 555 010")
                                    << "Phone: 0484 555 010";
    QTest::newRow("labelled number") << "labelled(\"Fine \", {T1})" << QVariant(2.5) << "Fine 2.5";
    QTest::newRow("labelled empty value") << "\"[\" & labelled(\"Phone: \", {T1}) & \"]\"" << QVariant("") << "[]";
    QTest::newRow("labelled null value") << "\"[\" & labelled(\"Phone: \", {T1}) & \"]\"" << QVariant() << "[]";
    QTest::newRow("labelled blanks") << "\"[\" & labelled(\"Phone: \", {T1}) & \"]\"" << QVariant("  ") << "[]";
    QTest::newRow("labelled empty part of a join")
        << "join(\"    \", \"Kochi\", labelled(\"Phone: \", {T1}))" << QVariant() << "Kochi";
    // With one row on one page, all three counters are 1.
    QTest::newRow("page numbers") << "\"Page \" & PageNumber & \" of \" & TotalPages & \", record \" & RecordNumber"
                                  << QVariant("x") << "Page 1 of 1, record 1";
}

void TestReport::formats()
{
    QFETCH(QString, expression);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    // Holds today at one fixed day for the whole test, so the date rows, the two-digit year among
    // them, give the same result whenever the test runs.
    const pl::FixedToday today(QDate(2026, 6, 15));
    ReportData data;
    data.columns << QStringLiteral("t1"); // fields match columns regardless of letter case
    data.rows.append({value});
    const QString pdf = m_dir.filePath(QStringLiteral("format.pdf"));
    // The whole template is an 8 mm detail band with one 180 mm text item, so the PDF's text is
    // the expression's result alone, trimmed before comparing.
    document(QStringLiteral("[detail height=8]\ntext 0 0 180 8 | ") + expression, data).exportPdf(pdf);
    QCOMPARE(pltest::pdfText(pdf).trimmed(), expected);
}

void TestReport::printsToPdfPrinter()
{
    // Swaps the orientation so the page becomes 297 × 210 mm, which the 30 rows then overflow.
    const QString templateText = QString::fromLatin1(RegisterTemplate)
                                     .replace(QStringLiteral("orientation = portrait"),
                                              QStringLiteral("orientation = landscape"));
    const ReportDocument report = document(templateText, stagingRows(30));
    const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
    // The printer comes from the loaded print module and writes to the given PDF path.
    report.printTo(*PrintModule::loaded().pdfPrinter(pdf));

    // Landscape A4 leaves room for 25 rows a page: 190 mm less 37 mm of headers.
    QCOMPARE(report.pageCount(), 2);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
    const QString pageSize = pdfInfo(pdf, QStringLiteral("Page size"));
    const QStringList points = pageSize.split(QLatin1Char(' '));
    // pdfinfo's page size is split on spaces: the width is the first field and the height the
    // third, after the "x". A4 landscape is 297 × 210 mm, that is 841.9 × 595.3 points at 72
    // points an inch, allowed within one point.
    QVERIFY2(points.size() > 2 && qAbs(points[0].toDouble() - 841.9) < 1 && qAbs(points[2].toDouble() - 595.3) < 1,
             qPrintable(pageSize));
    const QString first = pltest::pdfText(pdf, 1);
    // 153 mm / 6 mm is 25.5, so only 25 whole rows fit and Row 26 opens page 2.
    QVERIFY(containsWord(first, QStringLiteral("Row 25")));
    QVERIFY(!containsWord(first, QStringLiteral("Row 26")));
    const QString second = pltest::pdfText(pdf, 2);
    QVERIFY(second.contains(QStringLiteral("Quillon Public Library")));
    QVERIFY(containsWord(second, QStringLiteral("Row 26")));
    QVERIFY(containsWord(second, QStringLiteral("Row 30")));
    QVERIFY(second.contains(QStringLiteral("Page 2 of 2")));
}

void TestReport::printsChosenPageRange()
{
    // 100 rows give 40, 40 and 20, so three pages.
    const ReportDocument report = document(QString::fromLatin1(RegisterTemplate), stagingRows(100));
    QCOMPARE(report.pageCount(), 3);
    const QString pdf = m_dir.filePath(QStringLiteral("range.pdf"));
    const auto printer = PrintModule::loaded().pdfPrinter(pdf);
    // Printing only page 2 writes a one-page PDF that still numbers itself against the whole
    // document, "Page 2 of 3", and starts at Row 41.
    printer->setPageRange(2, 2);
    report.printTo(*printer);

    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
    const QString text = pltest::pdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Page 2 of 3")));
    QVERIFY(containsWord(text, QStringLiteral("Row 41")));
}

void TestReport::pageViewShowsPagesAtZoom()
{
    const ReportDocument report = document(QString::fromLatin1(RegisterTemplate), stagingRows(100));
    ReportPageView view;
    view.resize(900, 700);
    view.setDocument(report);
    view.setZoomPercent(115);
    QCOMPARE(view.pageCount(), 3);
    // On screen a page is its millimetres in inches times the view's logical dpi times the zoom,
    // the height also scaled with logicalDpiX. At 115% on a 96 dpi screen an A4 width is 210 /
    // 25.4 × 96 × 1.15 ≈ 912.8 pixels.
    QCOMPARE(view.pageSizeOnScreen().width(), 210.0 / 25.4 * view.logicalDpiX() * 1.15);
    QCOMPARE(view.pageSizeOnScreen().height(), 297.0 / 25.4 * view.logicalDpiX() * 1.15);

    // At a zoom where the page fits, it is drawn white with its text, centred on the view's background.
    view.setZoomPercent(60);
    const QSizeF onScreen = view.pageSizeOnScreen();
    const QImage shown = view.viewport()->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
    // The expected page rectangle is centred across the viewport and starts 12 pixels from its
    // top; it is shrunk by 2 pixels on each side before sampling so that its edges do not count.
    const QRect page(qRound((view.viewport()->width() - onScreen.width()) / 2), 12, qFloor(onScreen.width()),
                     qFloor(onScreen.height()));
    QVERIFY(page.bottom() < shown.height());
    const QRect inside = page.adjusted(2, 2, -2, -2);
    // Some dark pixel, the text, must lie inside the page, its bottom-left corner must be white
    // paper, and 4 pixels left of the page the background must not be white.
    QVERIFY(darkArea(shown.copy(inside)).isValid());
    QCOMPARE(shown.pixelColor(inside.bottomLeft()), QColor(Qt::white));
    QVERIFY(shown.pixelColor(page.left() - 4, page.center().y()) != QColor(Qt::white));

    // The current page survives a later zoom change, so zooming keeps the reader on page 2.
    view.scrollToPage(2);
    QCOMPARE(view.currentPage(), 2);
    view.setZoomPercent(50);
    QCOMPARE(view.currentPage(), 2);
}

// Templates written to break the engine: deep nesting, endless joins, sizes that are no numbers.
static void addHostileTemplates()
{
    // Each row adds the template text, the line the error must name and a fragment of its
    // description, the columns of parseErrorsNameTheLine_data. The limits shown are nesting deeper
    // than 100 and joins of more than 10,000 parts; NaN, infinities and 1e999, which overflows a
    // double, are refused as numbers, and 1e12 columns lies outside 1 to 1000.
    const QString item = QStringLiteral("[detail height=5]\ntext 0 0 10 5 | ");
    QTest::newRow("20,000 brackets") << item + QString(20000, u'(') + QStringLiteral("\"x\"") + QString(20000, u')')
                                     << 2 << "nest deeper than 100";
    QTest::newRow("20,000 unclosed brackets") << item + QString(20000, u'(') << 2 << "nest deeper than 100";
    // Builds sum(sum(…({T1})…)) 5,000 calls deep, so the nesting comes from calls rather than bare
    // brackets.
    QString calls = QStringLiteral("{T1}");
    for (int i = 0; i < 5000; ++i)
        calls = QStringLiteral("sum(") + calls + QLatin1Char(')');
    QTest::newRow("5,000 nested calls") << item + calls << 2 << "nest deeper than 100";
    QStringList terms;
    for (int i = 0; i < 50000; ++i)
        terms << QStringLiteral("\"a\"");
    QTest::newRow("50,000 joined terms") << item + terms.join(u'&') << 2 << "more than 10000 parts";

    const QString detail = QStringLiteral("[detail height=5]\n");
    QTest::newRow("band height nan") << "[detail height=nan]" << 1 << "height must be a number";
    QTest::newRow("band height inf") << "[detail height=inf]" << 1 << "height must be a number";
    QTest::newRow("band height overflowing") << "[detail height=1e999]" << 1 << "height must be a number";
    QTest::newRow("columns nan") << "[detail height=5 columns=nan column-width=10]" << 1 << "columns must be a number";
    QTest::newRow("columns beyond any paper")
        << "[detail height=5 columns=1e12 column-width=10]" << 1 << "whole number from 1 to 1000";
    QTest::newRow("column width inf") << "[detail height=5 columns=2 column-width=inf]" << 1
                                      << "column-width must be a number";
    QTest::newRow("item width nan") << detail + "text 0 0 nan 5 | \"x\"" << 2 << "a size must be a number";
    QTest::newRow("item height -inf") << detail + "box 0 0 10 -inf" << 2 << "a size must be a number";
    QTest::newRow("item place inf") << detail + "text inf 0 10 5 | \"x\"" << 2 << "a position must be a number";
    QTest::newRow("line width nan") << detail + "line 0 0 10 0 width=nan" << 2 << "width must be a number";
    QTest::newRow("font size nan") << detail + "text 0 0 10 5 font=\"Calibri nan\" | \"x\"" << 2 << "font";
    QTest::newRow("font size inf") << "[report]\nfont = Calibri inf\n[detail height=5]" << 2 << "font";
    QTest::newRow("page size nan") << "[report]\npage = nan x 100\n[detail height=5]" << 2 << "page width";
    QTest::newRow("margin inf") << "[report]\nmargins = 10 inf 10 10\n[detail height=5]" << 2 << "a margin";
}

void TestReport::parseErrorsNameTheLine_data()
{
    QTest::addColumn<QString>("templateText");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("what");

    QTest::newRow("item before a section") << "text 0 0 10 10 | \"x\"" << 1 << "section";
    QTest::newRow("unknown section") << "[detail height=5]\n[footer height=5]" << 2 << "unknown section [footer]";
    QTest::newRow("band without height") << "# comment\n[detail]" << 2 << "height=";
    QTest::newRow("unknown item") << "[detail height=5]\n\ntxt 0 0 10 5 | {T1}" << 3 << "unknown item 'txt'";
    QTest::newRow("place not a number") << "[detail height=5]\ntext 0 zero 10 5 | {T1}" << 2 << "'zero'";
    QTest::newRow("unknown option") << "[detail height=5]\ntext 0 0 10 5 size=3 | {T1}" << 2 << "size=3";
    QTest::newRow("text without value") << "[detail height=5]\ntext 0 0 10 5" << 2 << "'|'";
    QTest::newRow("open text") << "[detail height=5]\ntext 0 0 10 5 | \"Page " << 2 << "column 17: text without";
    QTest::newRow("unknown function") << "[detail height=5]\ntext 0 0 10 5 | upper({T1})" << 2
                                      << "unknown function 'upper'";
    QTest::newRow("wrong argument count")
        << "[detail height=5]\ntext 0 0 10 5 | number({N1})" << 2 << "number takes 2 argument(s)";
    QTest::newRow("join without parts") << "[detail height=5]\ntext 0 0 10 5 | join(\", \")" << 2
                                        << "join takes a separator and at least one part";
    QTest::newRow("barcode without a call")
        << "[detail height=5]\nbarcode 0 0 10 5 | {T1}" << 2 << "EAN8, EAN13, code128 or pdf417";
    QTest::newRow("bad font") << "[report]\nfont = bold\n[detail height=5]" << 2 << "font";
    QTest::newRow("unknown setting") << "[report]\npaper = A4\n[detail height=5]" << 2 << "unknown setting 'paper'";
    QTest::newRow("report after bands") << "[detail height=5]\n[report]" << 2 << "[report]";
    QTest::newRow("band twice") << "[detail height=5]\n[page-footer height=5]\n[detail height=5]" << 3 << "twice";
    QTest::newRow("group without column") << "[group-header height=5]" << 1 << "column it groups by";
    QTest::newRow("columns without width") << "[detail height=5 columns=3]" << 1 << "column-width=";
    QTest::newRow("no detail band") << "[page-header height=5]" << 0 << "no [detail] band";
    QTest::newRow("bands taller than the page")
        << "[report]\npage = 100x50\n[page-header height=40]\n[detail height=10]" << 0 << "no room for the detail band";
    addHostileTemplates();
}

void TestReport::parseErrorsNameTheLine()
{
    QFETCH(QString, templateText);
    QFETCH(int, line);
    QFETCH(QString, what);
    try {
        ReportTemplate::parse(templateText, QStringLiteral("Broken.rpt"));
        QFAIL("the template was accepted");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), ReportErrorNumber::TemplateSyntax);
        const QString where = line > 0 ? QStringLiteral("Broken.rpt line %1: ").arg(line)
                                       : QStringLiteral("Broken.rpt: ");
        QVERIFY2(error.description().startsWith(where), qPrintable(error.description()));
        QVERIFY2(error.description().contains(what), qPrintable(error.description()));
    }
}

void TestReport::longJoinsAndNestingWithinTheLimitsPrint()
{
    // 9,000 joined parts and 100 levels of brackets are still a template.
    QStringList terms;
    for (int i = 0; i < 9000; ++i)
        terms << QStringLiteral("\"%1\"").arg(i % 10);
    // Two items share one detail band: the 9,000-part join in a 10 mm box, and the bracketed
    // number() call, whose "0" format prints the 42 set below as "n=42".
    const QString nested = QString(99, u'(') + QStringLiteral("number({N1}, \"0\")") + QString(99, u')');
    const QString templateText = QStringLiteral("[detail height=6]\ntext 0 0 10 6 | ")
                                 + terms.join(QStringLiteral(" & ")) + QStringLiteral("\ntext 20 0 100 6 | \"n=\" & ")
                                 + nested + QLatin1Char('\n');
    ReportData data = stagingRows(1);
    setCell(data, 0, QStringLiteral("N1"), 42);
    const ReportDocument report = document(templateText, data);
    const QString pdf = m_dir.filePath(QStringLiteral("limits.pdf"));
    report.exportPdf(pdf);
    QVERIFY(pltest::pdfText(pdf).contains(QStringLiteral("n=42")));

    QStringList fieldNames;
    // Parses the join on its own, with no blanks around &, and evaluates it with an empty context;
    // the parts are the digits i % 10, so the text is 9,000 characters repeating 0123456789.
    const ReportExpression joined = ReportExpression::parse(terms.join(u'&'), fieldNames);
    const QString text = joined.evaluateText(ReportEvalContext{});
    QCOMPARE(text.size(), 9000);
    QVERIFY(text.startsWith(QStringLiteral("0123456789012")));
}

void TestReport::aTemplateThatIsNotUtf8IsRefused()
{
    // "Café" saved as Latin-1 on line 3: refused with its line rather than printed as "Caf?".
    const QString path = m_dir.filePath(QStringLiteral("Latin1.rpt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[detail height=5]\n# a comment\ntext 0 0 40 5 | \"Caf\xe9\"\n");
    file.close();
    try {
        ReportTemplate::load(path);
        QFAIL("a template that is not UTF-8 was read");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), ReportErrorNumber::TemplateSyntax);
        // Together these two comparisons pin TemplateSyntax to the number 20515.
        QCOMPARE(error.number(), 20515L);
        QCOMPARE(error.description(), QStringLiteral("Latin1.rpt line 3: the text is not UTF-8"));
    }

    // The same text in UTF-8 prints as written.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // \xc3\xa9 is é in UTF-8; Truncate replaces the earlier bytes before the same file is opened
    // again by its path.
    file.write("[detail height=5]\n# a comment\ntext 0 0 40 5 | \"Caf\xc3\xa9\"\n");
    file.close();
    const ReportDocument report = ReportDocument::open(path, stagingRows(1));
    const QString pdf = m_dir.filePath(QStringLiteral("cafe.pdf"));
    report.exportPdf(pdf);
    QCOMPARE(pltest::pdfText(pdf).simplified(), QStringLiteral("Café"));
}

// A template's file name is the librarian's to choose: "%1" and "%2" in it are quoted as they stand,
// the line number beside them.
void TestReport::errorsQuoteTheTemplateNameAsItStands_data()
{
    QTest::addColumn<QByteArray>("templateText");
    QTest::addColumn<QString>("where");
    // Each row gives the bytes written to "Labels %1 %2.rpt" and the start its error description
    // must have: the name with its markers untouched, then the line or, for a whole-template
    // error, none.
    QTest::newRow("syntax") << QByteArray("[detail height=5]\ntxt 0 0 10 5 | {T1}\n")
                            << "Labels %1 %2.rpt line 2: unknown item 'txt'";
    QTest::newRow("not UTF-8") << QByteArray("[detail height=5]\n# a comment\ntext 0 0 40 5 | \"Caf\xe9\"\n")
                               << "Labels %1 %2.rpt line 3: the text is not UTF-8";
    QTest::newRow("whole template") << QByteArray("[page-header height=5]\n")
                                    << "Labels %1 %2.rpt: the template has no [detail] band";
}

void TestReport::errorsQuoteTheTemplateNameAsItStands()
{
    QFETCH(QByteArray, templateText);
    QFETCH(QString, where);
    // Were the name run through QString::arg after being put into a message, its %1 and %2 would
    // be replaced, so the markers make such a change show in the comparison.
    const QString path = m_dir.filePath(QStringLiteral("Labels %1 %2.rpt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(templateText);
    file.close();
    try {
        ReportTemplate::load(path);
        QFAIL("the template was accepted");
    } catch (const ReportError &error) {
        QVERIFY2(error.description().startsWith(where), qPrintable(error.description()));
    }
}

void TestReport::missingTemplateIsFileNotFound()
{
    try {
        // The Reports folder does not exist in the temporary directory, so open fails with
        // FileNotFound and the description names the file.
        ReportDocument::open(m_dir.filePath(QStringLiteral("Reports/Nothing.rpt")), stagingRows(1));
        QFAIL("a missing template was opened");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), ReportErrorNumber::FileNotFound);
        QVERIFY(error.description().contains(QStringLiteral("Nothing.rpt")));
    }
}

void TestReport::unknownColumnIsRefused()
{
    try {
        // stagingRows has only T1 to T26, so {T27} cannot be bound; the failure comes from
        // building the document, with the column named.
        document(QStringLiteral("[detail height=5]\ntext 0 0 10 5 | {T27}"), stagingRows(1));
        QFAIL("a template with an unknown column was bound");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), ReportErrorNumber::UnknownColumn);
        QVERIFY(error.description().contains(QStringLiteral("T27")));
    }
}

void TestReport::unwritablePdfIsReported()
{
    const ReportDocument report = document(QString::fromLatin1(RegisterTemplate), stagingRows(1));
    try {
        // The folders in the path do not exist, so the export must throw FileAccess instead of
        // returning.
        report.exportPdf(m_dir.filePath(QStringLiteral("no/such/folder/out.pdf")));
        QFAIL("the PDF export reported success");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), ReportErrorNumber::FileAccess);
    }
}

void TestReport::textIsClippedToItsBox()
{
    // Thirty bold W at 12 points are far wider than the 30 mm box, so without clipping the text
    // would run past its right edge.
    ReportData data = stagingRows(1);
    setCell(data, 0, QStringLiteral("T1"), QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
    // The page is 100 × 20 mm with no margins, and the box runs from 10 mm to 40 mm across.
    const QString templateText = QStringLiteral("[report]\npage = 100x20\nmargins = 0 0 0 0\n[detail height=20]\n"
                                                "text 10 5 30 10 font=\"Calibri 12 bold\" | {T1}\n");
    const double dpi = 100;
    const QImage page = document(templateText, data).pageImage(0, dpi).convertToFormat(QImage::Format_Grayscale8);
    const QRect drawn = darkArea(page);
    QVERIFY(drawn.isValid());
    // At 100 dpi the box spans pixels 10 × 100 / 25.4 ≈ 39.4 to 40 × 100 / 25.4 ≈ 157.5, so the
    // dark area must lie from floor 39 to ceil 158.
    QVERIFY(drawn.left() >= qFloor(10 * dpi / 25.4));
    QVERIFY2(drawn.right() <= qCeil(40 * dpi / 25.4), qPrintable(QString::number(drawn.right())));
}

// How much ink a page holds: the sum of darkness stays the same wherever a text lands between pixels,
// and drops when a clip takes part of a letter.
static double inkOf(const QImage &page)
{
    // Adds 255 minus each grey level, so white adds nothing and black 255; any format is converted
    // first.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    double ink = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ink += 255 - line[x];
    }
    return ink;
}

void TestReport::theScreenKeepsTheLettersThePdfKeeps_data()
{
    // Each row gives the text, a font written as family, point size and an optional "bold", and
    // the alignment inside the box.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("align");
    QTest::newRow("ledger issue date") << "20-11-2026"
                                       << "Calibri 9"
                                       << "center";
    QTest::newRow("card label") << "Father's Name"
                                << "Calibri 8 bold"
                                << "left";
    QTest::newRow("card label with a round first letter") << "City / Distt."
                                                          << "Calibri 8 bold"
                                                          << "left";
    QTest::newRow("amount") << "1,23,456.00"
                            << "Calibri 9"
                            << "right";
}

void TestReport::theScreenKeepsTheLettersThePdfKeeps()
{
    QFETCH(QString, text);
    QFETCH(QString, font);
    QFETCH(QString, align);
    ReportData data = stagingRows(1);
    setCell(data, 0, QStringLiteral("T1"), text);
    // The box is as wide as the text is in the PDF, with 0.2 mm to spare.
    const QStringList fontParts = font.split(u' ');
    // The font column is split into family and point size, and any third word is taken as bold.
    QFont pdfFont(fontParts.at(0));
    pdfFont.setPointSizeF(fontParts.at(1).toDouble());
    pdfFont.setBold(fontParts.size() > 2);
    pdfFont.setHintingPreference(QFont::PreferNoHinting);
    // A 1 × 1 image at 1200 dots an inch serves as the paint device, so the metrics come from a
    // high-resolution device with hinting off; the advance is turned from 1200-dpi units back into
    // millimetres.
    QImage printerLike(1, 1, QImage::Format_ARGB32);
    printerLike.setDotsPerMeterX(qRound(1200 / 0.0254));
    printerLike.setDotsPerMeterY(qRound(1200 / 0.0254));
    const double textMm = QFontMetricsF(pdfFont, &printerLike).horizontalAdvance(text) * 25.4 / 1200;
    const double width = textMm + 0.2;
    // Renders the one row with the text in a box at the given left edge and width, 5 mm from the
    // top of a 200 × 20 mm page with no margins.
    const auto page = [&](double left, double boxWidth, double dpi) {
        const QString templateText = QStringLiteral("[report]\npage = 200x20\nmargins = 0 0 0 0\n[detail height=20]\n"
                                                    "text %1 5 %2 6 font=\"%3\" align=%4 | {T1}\n")
                                         .arg(left)
                                         .arg(boxWidth)
                                         .arg(font, align);
        return document(templateText, data).pageImage(0, dpi);
    };
    // The preview's zoom of 115 and 100 on a 96 dpi screen, the box's left edge anywhere between pixels
    // (as the right-hand card's is).
    for (const double dpi : {96.0 * 1.15, 96.0}) {
        for (int step = 0; step < 10; ++step) {
            // Steps of 0.027 mm move the left edge about 0.1 pixel at 96 dpi (3.78 pixels a
            // millimetre), so ten steps sweep it across a whole pixel; the zoomed pass runs at 96
            // × 1.15 = 110.4 dpi.
            const double left = 97 + step * 0.027;
            // The reference box starts 20 mm further left and is 40 mm wider, so nothing of the
            // text is clipped; the tight box must keep at least 99.5% of that ink, and a lost
            // letter edge shows as less.
            const double whole = inkOf(page(left - 20, width + 40, dpi));
            const double kept = inkOf(page(left, width, dpi));
            QVERIFY2(
                kept >= whole * 0.995,
                qPrintable(QStringLiteral("%1 dpi, left %2 mm: %3 of %4").arg(dpi).arg(left).arg(kept).arg(whole)));
        }
    }
}

void TestReport::picturesLoadByContentAndMissingOnesStayBlank()
{
    // Label pictures are bitmaps saved under a .jpg name, found under the program folder.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("Bar")));
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    // BMP bytes under a .jpg name, so the picture loads only if its format is read from the
    // content.
    QVERIFY(red.save(m_dir.filePath(QStringLiteral("Bar/ABC1.jpg")), "BMP"));

    ReportData data;
    data.columns << QStringLiteral("CakeID") << QStringLiteral("FileName");
    data.rows.append({QStringLiteral("1"), QStringLiteral("ABC1.jpg")});
    data.rows.append({QStringLiteral("2"), QStringLiteral("missing.jpg")});
    // Two 50 mm rows on a 100 mm page, each a picture stretched over its band, the path built from
    // "Bar/" and the row's file name relative to the folder given to document.
    const QString templateText = QStringLiteral("[report]\npage = 100x100\nmargins = 0 0 0 0\n"
                                                "[detail height=50]\n"
                                                "picture 0 0 100 50 fit=stretch | \"Bar/\" & {FileName}\n");
    const ReportDocument report = document(templateText, data, m_dir.path());
    // At 50 dpi the first row fills the top half, so a quarter of the way down is red; the second
    // row names a file that does not exist, and three quarters down stays white with no error
    // thrown.
    const QImage page = report.pageImage(0, 50);
    QCOMPARE(page.pixelColor(page.width() / 2, page.height() / 4), QColor(Qt::red));
    QCOMPARE(page.pixelColor(page.width() / 2, page.height() * 3 / 4), QColor(Qt::white));
}

void TestReport::libraryIsLoadedOnlyWhenCalled()
{
    // Runs before any barcode test: the library, once loaded, stays loaded for the process.
    const QByteArray realLibrary = qgetenv("PAGELARK_KESTREL_LIB");
    QVERIFY2(!realLibrary.isEmpty(), "PAGELARK_KESTREL_LIB is not set");
    // Points the variable at a file that does not exist in the temporary folder; the scope guard
    // puts the real path back when the function returns, pass or fail.
    qputenv("PAGELARK_KESTREL_LIB", m_dir.filePath(QStringLiteral("libMissing.so")).toLocal8Bit());
    auto restore = qScopeGuard([&] { qputenv("PAGELARK_KESTREL_LIB", realLibrary); });

    // A template without a barcode call still builds and paginates, 3 rows on one page, so it does
    // not need the library.
    QCOMPARE(document(QString::fromLatin1(RegisterTemplate), stagingRows(3)).pageCount(), 1);
    try {
        // Calling code128 makes binding the template fail with FunctionLibrary, the description
        // naming the missing file.
        document(QStringLiteral("[detail height=5]\ntext 0 0 50 5 | \"*\" & code128({T1})"), stagingRows(1));
        QFAIL("a template calling the missing library was bound");
    } catch (const ReportError &error) {
        QCOMPARE(error.number(), ReportErrorNumber::FunctionLibrary);
        QVERIFY(error.description().contains(QStringLiteral("libMissing.so")));
    }
}

void TestReport::barcodesDecodeAndFillTheirBox_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::addColumn<int>("format");
    QTest::addColumn<QRectF>("box");

    // Boxes are in millimetres: 20 mm from the left and top, 120 × 30 mm for the linear codes and
    // 150 × 60 mm for pdf417. Each row gives the call, the text put in T22, the text the reader
    // must decode and the ZXing format; EAN13 is given 12 digits and EAN8 7, and each decodes with
    // a check digit added at the end.
    const QRectF wide(20, 20, 120, 30);
    QTest::newRow("code128") << "code128"
                             << "ACC-000123"
                             << "ACC-000123" << int(ZXing::BarcodeFormat::Code128) << wide;
    QTest::newRow("code128 digits") << "code128"
                                    << "12345678"
                                    << "12345678" << int(ZXing::BarcodeFormat::Code128) << wide;
    QTest::newRow("EAN13 adds its check digit") << "EAN13"
                                                << "590123412345"
                                                << "5901234123457" << int(ZXing::BarcodeFormat::EAN13) << wide;
    QTest::newRow("EAN8") << "EAN8"
                          << "9638507"
                          << "96385074" << int(ZXing::BarcodeFormat::EAN8) << wide;
    QTest::newRow("pdf417") << "pdf417"
                            << "Pagelark 42"
                            << "Pagelark 42" << int(ZXing::BarcodeFormat::PDF417) << QRectF(20, 20, 150, 60);
}

void TestReport::barcodesDecodeAndFillTheirBox()
{
    QFETCH(QString, call);
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QFETCH(int, format);
    QFETCH(QRectF, box);

    ReportData data = stagingRows(1);
    setCell(data, 0, QStringLiteral("T22"), text);
    // A 200 × 100 mm page without margins, one detail band filling it, and one barcode item in the
    // row's box.
    const QString templateText = QStringLiteral("[report]\npage = 200x100\nmargins = 0 0 0 0\n[detail height=100]\n"
                                                "barcode %1 %2 %3 %4 | %5({T22})\n")
                                     .arg(box.x())
                                     .arg(box.y())
                                     .arg(box.width())
                                     .arg(box.height())
                                     .arg(call);
    const double dpi = 200;
    const QImage page = document(templateText, data).pageImage(0, dpi).convertToFormat(QImage::Format_Grayscale8);

    // The view reads the grey bytes in place, with bytesPerLine as the row stride because QImage
    // rows can be padded past the width.
    const ZXing::ImageView view(page.constBits(), page.width(), page.height(), ZXing::ImageFormat::Lum,
                                static_cast<int>(page.bytesPerLine()));
    ZXing::DecodeHints hints;
    // The reader looks only for the one expected format.
    hints.setFormats(static_cast<ZXing::BarcodeFormat>(format));
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    QVERIFY2(result.isValid(), "the drawn barcode does not decode");
    QCOMPARE(QString::fromStdString(result.text()), decoded);

    // The modules fill the item's box: its first and last modules are bars.
    const double pixelsPerMm = dpi / 25.4;
    // The box in pixels at 200 dpi, about 7.87 a millimetre: the wide box runs from 157.5 to
    // 1102.4 pixels across and from 157.5 to 393.7 down.
    const QRectF expected(box.topLeft() * pixelsPerMm, box.size() * pixelsPerMm);
    const QRect drawn = darkArea(page);
    // QRect's right and bottom are the last pixel inside, so 1 is added before comparing them with
    // the box's far edges; each edge may be off by 1.5 pixels.
    QVERIFY2(qAbs(drawn.left() - expected.left()) <= 1.5 && qAbs(drawn.right() + 1 - expected.right()) <= 1.5
                 && qAbs(drawn.top() - expected.top()) <= 1.5 && qAbs(drawn.bottom() + 1 - expected.bottom()) <= 1.5,
             qPrintable(QStringLiteral("drawn %1,%2 %3x%4, box %5,%6 %7x%8")
                            .arg(drawn.x())
                            .arg(drawn.y())
                            .arg(drawn.width())
                            .arg(drawn.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())));
}

// The company header of every print, with each of the address parts (Address, Address2 and city in c2,
// c3 and c4) there or not: a missing part leaves no separator and no blanks behind.
void TestReport::shippedHeadersPrintOnlyTheAddressPartsThere_data()
{
    // Each row gives the three address parts; a null QString stands for a missing part.
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("address2");
    QTest::addColumn<QString>("city");

    const QString road = QStringLiteral("12 Quay Road");
    const QString near = QStringLiteral("Near Clock Tower");
    const QString city = QStringLiteral("Nashik");
    // The rows take each part away in turn, all of them at once, and give an address of blanks,
    // which must print as if it were missing.
    QTest::newRow("all three") << road << near << city;
    QTest::newRow("no address") << QString() << near << city;
    QTest::newRow("no address line at all") << QString() << QString() << city;
    QTest::newRow("address of blanks") << QStringLiteral("   ") << QString() << city;
    QTest::newRow("no second line") << road << QString() << city;
    QTest::newRow("no city") << road << near << QString();
    QTest::newRow("nothing") << QString() << QString() << QString();
}

void TestReport::shippedHeadersPrintOnlyTheAddressPartsThere()
{
    QFETCH(QString, address);
    QFETCH(QString, address2);
    QFETCH(QString, city);

    int headers = 0;
    // headers counts the text items, across all shipped templates, whose output depends on c2, c3
    // or c4; at least eight are expected.
    for (const auto &report : shippedTemplates()) {
        // The data takes the template's own field names as its columns in the same order, so the
        // identity vector maps each field to the column at its index.
        const QStringList &columns = report->fieldNames();
        // Row 0 holds the case; row 1 other texts in the address parts, so that an item that prints them
        // is told from one that does not.
        ReportData data;
        data.columns = columns;
        data.rows = {QVector<QVariant>(columns.size()), QVector<QVariant>(columns.size())};
        const QStringList parts = {address, address2, city};
        for (int i = 0; i < columns.size(); ++i) {
            const QString name = columns.at(i).toLower();
            const int part = QStringList{QStringLiteral("c2"), QStringLiteral("c3"), QStringLiteral("c4")}.indexOf(
                name);
            // An address part gets the row's value in row 0 and "Other" in row 1; every other
            // column gets "<name> value" in both rows.
            data.rows[0][i] = part >= 0 ? QVariant(parts.at(part)) : QVariant(QStringLiteral("%1 value").arg(name));
            data.rows[1][i] = part >= 0 ? QVariant(QStringLiteral("Other")) : data.rows[0][i];
        }
        std::vector<int> identity(columns.size());
        std::iota(identity.begin(), identity.end(), 0);

        std::vector<const ReportBand *> bands;
        // Every band kind the template may have, plus each group's header and footer; null
        // entries, kinds the template lacks, are skipped below.
        for (ReportBandKind kind : {ReportBandKind::PageHeader, ReportBandKind::ColumnHeader, ReportBandKind::Detail,
                                    ReportBandKind::ReportFooter, ReportBandKind::PageFooter})
            bands.push_back(report->band(kind));
        for (const ReportGroup &group : report->groups())
            bands.insert(bands.end(), {group.header, group.footer});

        QString printed;
        for (const ReportBand *band : bands) {
            if (!band)
                continue;
            for (const ReportItem &item : band->items) {
                if (item.kind != ReportItem::Kind::Text)
                    continue;
                ReportEvalContext context;
                context.data = &data;
                context.fieldColumns = &identity;
                context.row = 0;
                // Each text item is evaluated on both rows; equal results mean the item prints no
                // address part, so only the items that do are checked and counted.
                const QString text = item.value.evaluateText(context);
                context.row = 1;
                if (item.value.evaluateText(context) == text)
                    continue;
                ++headers;
                printed += text + u'\n';
                const QString where =
                    QStringLiteral("%1 line %2: [%3]").arg(report->sourceName()).arg(item.line).arg(text);
                // A printed address line must have no blanks at either end, no comma at either
                // end, no blank before a comma and no two commas with only blanks between them.
                QVERIFY2(text == text.trimmed(), qPrintable(where));
                QVERIFY2(!text.startsWith(u',') && !text.endsWith(u','), qPrintable(where));
                QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\s,|,\\s*,"))), qPrintable(where));
            }
        }
        // Each address part the template has a column for must appear in its printed text; a part
        // of blanks trims to empty, which any text contains.
        for (int part = 0; part < 3; ++part) {
            if (columns.contains(QStringLiteral("c%1").arg(part + 2), Qt::CaseInsensitive))
                QVERIFY2(printed.contains(parts.at(part).trimmed()), qPrintable(report->sourceName()));
        }
    }
    // The issue and return slips, the registers, the ledger, the book list and the card.
    QVERIFY(headers >= 8);
}

void TestReport::shippedHeadersPrintNoLabelWithoutItsNumber_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("mobile");

    const QString phone = QStringLiteral("0484 555 010");
    const QString mobile = QStringLiteral("98470 12345");
    QTest::newRow("phone and mobile") << phone << mobile;
    QTest::newRow("phone alone") << phone << QString();
    QTest::newRow("mobile alone") << QString() << mobile;
    QTest::newRow("phone of blanks") << QStringLiteral("   ") << QString();
    QTest::newRow("neither") << QString() << QString();
}

// Every shipped template that prints the library's phone (c5), read back from its PDF: a label is always
// followed by a number on its line, and a number the library has is printed after its label.
void TestReport::shippedHeadersPrintNoLabelWithoutItsNumber()
{
    // Each row gives the phone in c5 and the mobile in c6; an empty string is a missing number.
    QFETCH(QString, phone);
    QFETCH(QString, mobile);

    // label finds the words Phone and Mobile; labelAndNumber finds them followed by an optional
    // colon, blanks and a digit, so equal counts mean no label is printed without a number
    // straight after it.
    const QRegularExpression label(QStringLiteral("\\b(Phone|Mobile)\\b"));
    const QRegularExpression labelAndNumber(QStringLiteral("\\b(Phone|Mobile):? +\\d"));
    // Matches a label, then any text on the same line, then the number, its escaped blanks widened
    // to " +" so that extra spacing between digit groups still matches.
    const auto printedAfterALabel = [](const QString &number) {
        return QRegularExpression(QStringLiteral("\\b(Phone|Mobile):? +(.* )?")
                                  + QRegularExpression::escape(number).replace(QStringLiteral("\\ "),
                                                                               QStringLiteral(" +")));
    };
    int templates = 0;
    for (const auto &report : shippedTemplates()) {
        const QStringList &columns = report->fieldNames();
        // Templates without a c5 column do not print the phone and are left out of the count.
        if (!columns.contains(QStringLiteral("c5"), Qt::CaseInsensitive))
            continue;
        ++templates;
        ReportData data;
        data.columns = columns;
        QVector<QVariant> row;
        for (const QString &column : columns) {
            const QString name = column.toLower();
            // c5 gets the phone, c6 the mobile and every other column "<name> value".
            row << (name == QStringLiteral("c5")   ? phone
                    : name == QStringLiteral("c6") ? mobile
                                                   : QStringLiteral("%1 value").arg(name));
        }
        data.rows = {row};
        const QString pdf = m_dir.filePath(QStringLiteral("phone.pdf"));
        // The document is built from the template already loaded, with the temporary folder as
        // program folder; every template writes over the same phone.pdf.
        ReportDocument(report, data, m_dir.path()).exportPdf(pdf);
        const QString text = pltest::pdfText(pdf);
        const QString where = report->sourceName() + QStringLiteral(":\n") + text;

        QVERIFY2(text.count(label) == text.count(labelAndNumber), qPrintable(where));
        // A phone of blanks counts as missing; the mobile is checked only when the template has
        // its column, and with neither number no label may be printed at all.
        if (!phone.trimmed().isEmpty())
            QVERIFY2(text.contains(printedAfterALabel(phone)), qPrintable(where));
        if (!mobile.isEmpty() && columns.contains(QStringLiteral("c6"), Qt::CaseInsensitive))
            QVERIFY2(text.contains(printedAfterALabel(mobile)), qPrintable(where));
        if (phone.trimmed().isEmpty() && mobile.isEmpty())
            QVERIFY2(!text.contains(label), qPrintable(where));
    }
    // The issue and return slips, the two registers, pending books, the ledger, the book list and the card.
    QCOMPARE(templates, 8);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"

// The book list print rows and template, and the barcode labels: pictures read back with zxing,
// label rows, and the catalogue's first page.

#include "catalogue/rules/BookListPrint.h"
#include "catalogue/rules/LabelRows.h"
#include "catalogue/windows/BarcodeLabels.h"
#include "platform/report/ReportDocument.h"
#include "tests/catalogue/BookExchangeFixture.h"
#include "tests/catalogue/Code39Reader.h"
#include "tests/support/PdfText.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace pagelark;

namespace {

pl::ReportData rowsOf(pl::Database &db, const QString &table)
{
    // Reads every row of the named table into report data for opening a report template against
    // it.
    pl::Recordset rs = db.query(QStringLiteral("SELECT * FROM %1").arg(table));
    return pl::ReportData::read(rs);
}

// The room the shipped catalogue gives each barcode picture.
LabelRoom labelRoom(booktest::BookFiles &files)
{
    // The room comes from the Catalogue.rpt in the fixture's home folder, the same template later
    // opened to print the labels.
    return BarcodeLabels::pictureRoom(files.home().file(QStringLiteral("Report/Catalogue.rpt")));
}

// A page of the PDF as poppler draws it at this resolution, in grey.
QImage renderedPage(const QString &pdf, int page, int dpi)
{
    // The dpi and page go into the output name so renders at 300 and 203 dpi do not overwrite each
    // other. For example, "labels.pdf-300dpi-1".
    const QString prefix = pdf + QStringLiteral("-%1dpi-%2").arg(dpi).arg(page);
    // With -singlefile and -f equal to -l, pdftoppm writes exactly one page to prefix.png, with no
    // page number appended. That is the name opened below.
    pltest::runTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), pdf, prefix});
    // If pdftoppm wrote nothing, the image is null. Callers check isNull before using it.
    return QImage(prefix + QStringLiteral(".png"));
}

// The frames of the labels, in millimetres on their page, as Catalogue.rpt lays them out: three columns
// of 64.6 mm, lines of 38 mm, seven to a page; a label of more columns than its line has left starts
// the next line.
struct PlacedLabel
{
    // Zero-based page index, as used to pick from the rendered pages.
    int page;
    QRectF frameMm;
};

std::vector<PlacedLabel> labelFrames(const std::vector<int> &spans)
{
    std::vector<PlacedLabel> frames;
    int line = 0;
    int column = 0;
    for (const int span : spans) {
        // Moving to a new line resets the column to 0 even if the old line had room left for a
        // narrower label.
        if (column + span > 3) {
            ++line;
            column = 0;
        }
        frames.push_back({line / 7,
                          QRectF(8 + column * 64.6 + 1, 10 + (line % 7) * 38 + 1, 62.6 + (span - 1) * 64.6, 36)});
        column += span;
    }
    return frames;
}

QRect inPixels(const QRectF &mm, int dpi)
{
    // 25.4 mm to the inch, so 300 dpi is about 11.81 pixels per millimetre and 203 dpi about 7.99.
    const double pixelsPerMm = dpi / 25.4;
    // toRect rounds the scaled rectangle to whole pixels.
    return QRectF(mm.topLeft() * pixelsPerMm, mm.size() * pixelsPerMm).toRect();
}

// The white before the first bar and after the last inside a label's frame, in millimetres, along
// the middle of the bars; the frame's own line is left out.
std::pair<double, double> whiteBesideTheBars(const QImage &page, const QRectF &frameMm, int dpi)
{
    const double pixelsPerMm = dpi / 25.4;
    const int row = int((frameMm.top() + 8) * pixelsPerMm); // the bars run 1.5 to about 16 mm down the frame
    // The 0.2 mm inset, rounded inward on both sides, keeps the frame's own line out of the scan.
    const int left = int(std::ceil((frameMm.left() + 0.2) * pixelsPerMm));
    const int right = int((frameMm.right() - 0.2) * pixelsPerMm);
    // When the row has no dark pixel, first stays at right and last at left, so both sides report
    // the whole frame width as white.
    int first = right;
    int last = left;
    for (int x = left; x <= right; ++x) {
        // Only pixels darker than mid-grey count as bar.
        if (qGray(page.pixel(x, row)) < 128) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    }
    // Adding the 0.2 mm inset back measures each side from the frame edge.
    return {(first - left) / pixelsPerMm + 0.2, (right - last) / pixelsPerMm + 0.2};
}

LabelBook label(const QString &accession, const QString &barcode)
{
    // Every text but the accession and the barcode is fixed, in LabelBook's member order. The
    // title is "Title of " plus the accession.
    return {accession,
            QStringLiteral("Title of ") + accession,
            QStringLiteral("Author"),
            QStringLiteral("Physics"),
            QStringLiteral("Orient"),
            QStringLiteral("Rack 4"),
            QStringLiteral("2nd"),
            barcode};
}

} // namespace

class TestBookPrint : public QObject
{
    Q_OBJECT

private slots:
    void stagesTickedBooksInListOrder()
    {
        booktest::BookFiles files;
        files.addCompany();
        // Only books 1, 2 and 3 exist. Book 3 alone gets a date and a cost of 12.5.
        files.addBook(1, QStringLiteral("101"));
        files.addBook(2, QStringLiteral("102"));
        files.addBook(3, QStringLiteral("103"), QStringLiteral("05-Jan-24"), 12.5);
        // An earlier print's row is left in Printing to show that staging replaces it.
        files.registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('earlier print')"));

        // Ids 3, 7 and 1 are ticked, but no book 7 was added, so two rows are staged.
        QCOMPARE(BookListPrint(CompanyFile(files.company()), RegistryFile(files.registry())).stage({3, 7, 1}), 2);
        pl::Recordset rows = files.registry().query(QStringLiteral("SELECT * FROM Printing ORDER BY rowid"));
        // The first row is book 3, not the earlier print's row. Rows follow the ticked order, not
        // id order.
        QVERIFY(rows.next());
        QCOMPARE(rows.text(QStringLiteral("T2")), QStringLiteral("3"));
        QCOMPARE(rows.text(QStringLiteral("T3")), QStringLiteral("103"));
        QCOMPARE(rows.text(QStringLiteral("T4")), QStringLiteral("05-Jan-24"));
        QCOMPARE(rows.text(QStringLiteral("T5")), QStringLiteral("Title 3"));
        QCOMPARE(rows.text(QStringLiteral("T14")), QStringLiteral("B-7"));
        QCOMPARE(rows.text(QStringLiteral("T15")), QStringLiteral("12.5"));
        QCOMPARE(rows.text(QStringLiteral("T18")), QString()); // WithdrawlNo, stored empty
        QCOMPARE(rows.text(QStringLiteral("T19")), QStringLiteral("Rack 4"));
        QCOMPARE(rows.text(QStringLiteral("T22")), QStringLiteral("103"));
        QCOMPARE(rows.text(QStringLiteral("T24")), QStringLiteral("Science"));
        // T1 and T25 must be null, not empty strings.
        QVERIFY2(rows.isNull(QStringLiteral("T1")) && rows.isNull(QStringLiteral("T25")),
                 "no issue columns, no Remarks");
        // These columns come from the company row that addCompany stored.
        QCOMPARE(rows.text(QStringLiteral("c1")), QStringLiteral("Govt. College Library"));
        QCOMPARE(rows.text(QStringLiteral("c7")), QStringLiteral("TIN9"));
        QVERIFY(rows.next());
        QCOMPARE(rows.text(QStringLiteral("T2")), QStringLiteral("1"));
        // Exactly two rows, with no trace of the earlier print or of book 7.
        QVERIFY(!rows.next());
    }

    void emptyCompanyTableKeepsTheEarlierRows()
    {
        booktest::BookFiles files;
        // No addCompany here, so the company table is empty.
        files.addBook(1, QStringLiteral("101"));
        files.registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('earlier print')"));
        try {
            BookListPrint(CompanyFile(files.company()), RegistryFile(files.registry())).stage({1});
            QFAIL("a print without a company row must fail");
        } catch (const pl::RuntimeError &error) {
            // The failure surfaces as a RuntimeError carrying NoCurrentRecord.
            QCOMPARE(error.number(), pl::ErrorNumber::NoCurrentRecord);
        }
        // After the failure, the earlier print's single row is still in Printing.
        QCOMPARE(files.count(files.registry(), QStringLiteral("Printing")), 1);
        // Nothing ticked needs no company row.
        QCOMPARE(BookListPrint(CompanyFile(files.company()), RegistryFile(files.registry())).stage({}), 0);
        // An empty tick list still clears Printing.
        QCOMPARE(files.count(files.registry(), QStringLiteral("Printing")), 0);
    }

    void bookListPdfShowsHeaderAndBooks()
    {
        booktest::BookFiles files;
        files.addCompany();
        std::vector<qint64> ids;
        // Sixty books at 100.0 each give the 6,000.00 total checked on the last page.
        for (int i = 1; i <= 60; ++i) {
            files.addBook(i, QStringLiteral("A-%1").arg(100 + i), QStringLiteral("05-Jan-24"), 100.0);
            ids.push_back(i);
        }
        BookListPrint(CompanyFile(files.company()), RegistryFile(files.registry())).stage(ids);
        const pl::ReportDocument document = pl::ReportDocument::open(files.home().file(QStringLiteral("BookList.rpt")),
                                                                     rowsOf(files.registry(),
                                                                            QStringLiteral("Printing")),
                                                                     files.home().path());
        QCOMPARE(document.pageLayout().orientation(), QPageLayout::Landscape);
        // At least two pages are needed so the last page differs from the first and the header
        // check below means something.
        QVERIFY(document.pageCount() >= 2);
        const QString pdf = files.home().file(QStringLiteral("PDFs/booklist.pdf"));
        document.exportPdf(pdf);
        const QString first = pltest::pdfText(pdf, 1);
        // The page footer's total is taken from the document rather than fixed, so the check holds
        // however many pages the rows fill.
        for (const QString &expected :
             {QStringLiteral("Govt. College Library"), QStringLiteral("Mall Road, Block B, Ludhiana"),
              QStringLiteral("BOOK LIST"), QStringLiteral("Acc. No."), QStringLiteral("A-101"),
              QStringLiteral("Title 1"), QStringLiteral("Author 1"), QStringLiteral("Rack 4"),
              QStringLiteral("Page 1 of %1").arg(document.pageCount())})
            QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + first));
        const QString last = pltest::pdfText(pdf, document.pageCount());
        // The totals are looked for on the last page only.
        QVERIFY2(last.contains(QStringLiteral("Total books: 60")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("Total cost: 6,000.00")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("BOOK LIST")), "every page carries the header");
    }

    void labelFileNamesAreSafeAndDistinct_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("file");
        // Unsafe characters become "%" and two upper-case hex digits: "/" gives %2F, "\" gives
        // %5C, ":" gives %3A and a tab gives %09. A single inner dot is kept, but a leading dot or
        // ".." is encoded. "%" itself becomes %25, so "A%2FB" and "A/B" get distinct names.
        QTest::newRow("plain") << "B501"
                               << "B501.jpg";
        QTest::newRow("lower case kept") << "abc-1"
                                         << "abc-1.jpg";
        QTest::newRow("inner dot") << "12.5"
                                   << "12.5.jpg";
        QTest::newRow("slash") << "A/B"
                               << "A%2FB.jpg";
        QTest::newRow("back slash and colon") << "C:\\x"
                                              << "C%3A%5Cx.jpg";
        QTest::newRow("parent folder") << "../x"
                                       << "%2E%2E%2Fx.jpg";
        QTest::newRow("two dots inside") << "a..b"
                                         << "a%2E%2Eb.jpg";
        QTest::newRow("hidden file") << ".B"
                                     << "%2EB.jpg";
        QTest::newRow("percent itself") << "A%2FB"
                                        << "A%252FB.jpg";
        QTest::newRow("control character") << QStringLiteral("A\tB") << "A%09B.jpg";
        // An empty barcode gets an empty name, meaning no label.
        QTest::newRow("empty: no label") << ""
                                         << "";
    }

    void labelFileNamesAreSafeAndDistinct()
    {
        QFETCH(QString, barcode);
        // QTEST compares the result with the row's "file" column.
        QTEST(labelFileName(barcode), "file");
    }

    void labelPicturesDecodeAndRowsFollowTheList()
    {
        booktest::BookFiles files;
        const QString bar = files.home().file(QStringLiteral("Bar"));
        // Seven books: 503 has no barcode and 504 repeats 501's barcode. That gives six labels but
        // five distinct pictures.
        const std::vector<LabelBook> books = {
            label(QStringLiteral("501"), QStringLiteral("B501")),
            label(QStringLiteral("502"), QStringLiteral("abc-1")),
            label(QStringLiteral("503"), QString()),
            label(QStringLiteral("504"), QStringLiteral("B501")),
            label(QStringLiteral("505"), QStringLiteral("A/B")),
            label(QStringLiteral("506"), QStringLiteral("../X")),
            label(QStringLiteral("507"), QStringLiteral("9780070")),
        };
        // The room read from Catalogue.rpt is passed so the pictures are sized for it.
        QCOMPARE(BarcodeLabels(files.labels(), bar, labelRoom(files)).run(books).labels, 6);

        const QStringList pictures = QDir(bar).entryList(QDir::Files, QDir::Name);
        // Listed in name order, so "%" names come before digits, digits before upper case, and
        // upper case before lower case.
        QCOMPARE(pictures, (QStringList{"%2E%2E%2FX.jpg", "9780070.jpg", "A%2FB.jpg", "B501.jpg", "abc-1.jpg"}));
        // "abc-1" reads back as "ABC-1" because Code 39 carries no lower-case letters.
        const QHash<QString, QString> expected = {{"B501.jpg", "B501"},
                                                  {"abc-1.jpg", "ABC-1"},
                                                  {"A%2FB.jpg", "A/B"},
                                                  {"%2E%2E%2FX.jpg", "../X"},
                                                  {"9780070.jpg", "9780070"}};
        const QSizeF room = labelRoom(files).pictureMm;
        for (const QString &picture : pictures) {
            QFile file(QDir(bar).filePath(picture));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The first two bytes of each picture must be "BM", whatever the file's suffix.
            QVERIFY2(file.read(2) == "BM", "label pictures hold bitmap data");
            file.close();
            const QImage image(QDir(bar).filePath(picture));
            QVERIFY(!image.isNull());
            QCOMPARE(booktest::readCode39(image), expected.value(picture));
            // Every label's picture prints as high as its room, within a pixel: long or short, the
            // bars and captions of a sheet line up.
            QVERIFY(image.height() >= BarcodeLabels::pictureSize().height());
            // mmPerPixel is the scale that fits the picture into its room without changing its
            // shape.
            const double mmPerPixel = std::min(room.width() / image.width(), room.height() / image.height());
            // The fitted height must reach within one pixel's worth of the room's height, so
            // height, not width, sets the scale.
            QVERIFY2(image.height() * mmPerPixel > room.height() - mmPerPixel, qPrintable(picture));
        }

        // Rows are read in insert order to check they follow the book list.
        pl::Recordset rows = files.labels().query(QStringLiteral("SELECT * FROM Cake ORDER BY rowid"));
        QStringList order;
        while (rows.next()) {
            // Each entry pairs a CakeID with its picture file. Book 503 is absent, and 504 shares
            // B501.jpg with 501.
            order << rows.text(QStringLiteral("CakeID")) + u'=' + rows.text(QStringLiteral("FileName"));
            QCOMPARE(rows.text(QStringLiteral("OT2")),
                     QDir::toNativeSeparators(QDir(bar).filePath(rows.text(QStringLiteral("FileName")))));
            QCOMPARE(rows.text(QStringLiteral("OT6")), QStringLiteral("Rack 4"));
        }
        QCOMPARE(order, (QStringList{"501=B501.jpg", "502=abc-1.jpg", "504=B501.jpg", "505=A%2FB.jpg",
                                     "506=%2E%2E%2FX.jpg", "507=9780070.jpg"}));

        // A second run replaces every row, even with fewer books.
        QCOMPARE(BarcodeLabels(files.labels(), bar, labelRoom(files))
                     .run({label(QStringLiteral("601"), QStringLiteral("Z9"))})
                     .labels,
                 1);
        // Only book 601's row remains after the second run.
        QCOMPARE(files.count(files.labels(), QStringLiteral("Cake")), 1);
        QCOMPARE(files.labels().scalar(QStringLiteral("SELECT CakeID FROM Cake")).toString(), QStringLiteral("601"));
    }

    // Every text a label takes: bars never narrower than the narrowest that scans, the wide bar twice
    // the narrow one only where the narrow one is half a millimetre or more, else 2.5 times it
    // (ISO/IEC 16388 asks at least 2.2 there); a wider label only where one column is too narrow.
    void labelPlansKeepBarsScannable()
    {
        booktest::BookFiles files;
        const LabelRoom room = labelRoom(files);
        QCOMPARE(room.columns, 3);
        const int height = BarcodeLabels::pictureSize().height();
        // 48 is the longest text that fits with the template's three columns.
        const int longest = longestLabelBarcode(height, room);
        QCOMPARE(longest, 48);
        int columns = 1;
        // Every length from 1 to the longest must get a plan.
        for (int characters = 1; characters <= longest; ++characters) {
            const auto plan = planLabelBarcode(characters, height, room);
            QVERIFY2(plan, qPrintable(QString::number(characters)));
            QVERIFY(plan->narrowMm >= NarrowestLabelBarMm);
            const double ratio = double(plan->wide) / plan->narrow;
            if (plan->narrowMm >= TwiceWideFromMm)
                QCOMPARE(ratio, 2.0);
            else
                QVERIFY2(ratio >= 2.2 && ratio <= 3.0, qPrintable(QString::number(characters)));
            // A longer text never gets fewer columns than a shorter one.
            QVERIFY(plan->columns >= columns);
            if (plan->columns > 1) // one column less would print bars too narrow
                QVERIFY(!planLabelBarcode(characters, height, {room.pictureMm, plan->columns - 1, room.columnWidthMm}));
            columns = plan->columns;
        }
        QCOMPARE(planLabelBarcode(13, height, room)->columns, 1); // an ISBN-13 keeps one label
        // One character past the longest gets no plan.
        QVERIFY(!planLabelBarcode(longest + 1, height, room));
        // A template whose rows cannot take more than one column keeps labels to one.
        QCOMPARE(longestLabelBarcode(height, {room.pictureMm, 1, room.columnWidthMm}), 13);
    }

    // Texts of 1 to 20 characters, an ISBN-13 and a 14-character library number among them, each read
    // back with zxing within its own frame of the PDF as printed at 300 dpi and on a 203 dpi label
    // printer, with ten narrow bars of white on each side of the bars.
    void catalogueLabelsScanAtBothResolutions()
    {
        const QStringList texts = {QStringLiteral("7"),
                                   QStringLiteral("A1"),
                                   QStringLiteral("B50"),
                                   QStringLiteral("B501"),
                                   QStringLiteral("abc-1"),
                                   QStringLiteral("LIB 05"),
                                   QStringLiteral("9780070"),
                                   QStringLiteral("LIB-0105"),
                                   QStringLiteral("AB/12+3%$"),
                                   QStringLiteral("9780070621"),
                                   QStringLiteral("LIB-0105-AB"),
                                   QStringLiteral("LIB-2024-105"),
                                   QStringLiteral("9780131103627"),
                                   QStringLiteral("LIB-2024-00105"),
                                   QStringLiteral("ACC-2024-000015"),
                                   QStringLiteral("LIB.2024.PHY.016"),
                                   QStringLiteral("978-81-203-1234-5"),
                                   QStringLiteral("LIB-2024-PHYS-0018"),
                                   QStringLiteral("LIB 2024 PHYS 00019"),
                                   QStringLiteral("LIB-2024-PHYSICS-020")};
        booktest::BookFiles files;
        std::vector<LabelBook> books;
        for (int i = 0; i < texts.size(); ++i) {
            // The texts are listed so that text i has i+1 characters. This check keeps them that
            // way.
            QCOMPARE(texts[i].size(), i + 1);
            books.push_back(label(QString::number(801 + i), texts[i]));
        }
        const LabelRun run = BarcodeLabels(files.labels(), files.home().file(QStringLiteral("Bar")), labelRoom(files))
                                 .run(books);
        QCOMPARE(run.labels, int(texts.size()));
        QVERIFY(run.refused.empty());
        // The message is empty when nothing was refused.
        QVERIFY(refusedLabelsMessage(run, 48).isEmpty());

        std::vector<int> spans;
        pl::Recordset rows = files.labels().query(QStringLiteral("SELECT Span FROM Cake ORDER BY rowid"));
        while (rows.next())
            spans.push_back(rows.text(QStringLiteral("Span")).toInt());
        QCOMPARE(spans.front(), 1);
        // Index 12 holds the 13-character ISBN, which must keep one column.
        QCOMPARE(spans[12], 1); // the ISBN-13
        // The 20-character text must take more than one column.
        QVERIFY(spans.back() > 1);

        const pl::ReportDocument document = pl::ReportDocument::open(
            files.home().file(QStringLiteral("Report/Catalogue.rpt")), rowsOf(files.labels(), QStringLiteral("Cake")),
            files.home().path());
        const QString pdf = files.home().file(QStringLiteral("PDFs/labels.pdf"));
        document.exportPdf(pdf);
        // The frames are worked out from the stored spans. The last frame's page plus one must
        // equal the document's page count.
        const std::vector<PlacedLabel> frames = labelFrames(spans);
        QCOMPARE(document.pageCount(), frames.back().page + 1);
        const int height = BarcodeLabels::pictureSize().height();
        for (const int dpi : {300, 203}) {
            std::vector<QImage> pages;
            for (int page = 1; page <= document.pageCount(); ++page) {
                // Every page is rendered at this dpi before any label is read.
                pages.push_back(renderedPage(pdf, page, dpi));
                QVERIFY2(!pages.back().isNull(), "pdftoppm (poppler-utils) draws the PDF");
            }
            for (int i = 0; i < texts.size(); ++i) {
                const PlacedLabel &placed = frames[size_t(i)];
                const QImage &page = pages[size_t(placed.page)];
                const QString where = QStringLiteral("%1 at %2 dpi").arg(texts[i]).arg(dpi);
                // Each label is read from its own frame only, and compared with the upper-cased
                // text because Code 39 has no lower case.
                QVERIFY2(booktest::readCode39AsItStands(page.copy(inPixels(placed.frameMm, dpi))) == texts[i].toUpper(),
                         qPrintable(where));
                // The narrow bar width is the one planned for this length, against the same room.
                const double narrowMm = planLabelBarcode(int(texts[i].size()), height, labelRoom(files))->narrowMm;
                const auto [before, after] = whiteBesideTheBars(page, placed.frameMm, dpi);
                // The required white is QuietZoneNarrows narrow bars, less one pixel at this dpi
                // to allow for rounding. At 203 dpi a pixel is about 0.125 mm.
                const double quietMm = QuietZoneNarrows * narrowMm - 25.4 / dpi;
                QVERIFY2(before >= quietMm && after >= quietMm,
                         qPrintable(QStringLiteral("%1: %2 and %3 mm of white, %4 needed")
                                        .arg(where)
                                        .arg(before)
                                        .arg(after)
                                        .arg(quietMm)));
            }
        }
    }

    // A text too long for a label across the page gets none; the message names the book, the limit in
    // characters and what to do, and says the others print only when there are others.
    void tooLongBarcodesAreNamedWithTheLimit()
    {
        booktest::BookFiles files;
        const QString fortyNine = QStringLiteral("LIB-2024-PHYSICS-0105-RACK-4-SHELF-B-COPY-2-OF-03");
        // fortyNine plus "X" is 50 characters.
        const QString fifty = fortyNine + QStringLiteral("X");
        QCOMPARE(fortyNine.size(), 49);
        const QString bar = files.home().file(QStringLiteral("Bar"));
        BarcodeLabels labels(files.labels(), bar, labelRoom(files));
        QCOMPARE(labels.longestBarcode(), 48);

        // The 50- and 49-character barcodes exceed 48 and are refused. The 48-character one
        // prints.
        LabelRun run = labels.run({label(QStringLiteral("901"), fifty),
                                   label(QStringLiteral("902"), fortyNine.left(48)),
                                   label(QStringLiteral("903"), fortyNine)});
        QCOMPARE(run.labels, 1);
        QCOMPARE(run.refused.size(), size_t(2));
        QCOMPARE(files.count(files.labels(), QStringLiteral("Cake")), 1);
        // The one printed label, 902, spans all three columns.
        QCOMPARE(files.labels().scalar(QStringLiteral("SELECT CakeID || '/' || Span FROM Cake")).toString(),
                 QStringLiteral("902/3"));
        // No picture is written for a refused barcode.
        QVERIFY(!QFileInfo::exists(QDir(bar).filePath(labelFileName(fifty))));
        QString message = refusedLabelsMessage(run, labels.longestBarcode());
        for (const QString &expected :
             {QStringLiteral("more than 48 characters"), QStringLiteral("Acc. No. 901: %1 (50 characters)").arg(fifty),
              QStringLiteral("Acc. No. 903: %1 (49 characters)").arg(fortyNine),
              QStringLiteral("Shorten these barcodes to 48 characters or fewer"),
              QStringLiteral("The other labels are printed.")})
            QVERIFY2(message.contains(expected), qPrintable(message));

        // A run of refused books only leaves Cake empty.
        run = labels.run({label(QStringLiteral("901"), fifty)});
        QCOMPARE(run.labels, 0);
        QCOMPARE(files.count(files.labels(), QStringLiteral("Cake")), 0);
        message = refusedLabelsMessage(run, labels.longestBarcode());
        QVERIFY2(message.contains(QStringLiteral("48 characters")), qPrintable(message));
        // With nothing printed, the message must not claim that other labels print.
        QVERIFY2(!message.contains(QStringLiteral("other labels")), qPrintable(message));
    }

    // The refusal quotes each barcode as it stands, "%" and digits included (valid Code 39), with its own
    // length, and speaks of one label as one.
    void refusalQuotesBarcodesAsTheyStand_data()
    {
        QTest::addColumn<QStringList>("barcodes"); // one per book, accession numbers 1009 on
        QTest::addColumn<QString>("message");
        // This text is 49 characters, as the message it gives states.
        const QString percentZeroOne = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%0123456");
        const QString percentTwo = QStringLiteral("%2 LIB-2024-PHYSICS-0105-RACK-4-SHELF-B-COPY-2-OF-3");
        const QString one = QStringLiteral(
            "This label cannot be printed: a barcode of more than 48 characters does not "
            "fit across the page.\n");
        const QString shortenIt = QStringLiteral("Shorten this barcode to 48 characters or fewer in the book entry "
                                                 "window, then print its label again.");
        // With one refused barcode, the message speaks of "this label", "this barcode" and "its
        // label".
        QTest::newRow("one holding %01") << QStringList{percentZeroOne}
                                         << one + QStringLiteral("Acc. No. 1009: ") + percentZeroOne
                                                + QStringLiteral(" (49 characters)\n") + shortenIt;
        QTest::newRow("one holding %2, one printed")
            << QStringList{percentTwo, QStringLiteral("LIB-%1-%2")}
            << one + QStringLiteral("Acc. No. 1009: ") + percentTwo + QStringLiteral(" (51 characters)\n") + shortenIt
                   + QStringLiteral("\nThe other labels are printed.");
        // With two refused barcodes, the wording turns plural, and the books appear in list order
        // as 1009 and 1010.
        QTest::newRow("two") << QStringList{percentTwo, percentZeroOne}
                             << QStringLiteral("These labels cannot be printed: a barcode of more than 48 characters "
                                               "does not fit across the page.\nAcc. No. 1009: ")
                                    + percentTwo + QStringLiteral(" (51 characters)\nAcc. No. 1010: ") + percentZeroOne
                                    + QStringLiteral(" (49 characters)\nShorten these barcodes to 48 characters or "
                                                     "fewer in the book entry window, then print their labels again.");
    }

    void refusalQuotesBarcodesAsTheyStand()
    {
        QFETCH(QStringList, barcodes);
        QFETCH(QString, message);
        booktest::BookFiles files;
        BarcodeLabels labels(files.labels(), files.home().file(QStringLiteral("Bar")), labelRoom(files));
        std::vector<LabelBook> books;
        // Accession numbers run from 1009 in barcode order.
        for (int i = 0; i < barcodes.size(); ++i)
            books.push_back(label(QString::number(1009 + i), barcodes.at(i)));
        const LabelRun run = labels.run(books);
        QCOMPARE(refusedLabelsMessage(run, labels.longestBarcode()), message);
    }

    // A label file from before the column for the label's width gets it at the next run.
    void olderLabelFileGetsTheSpanColumn()
    {
        booktest::BookFiles files;
        // Cake is rebuilt with every column but Span, as in a file made before that column
        // existed.
        files.labels().execute(QStringLiteral("DROP TABLE Cake"));
        files.labels().execute(QStringLiteral("CREATE TABLE Cake (CakeID TEXT, CakeName TEXT, FileName TEXT, OT2 TEXT, "
                                              "OT3 TEXT, OT4 TEXT, OT5 TEXT, OT6 TEXT, OT7 TEXT)"));
        QCOMPARE(BarcodeLabels(files.labels(), files.home().file(QStringLiteral("Bar")), labelRoom(files))
                     .run({label(QStringLiteral("601"), QStringLiteral("LIB-2024-PHYSICS-20"))})
                     .labels,
                 1);
        // The 19-character barcode needs two columns, and the new Span column records 2.
        QCOMPARE(files.labels().scalar(QStringLiteral("SELECT Span FROM Cake")).toString(), QStringLiteral("2"));
    }

    void catalogueFirstPageShowsLabelsSeveralAcross()
    {
        booktest::BookFiles files;
        std::vector<LabelBook> books;
        // Thirty labels with short barcodes, each one column wide.
        for (int i = 1; i <= 30; ++i)
            books.push_back(label(QString::number(700 + i), QStringLiteral("BC%1").arg(700 + i)));
        BarcodeLabels(files.labels(), files.home().file(QStringLiteral("Bar")), labelRoom(files)).run(books);
        const pl::ReportDocument document = pl::ReportDocument::open(
            files.home().file(QStringLiteral("Report/Catalogue.rpt")), rowsOf(files.labels(), QStringLiteral("Cake")),
            files.home().path());
        // Two pages, because 30 one-column labels at 21 to a page overflow the first.
        QCOMPARE(document.pageCount(), 2); // 21 labels to a page
        const QString pdf = files.home().file(QStringLiteral("PDFs/labels.pdf"));
        document.exportPdf(pdf);
        const QString first = pltest::pdfText(pdf, 1);
        const QStringList lines = first.split(u'\n');
        // Three labels on one text line show they print side by side, not one per line.
        const bool threeAcross = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.contains(QStringLiteral("701")) && line.contains(QStringLiteral("702"))
                   && line.contains(QStringLiteral("703"));
        });
        QVERIFY2(threeAcross, qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Title of 721")));
        // The first page ends at the 21st label, 721.
        QVERIFY(!first.contains(QStringLiteral("Title of 722")));

        // The pictures are on the page: the first label's area decodes.
        const QImage page = document.pageImage(0, 300);
        // The first label lies in the page's top-left third of the width and seventh of the
        // height, at 300 dpi on page 0.
        const QImage firstLabel = page.copy(0, 0, page.width() / 3, page.height() / 7);
        QCOMPARE(booktest::readCode39(firstLabel), QStringLiteral("BC701"));
    }
};

// QTEST_MAIN is used rather than the GUI-less main, since these tests draw and read images.
QTEST_MAIN(TestBookPrint)
#include "tst_bookprint.moc"

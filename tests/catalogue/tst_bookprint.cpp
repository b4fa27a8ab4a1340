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
    pl::Recordset rs = db.query(QStringLiteral("SELECT * FROM %1").arg(table));
    return pl::ReportData::read(rs);
}

// The room the shipped catalogue gives each barcode picture.
QSizeF labelRoom(booktest::BookFiles &files)
{
    return BarcodeLabels::pictureRoom(files.home().file(QStringLiteral("Report/Catalogue.rpt")));
}

// A page of the PDF as poppler draws it at this resolution, in grey.
QImage renderedPage(const QString &pdf, int page, int dpi)
{
    const QString prefix = pdf + QStringLiteral("-%1dpi-%2").arg(dpi).arg(page);
    pltest::runTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"),
                     QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                     QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// The frame of the n-th label of a page, in millimetres: three across, seven down (Catalogue.rpt).
QRectF labelFrameMm(int n)
{
    return QRectF(8 + (n % 3) * 64.6 + 1, 10 + (n / 3) * 38 + 1, 62.6, 36);
}

LabelBook label(const QString &accession, const QString &barcode)
{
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
        files.addBook(1, QStringLiteral("101"));
        files.addBook(2, QStringLiteral("102"));
        files.addBook(3, QStringLiteral("103"), QStringLiteral("05-Jan-24"), 12.5);
        files.registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('earlier print')"));

        QCOMPARE(BookListPrint(CompanyFile(files.company()), RegistryFile(files.registry())).stage({3, 7, 1}), 2);
        pl::Recordset rows = files.registry().query(QStringLiteral("SELECT * FROM Printing ORDER BY rowid"));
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
        QVERIFY2(rows.isNull(QStringLiteral("T1")) && rows.isNull(QStringLiteral("T25")),
                 "no issue columns, no Remarks");
        QCOMPARE(rows.text(QStringLiteral("c1")), QStringLiteral("Govt. College Library"));
        QCOMPARE(rows.text(QStringLiteral("c7")), QStringLiteral("TIN9"));
        QVERIFY(rows.next());
        QCOMPARE(rows.text(QStringLiteral("T2")), QStringLiteral("1"));
        QVERIFY(!rows.next());
    }

    void emptyCompanyTableKeepsTheEarlierRows()
    {
        booktest::BookFiles files;
        files.addBook(1, QStringLiteral("101"));
        files.registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('earlier print')"));
        try {
            BookListPrint(CompanyFile(files.company()), RegistryFile(files.registry())).stage({1});
            QFAIL("a print without a company row must fail");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.number(), pl::ErrorNumber::NoCurrentRecord);
        }
        QCOMPARE(files.count(files.registry(), QStringLiteral("Printing")), 1);
        // Nothing ticked needs no company row.
        QCOMPARE(BookListPrint(CompanyFile(files.company()), RegistryFile(files.registry())).stage({}), 0);
        QCOMPARE(files.count(files.registry(), QStringLiteral("Printing")), 0);
    }

    void bookListPdfShowsHeaderAndBooks()
    {
        booktest::BookFiles files;
        files.addCompany();
        std::vector<qint64> ids;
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
        QVERIFY(document.pageCount() >= 2);
        const QString pdf = files.home().file(QStringLiteral("PDFs/booklist.pdf"));
        document.exportPdf(pdf);
        const QString first = pltest::pdfText(pdf, 1);
        for (const QString &expected :
             {QStringLiteral("Govt. College Library"), QStringLiteral("Mall Road"), QStringLiteral("Ludhiana"),
              QStringLiteral("BOOK LIST"), QStringLiteral("Acc. No."), QStringLiteral("A-101"),
              QStringLiteral("Title 1"), QStringLiteral("Author 1"), QStringLiteral("Rack 4"),
              QStringLiteral("Page 1 of %1").arg(document.pageCount())})
            QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + first));
        const QString last = pltest::pdfText(pdf, document.pageCount());
        QVERIFY2(last.contains(QStringLiteral("Total books: 60")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("Total cost: 6,000.00")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("BOOK LIST")), "every page carries the header");
    }

    void labelFileNamesAreSafeAndDistinct_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("file");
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
        QTest::newRow("empty: no label") << ""
                                         << "";
    }

    void labelFileNamesAreSafeAndDistinct()
    {
        QFETCH(QString, barcode);
        QTEST(labelFileName(barcode), "file");
    }

    void labelPicturesDecodeAndRowsFollowTheList()
    {
        booktest::BookFiles files;
        const QString bar = files.home().file(QStringLiteral("Bar"));
        const std::vector<LabelBook> books = {
            label(QStringLiteral("501"), QStringLiteral("B501")),
            label(QStringLiteral("502"), QStringLiteral("abc-1")),
            label(QStringLiteral("503"), QString()),
            label(QStringLiteral("504"), QStringLiteral("B501")),
            label(QStringLiteral("505"), QStringLiteral("A/B")),
            label(QStringLiteral("506"), QStringLiteral("../X")),
            label(QStringLiteral("507"), QStringLiteral("9780070")),
        };
        QCOMPARE(BarcodeLabels(files.labels(), bar, labelRoom(files)).run(books).labels, 6);

        const QStringList pictures = QDir(bar).entryList(QDir::Files, QDir::Name);
        QCOMPARE(pictures, (QStringList{"%2E%2E%2FX.jpg", "9780070.jpg", "A%2FB.jpg", "B501.jpg", "abc-1.jpg"}));
        const QHash<QString, QString> expected = {{"B501.jpg", "B501"},
                                                  {"abc-1.jpg", "ABC-1"},
                                                  {"A%2FB.jpg", "A/B"},
                                                  {"%2E%2E%2FX.jpg", "../X"},
                                                  {"9780070.jpg", "9780070"}};
        int height = -1;
        for (const QString &picture : pictures) {
            QFile file(QDir(bar).filePath(picture));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(file.read(2) == "BM", "label pictures hold bitmap data");
            file.close();
            const QImage image(QDir(bar).filePath(picture));
            QVERIFY(!image.isNull());
            QCOMPARE(booktest::readCode39(image), expected.value(picture));
            if (height < 0)
                height = image.height();
            QCOMPARE(image.height(), height);
        }
        QCOMPARE(height, BarcodeLabels::pictureSize().height());

        pl::Recordset rows = files.labels().query(QStringLiteral("SELECT * FROM Cake ORDER BY rowid"));
        QStringList order;
        while (rows.next()) {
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
        QCOMPARE(files.count(files.labels(), QStringLiteral("Cake")), 1);
        QCOMPARE(files.labels().scalar(QStringLiteral("SELECT CakeID FROM Cake")).toString(), QStringLiteral("601"));
    }

    // Each label is read from the PDF within its own frame, as printed at 300 and at 200 dpi: a long text
    // narrows the bars but keeps the white space between the bars and the frame; a text too long for
    // bars that still scan gets no label and is named instead.
    void catalogueLabelsScanOrAreNamed()
    {
        struct Case
        {
            QString barcode;
            bool printed;
        };
        const QString fifty = QStringLiteral("LIB-2024-PHYSICS-0105-RACK-4-SHELF-B-COPY-2-OF-3.X");
        QCOMPARE(fifty.size(), 50); // the barcode box's limit
        const std::vector<Case> cases = {
            {QStringLiteral("7"), true},
            {QStringLiteral("B501"), true},
            {QStringLiteral("lib-0106"), true},
            {QStringLiteral("LIB-0105"), true},
            {QStringLiteral("AB/12+3%$"), true},
            {QStringLiteral("LIB 0105.A"), true},
            {QStringLiteral("9780070621"), true},
            {QStringLiteral("LIB-0105-AB"), false},
            {QStringLiteral("978-81-203-1234-5"), false},
            {QStringLiteral("LIB-2024-PHYSICS-0105"), false},
            {fifty, false},
        };
        booktest::BookFiles files;
        std::vector<LabelBook> books;
        for (std::size_t i = 0; i < cases.size(); ++i)
            books.push_back(label(QString::number(801 + i), cases[i].barcode));
        const LabelRun run = BarcodeLabels(files.labels(), files.home().file(QStringLiteral("Bar")), labelRoom(files))
                                 .run(books);

        QStringList printed;
        QStringList refused;
        for (const Case &c : cases)
            (c.printed ? printed : refused) << c.barcode;
        QCOMPARE(run.labels, printed.size());
        QStringList refusedTexts;
        for (const LabelBook &book : run.refused)
            refusedTexts << book.barcode;
        QCOMPARE(refusedTexts, refused);
        const QString message = refusedLabelsMessage(run.refused);
        for (const LabelBook &book : run.refused) {
            QVERIFY2(message.contains(QStringLiteral("Acc. No. %1: %2").arg(book.accession, book.barcode)),
                     qPrintable(message));
        }
        QVERIFY(refusedLabelsMessage({}).isEmpty());
        QCOMPARE(files.count(files.labels(), QStringLiteral("Cake")), printed.size());

        const pl::ReportDocument document = pl::ReportDocument::open(
            files.home().file(QStringLiteral("Report/Catalogue.rpt")), rowsOf(files.labels(), QStringLiteral("Cake")),
            files.home().path());
        QCOMPARE(document.pageCount(), 1);
        const QString pdf = files.home().file(QStringLiteral("PDFs/labels.pdf"));
        document.exportPdf(pdf);
        for (const int dpi : {300, 200}) {
            const QImage page = renderedPage(pdf, 1, dpi);
            QVERIFY2(!page.isNull(), "pdftoppm (poppler-utils) draws the PDF");
            const double pixelsPerMm = dpi / 25.4;
            for (int n = 0; n < printed.size(); ++n) {
                const QRectF frameMm = labelFrameMm(n);
                const QRect frame = QRectF(frameMm.topLeft() * pixelsPerMm, frameMm.size() * pixelsPerMm).toRect();
                QCOMPARE(booktest::readCode39AsItStands(page.copy(frame)), printed[n].toUpper());
            }
        }
    }

    void catalogueFirstPageShowsLabelsSeveralAcross()
    {
        booktest::BookFiles files;
        std::vector<LabelBook> books;
        for (int i = 1; i <= 30; ++i)
            books.push_back(label(QString::number(700 + i), QStringLiteral("BC%1").arg(700 + i)));
        BarcodeLabels(files.labels(), files.home().file(QStringLiteral("Bar")), labelRoom(files)).run(books);
        const pl::ReportDocument document = pl::ReportDocument::open(
            files.home().file(QStringLiteral("Report/Catalogue.rpt")), rowsOf(files.labels(), QStringLiteral("Cake")),
            files.home().path());
        QCOMPARE(document.pageCount(), 2); // 21 labels to a page
        const QString pdf = files.home().file(QStringLiteral("PDFs/labels.pdf"));
        document.exportPdf(pdf);
        const QString first = pltest::pdfText(pdf, 1);
        const QStringList lines = first.split(u'\n');
        const bool threeAcross = std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.contains(QStringLiteral("701")) && line.contains(QStringLiteral("702"))
                   && line.contains(QStringLiteral("703"));
        });
        QVERIFY2(threeAcross, qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Title of 721")));
        QVERIFY(!first.contains(QStringLiteral("Title of 722")));

        // The pictures are on the page: the first label's area decodes.
        const QImage page = document.pageImage(0, 300);
        const QImage firstLabel = page.copy(0, 0, page.width() / 3, page.height() / 7);
        QCOMPARE(booktest::readCode39(firstLabel), QStringLiteral("BC701"));
    }
};

QTEST_MAIN(TestBookPrint)
#include "tst_bookprint.moc"

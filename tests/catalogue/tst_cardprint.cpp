/*
 * Tests that CardPrint::stage copies ticked card rows, together with company details, into the
 * registry's Printing table, and that the Card.rpt template prints those rows. Each test gets
 * fresh CardFiles from init, plus a solid red PNG photo saved in the home folder; cleanup drops
 * them. tenCards adds ten varied cards to the company's CardStore and returns the full list. Tests
 * then stage a subset and either read Printing back directly or open it through ReportDocument,
 * checking the exported PDF's text and the rendered page's pixels.
 */
#include "catalogue/rules/CardPrint.h"
#include "catalogue/rules/CardStore.h"
#include "platform/errors/RuntimeError.h"
#include "platform/report/ReportDocument.h"
#include "tests/catalogue/CardFixture.h"
#include "tests/support/PdfText.h"

#include <QImage>

using namespace pagelark;
using namespace cardtest;

namespace {

// Hands ReportDocument::open the whole Printing table, so what prints is exactly what the last
// stage call left there.
pl::ReportData printingRows(pl::Database &registry)
{
    pl::Recordset rs = registry.query(QStringLiteral("SELECT * FROM Printing"));
    return pl::ReportData::read(rs);
}

// Pixels close to pure red: the test photo is solid red and nothing else on a card is.
int redPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison adds 1 for each match; loose thresholds count near-red pixels, not
            // only exact pure red.
            count += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    return count;
}

} // namespace

class CardPrintTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CardFiles> m_files;
    // Path of the red test image written in init; only card 2 uses it, so any red on a rendered
    // page comes from that card.
    QString m_photo;

    // Builds one card per i from 1 to 10 with every text field tagged by i, so any staged or
    // printed value can be traced back to its card.
    std::vector<CardListRow> tenCards()
    {
        CardStore cards(m_files->company());
        for (int i = 1; i <= 10; ++i) {
            CardRecord card;
            // Card numbers run 101 to 110, so Member 4 is card 104, as the T1 check below expects.
            card.cardNo = 100 + i;
            card.name = QStringLiteral("Member %1").arg(i);
            card.groupName = QStringLiteral("Class %1").arg(i);
            card.groupId = i;
            card.rollNo = QStringLiteral("R%1").arg(i);
            card.fatherName = QStringLiteral("Father %1").arg(i);
            card.city = QStringLiteral("City %1").arg(i);
            // Card 4 leaves district and first contact empty, to show that blank fields stage as
            // empty strings (T7, T8) rather than failing.
            card.distt = i == 4 ? QString() : QStringLiteral("Distt %1").arg(i);
            card.contact1 = i == 4 ? QString() : QStringLiteral("9814%1").arg(i);
            card.photo = i == 2 ? m_photo : QString();
            // Card i is valid to 2031-03-i; card 4 stages as 2031-03-04 in T10 and prints as
            // 04-03-2031.
            card.validUpto = QDate(2031, 3, i);
            cards.add(card);
        }
        // The tests below rely on all[i] being Member i+1, as the checked names confirm.
        return cards.list(CardListFilter::all());
    }

private slots:
    void init()
    {
        // A fresh set of files per test, so neither Printing rows nor Company rows carry over from
        // one test to the next.
        m_files = std::make_unique<CardFiles>();
        m_photo = m_files->home().file(QStringLiteral("red.png"));
        // A 120 by 150 solid red image; if saving fails, the photo checks later would fail for an
        // unrelated reason.
        QImage photo(120, 150, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(m_photo));
    }
    void cleanup() { m_files.reset(); }

    // Two companies are added, yet every staged row carries the first one's name in c1.
    void ticksBecomeStagingRowsInListOrder()
    {
        m_files->addCompany(QStringLiteral("Sunrise Public Library"));
        m_files->addCompany(QStringLiteral("Second Row"));
        const std::vector<CardListRow> all = tenCards();
        const std::vector<CardListRow> ticked{all[1], all[3], all[8]};
        // stage returns the number of rows it wrote: one per ticked card.
        QCOMPARE(CardPrint::stage(RegistryFile(m_files->registry()), CompanyFile(m_files->company()), ticked), 3);

        pl::Recordset rows = m_files->registry().query(QStringLiteral("SELECT * FROM Printing"));
        QStringList seen;
        while (rows.next()) {
            seen << rows.text(QStringLiteral("T2"));
            QCOMPARE(rows.text(QStringLiteral("c1")), QStringLiteral("Sunrise Public Library"));
            QCOMPARE(rows.text(QStringLiteral("c7")), QStringLiteral("TIN9"));
            if (rows.text(QStringLiteral("T2")) == QStringLiteral("Member 4")) {
                QCOMPARE(rows.text(QStringLiteral("T1")), QStringLiteral("104"));
                QCOMPARE(rows.text(QStringLiteral("T3")), QStringLiteral("Class 4"));
                QCOMPARE(rows.text(QStringLiteral("T7")), QString());
                QCOMPARE(rows.text(QStringLiteral("T8")), QString());
                QCOMPARE(rows.text(QStringLiteral("T10")), QStringLiteral("2031-03-04"));
            }
        }
        // Rows come back in tick order, which here is also list order: all[1], all[3], all[8] give
        // Members 2, 4 and 9.
        QCOMPARE(seen, (QStringList{"Member 2", "Member 4", "Member 9"}));

        // A second print leaves only its own rows; no tick leaves none.
        QCOMPARE(CardPrint::stage(RegistryFile(m_files->registry()), CompanyFile(m_files->company()), {all[0]}), 1);
        // Only the single row from the second stage remains, so each stage replaces the earlier
        // contents instead of appending to them.
        QCOMPARE(m_files->registry().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toInt(), 1);
        QCOMPARE(CardPrint::stage(RegistryFile(m_files->registry()), CompanyFile(m_files->company()), {}), 0);
        QCOMPARE(m_files->registry().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toInt(), 0);
    }

    // No addCompany here, so the Company table has no row.
    void aTickedCardNeedsTheCompanyDetails()
    {
        const std::vector<CardListRow> all = tenCards();
        // Without a Company row an empty print still works, a ticked card does not.
        QCOMPARE(CardPrint::stage(RegistryFile(m_files->registry()), CompanyFile(m_files->company()), {}), 0);
        // A marker row planted before the failing call.
        m_files->registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('earlier')"));
        // With a card ticked but no company details, stage throws RuntimeError.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, CardPrint::stage(RegistryFile(m_files->registry()),
                                                                    CompanyFile(m_files->company()), {all[0]}));
        // The marker survives, so a failed stage leaves the previous contents of Printing as they
        // were.
        QCOMPARE(m_files->registry().scalar(QStringLiteral("SELECT T1 FROM Printing")).toString(),
                 QStringLiteral("earlier"));
    }

    void theTemplatePrintsCardsWithTheirPhoto()
    {
        m_files->addCompany(QStringLiteral("Sunrise Public Library"));
        const std::vector<CardListRow> all = tenCards();
        // All ten cards are staged, with card 2 carrying the photo.
        CardPrint::stage(RegistryFile(m_files->registry()), CompanyFile(m_files->company()), all);
        const pl::ReportDocument document = pl::ReportDocument::open(m_files->home().file(QStringLiteral("Card.rpt")),
                                                                     printingRows(m_files->registry()),
                                                                     m_files->home().path());
        // Ten cards: two across, five down one page.
        QCOMPARE(document.pageCount(), 1);

        const QString pdf = m_files->home().file(QStringLiteral("PDFs/cards.pdf"));
        document.exportPdf(pdf);
        const QString text = pltest::pdfText(pdf);
        for (const QString &expected :
             {QStringLiteral("Sunrise Public Library"), QStringLiteral("LIBRARY CARD"), QStringLiteral("Member 10"),
              QStringLiteral("Class 7"), QStringLiteral("Father 3"), QStringLiteral("110"),
              QStringLiteral("Valid Upto : 04-03-2031"), QStringLiteral("Mall Road, Block B, Ludhiana")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // One heading per card: ten headings for ten staged rows.
        QCOMPARE(text.count(QStringLiteral("LIBRARY CARD")), 10);

        // Only the second card has a photo; it shows, in the right-hand card of the first line.
        const QImage page = document.pageImage(0, 100);
        // More than 1000 red pixels shows the photo was actually drawn, not just left as a blank
        // frame.
        const int photo = redPixels(page);
        QVERIFY2(photo > 1000, qPrintable(QString::number(photo)));
        // Nothing red in the left half of the page.
        QCOMPARE(redPixels(page.copy(0, 0, page.width() / 2, page.height())), 0);
        // Nothing red below the top quarter, so the photo sits in the top-right area, which is
        // where the second card goes when cards are laid two across.
        QCOMPARE(redPixels(page.copy(0, page.height() / 4, page.width(), page.height() * 3 / 4)), 0);
        // For a look at the print by eye: PAGELARK_KEEP_CARD_PRINT=/tmp/cards.pdf
        if (!qEnvironmentVariableIsEmpty("PAGELARK_KEEP_CARD_PRINT"))
            QFile::copy(pdf, qEnvironmentVariable("PAGELARK_KEEP_CARD_PRINT"));
    }

    // The library's phone and mobile each print under their own label; an empty one prints no label.
    void theCardLabelsEachNumberAsWhatItIs_data()
    {
        // Each row sets the company's phone and mobile, and lists the texts that must appear and
        // the labels that must not.
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("notPrinted");
        QTest::newRow("phone and mobile")
            << "0161-2220"
            << "9876500000" << QStringList{"Phone 0161-2220", "Mobile: 9876500000"} << QStringList{};
        QTest::newRow("mobile alone") << ""
                                      << "9876500000" << QStringList{"Mobile: 9876500000"} << QStringList{"Phone"};
        QTest::newRow("phone alone") << "0161-2220"
                                     << "" << QStringList{"Phone 0161-2220"} << QStringList{"Mobile"};
        QTest::newRow("neither") << ""
                                 << "" << QStringList{} << QStringList{"Phone", "Mobile"};
    }
    void theCardLabelsEachNumberAsWhatItIs()
    {
        QFETCH(QString, phone);
        QFETCH(QString, mobile);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, notPrinted);
        // The Company row is inserted directly, with phone and mobile bound as parameters; an
        // empty string is stored for a missing number.
        m_files->company().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, city, phone, mobile) "
                                                  "VALUES ('Hillside Library', 'Mall Road', 'Ludhiana', ?, ?)"),
                                   {phone, mobile});
        const std::vector<CardListRow> all = tenCards();
        // Staging a single card keeps the check down to one card's labels.
        CardPrint::stage(RegistryFile(m_files->registry()), CompanyFile(m_files->company()), {all[0]});
        const pl::ReportDocument document = pl::ReportDocument::open(m_files->home().file(QStringLiteral("Card.rpt")),
                                                                     printingRows(m_files->registry()),
                                                                     m_files->home().path());
        const QString pdf = m_files->home().file(QStringLiteral("PDFs/card.pdf"));
        document.exportPdf(pdf);
        const QString text = pltest::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Hillside Library")), qPrintable(text));
        for (const QString &expected : std::as_const(printed))
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in:\n") + text));
        // A label that appears anywhere in the PDF text fails the row, so "Phone" must be absent
        // entirely, not just missing next to a number.
        for (const QString &label : std::as_const(notPrinted))
            QVERIFY2(!text.contains(label), qPrintable(label + QStringLiteral(" printed in:\n") + text));
    }
};

// Generates main, which runs every private slot, calling init before each test and cleanup after
// it.
QTEST_MAIN(CardPrintTest)
#include "tst_cardprint.moc"

// The ledger's reads and print without windows: card lookup, rows and their order, the statement's
// plan, the staging rows and the printed PDF.

#include "core/rules/company/CompanyOpener.h"
#include "core/rules/session/ProgramState.h"
#include "platform/report/ReportDocument.h"
#include "registers/rules/LedgerStore.h"
#include "tests/registers/LedgerFixture.h"
#include "tests/support/CompanyFiles.h"
#include "tests/support/PdfText.h"

#include <QtTest>

using namespace pagelark;

namespace {

// Each test builds its own company and registry files through the base class and fills the company
// file with the ledger fixture's cards and vouchers before the test body runs. The Company row is
// left out, so only tests that call addCompany have one.
struct Files : pltest::CompanyFiles
{
    Files()
    {
        ledgertest::addCards(company());
        ledgertest::addVouchers(company());
    }
    // Adds the Company row the print reads; keeping it out of the constructor lets printFailsWhole
    // stage a print with no company row.
    void addCompany()
    {
        company().execute(QStringLiteral("INSERT INTO Company (CompanyName, Address, Address2, city, phone, mobile) "
                                         "VALUES ('Harbour School Library', '12 Quay Road', 'Fort', 'Kochi', "
                                         "'0484 555 010', '98470')"));
    }
    // The Printing staging table lives in the registry file, not in the company file.
    qint64 printingRows() { return registry().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toLongLong(); }
    pl::ReportData staged()
    {
        // Reads the staged rows back as report data, so tests can look cells up by column name.
        pl::Recordset rs = registry().query(QStringLiteral("SELECT * FROM Printing"));
        return pl::ReportData::read(rs);
    }
};

// Flattens each row to its list key followed by its cells, all joined by bars, so whole rows
// compare as strings: key 4 with cells a and b gives "4|a|b".
QStringList lines(const std::vector<ListRow> &rows)
{
    QStringList out;
    for (const ListRow &row : rows)
        out << QString::number(row.listKey()) + u'|' + row.cells().join(u'|');
    return out;
}

// Keeps only the cell texts, the form stagePrint takes, and drops the list keys.
std::vector<QStringList> cellsOf(const std::vector<ListRow> &rows)
{
    std::vector<QStringList> cells;
    for (const ListRow &row : rows)
        cells.push_back(row.cells());
    return cells;
}

// Heading for card 7 over the whole of March 2024; its from and to dates choose both the rows read
// and the period printed.
const LedgerHeading March{QStringLiteral("Asha Rao"), QStringLiteral("7"), QStringLiteral("R-1"), QDate(2024, 3, 1),
                          QDate(2024, 3, 31)};

} // namespace

class LedgerStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs the text typed in the card box with the CardID expected, 0 meaning no card
    // found. Only a whole number passes, with blanks around it and leading zeros allowed; trailing
    // letters, SQL text, an empty box and a number too long for 64 bits all find nothing.
    void cardBoxIsParsedAndBound_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("cardId");
        QTest::newRow("number") << "7" << qint64(1);
        QTest::newRow("blanks and zeros") << " 007 " << qint64(1);
        QTest::newRow("other card") << "8" << qint64(2);
        QTest::newRow("no such card") << "99" << qint64(0);
        QTest::newRow("injection") << "0 or 1=1" << qint64(0);
        QTest::newRow("letters after") << "7A" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
        QTest::newRow("too long") << "99999999999999999999" << qint64(0);
    }
    // When card 1 is expected, its name, roll number and parsed card number are checked as well.
    void cardBoxIsParsedAndBound()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, cardId);
        Files files;
        const std::optional<LedgerCard> card = LedgerStore(files.company()).findCard(typed);
        QCOMPARE(card ? card->cardId : 0, cardId);
        if (cardId == 1) {
            QCOMPARE(card->name, QStringLiteral("Asha Rao"));
            QCOMPARE(card->rollNo, QStringLiteral("R-1"));
            QCOMPARE(card->cardNo, qint64(7));
        }
    }

    // Two cards share card number 7: the lookup alone takes CardID 1, and the second argument
    // picks CardID 3 among them.
    void cardsSharingANumber()
    {
        Files files;
        files.company().execute(
            QStringLiteral("INSERT INTO Card (CardID, CardNo, GroupID, Name) VALUES (3, 7, 1, 'Twin')"));
        LedgerStore store(files.company());
        QCOMPARE(store.findCard(QStringLiteral("7"))->cardId, qint64(1));
        QCOMPARE(store.findCard(QStringLiteral("7"), 3)->cardId, qint64(3));
    }

    void rowsOfAPeriod()
    {
        Files files;
        LedgerStore store(files.company());
        // By date then serial number; both ends of the period included; the return with the lower key of the two
        // that name issue 8; other cards' issues and return rows themselves never listed.
        QCOMPARE(lines(store.rows(1, QDate(2024, 3, 1), QDate(2024, 3, 31))),
                 QStringList({
                     "1|Tagore|Gitanjali|A-1|01-03-2024|10-03-2024|0|0|0|On time",
                     "4|Tagore|Ghare Baire|A-3|05-03-2024|||||",
                     "3|Tagore|Chokher Bali|A-2|05-03-2024|30-03-2024|11|27.5|501|Late",
                     "8|Tagore|Last day|A-6|31-03-2024|03-04-2024|3|7.5|601|First return",
                 }));
        // A one-day range still returns both issues of 5 March.
        QCOMPARE(lines(store.rows(1, QDate(2024, 3, 5), QDate(2024, 3, 5))).size(), 2);
        // Card 0 matches no rows, however wide the range.
        QVERIFY(store.rows(0, QDate(2000, 1, 1), QDate(2099, 1, 1)).empty());
        // A reversed range gives no rows rather than being swapped.
        QVERIFY(store.rows(1, QDate(2024, 3, 31), QDate(2024, 3, 1)).empty());
        // Years are whole: a range across centuries takes every issue of the card.
        QCOMPARE(store.rows(1, QDate(1930, 1, 1), QDate(2130, 1, 1)).size(), std::size_t(6));
    }

    // With voucher 6's return columns cleared to NULL, the second row of 5 March must show empty
    // cells rather than zeros.
    void nullReturnColumnsShowEmpty()
    {
        Files files;
        files.company().execute(QStringLiteral("UPDATE Voucher SET DaysDelayed = NULL, TotalFine = NULL, "
                                               "FineReceiptNo = NULL, Remarks = NULL WHERE VoucherID = 6"));
        const std::vector<ListRow> rows = LedgerStore(files.company()).rows(1, QDate(2024, 3, 5), QDate(2024, 3, 5));
        QCOMPARE(rows.at(1).cells().join(u'|'), QStringLiteral("Tagore|Chokher Bali|A-2|05-03-2024|30-03-2024||||"));
    }

    // Runs the plan check on a fresh file and on one whose two ledger indexes were dropped and
    // then restored by the schema upgrade.
    void rowsReadThroughIndexes_data()
    {
        QTest::addColumn<bool>("olderFile");
        QTest::newRow("new file") << false;
        QTest::newRow("older file, upgraded") << true;
    }
    void rowsReadThroughIndexes()
    {
        QFETCH(bool, olderFile);
        Files files;
        if (olderFile) {
            files.company().executeScript(
                QStringLiteral("DROP INDEX Voucher_CardID_Type_Date; DROP INDEX Voucher_Type_IssueID;"));
            // The upgrade works on the program's open company file, so the test file is set there
            // only for the call and cleared after it.
            program().CompanyDb = files.companyFile();
            UpgradeDatabaseSchema();
            program().CompanyDb.reset();
        }
        // The statement is built on its own so its query plan can be read: both indexes must
        // appear and no step may be a full SCAN.
        const QStringList plan = files.company().queryPlan(LedgerStore::rowsStatement(1, QDate(2024, 1, 1),
                                                                                      QDate(2024, 12, 31)));
        const QString text = plan.join(u'\n');
        QVERIFY2(text.contains(QStringLiteral("Voucher_CardID_Type_Date")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Voucher_Type_IssueID")), qPrintable(text));
        for (const QString &step : plan)
            QVERIFY2(!step.contains(QStringLiteral("SCAN")), qPrintable(text));
        // The rows themselves must come out the same after an upgrade: four for March.
        QCOMPARE(LedgerStore(files.company()).rows(1, QDate(2024, 3, 1), QDate(2024, 3, 31)).size(), std::size_t(4));
    }

    // Thirty filler issues on 20 March join the four March rows of card 7, giving the 34 total
    // issues and a second page. The staged row count must equal the listed row count.
    void printedLedgerSaysWhoseItIs()
    {
        Files files;
        files.addCompany();
        // Enough issues of another period to fill a second page.
        for (int i = 0; i < 30; ++i)
            ledgertest::addIssue(files.company(), 100 + i, QDate(2024, 3, 20), 100 + i, 1,
                                 QStringLiteral("B-%1").arg(i), QStringLiteral("Filler %1").arg(i));
        const std::vector<ListRow> rows = LedgerStore(files.company()).rows(1, March.from, March.to);
        LedgerStore::stagePrint(RegistryFile(files.registry()), CompanyFile(files.company()), cellsOf(rows), March);
        QCOMPARE(files.printingRows(), qint64(rows.size()));

        const pl::ReportData data = files.staged();
        // T columns carry the list cells and heading texts, c columns the company header; c3 is
        // the second address line added by addCompany.
        QCOMPARE(data.value(0, data.columnIndex(QStringLiteral("T1"))).toString(), QStringLiteral("Tagore"));
        QCOMPARE(data.value(0, data.columnIndex(QStringLiteral("T10"))).toString(), QStringLiteral("Asha Rao"));
        QCOMPARE(data.value(0, data.columnIndex(QStringLiteral("T13"))).toString(),
                 QStringLiteral("01-03-2024 To 31-03-2024"));
        QCOMPARE(data.value(0, data.columnIndex(QStringLiteral("c3"))).toString(), QStringLiteral("Fort"));

        // The report file comes from the test home's Reports folder; the page count and the text
        // of each PDF page check the layout end to end.
        const pl::ReportDocument document = pl::ReportDocument::open(
            files.home().file(QStringLiteral("Reports/Ledger.rpt")), data, files.home().path());
        QCOMPARE(document.pageCount(), 2);
        const QString pdf = files.home().file(QStringLiteral("PDFs/ledger.pdf"));
        document.exportPdf(pdf);
        const QString first = pltest::pdfText(pdf, 1);
        for (const QString &expected :
             {QStringLiteral("Harbour School Library"), QStringLiteral("12 Quay Road, Fort, Kochi"),
              QStringLiteral("MEMBER LEDGER"), QStringLiteral("Name: Asha Rao"), QStringLiteral("Card No.: 7"),
              QStringLiteral("Roll No.: R-1"), QStringLiteral("Period: 01-03-2024 To 31-03-2024"),
              QStringLiteral("Issue Dt."), QStringLiteral("Ret. Dt."), QStringLiteral("Days Delay"),
              QStringLiteral("Gitanjali"), QStringLiteral("10-03-2024"), QStringLiteral("On time"),
              QStringLiteral("Page 1 of 2")})
            QVERIFY2(first.contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + first));
        const QString last = pltest::pdfText(pdf, 2);
        for (const QString &expected :
             {QStringLiteral("Name: Asha Rao"), QStringLiteral("First return"), QStringLiteral("Total issues: 34"),
              QStringLiteral("Total fine: 35.00"), QStringLiteral("Page 2 of 2")})
            QVERIFY2(last.contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + last));
    }

    // A failed staging leaves the earlier Printing rows untouched, while a successful one replaces
    // them all.
    void printFailsWhole()
    {
        Files files;
        files.registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('earlier print')"));
        const std::vector<QStringList> rows = cellsOf(LedgerStore(files.company()).rows(1, March.from, March.to));
        // No company row: nothing is written and the earlier rows stay.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, LedgerStore::stagePrint(RegistryFile(files.registry()),
                                                                           CompanyFile(files.company()), rows, March));
        QCOMPARE(files.printingRows(), qint64(1));
        // An empty list needs no company row and leaves Printing empty.
        LedgerStore::stagePrint(RegistryFile(files.registry()), CompanyFile(files.company()), {}, March);
        QCOMPARE(files.printingRows(), qint64(0));
    }
};

QTEST_MAIN(LedgerStoreTest)
#include "tst_ledgerstore.moc"

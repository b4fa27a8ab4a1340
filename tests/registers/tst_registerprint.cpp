/*
 * Stages register rows through RegisterPrint into the registry's Printing table, opens the
 * matching report template over those rows, exports it to PDF and checks the extracted text. Each
 * test gets fresh files in init, filled with circulation data, and cleanup drops them.
 * printedRegisters runs each of the three register kinds twice, with and without a company phone.
 * longRegisterPagesAndTotals stages ninety hand-built receipt rows to check paging and the totals
 * on the last page. The order matters in both tests: stage, then read Printing into the document,
 * then export and read the PDF text.
 */
#include "tests/circulation/CirculationFixture.h"
#include "tests/registers/RegisterFixture.h"

#include "platform/report/ReportDocument.h"
#include "registers/rules/RegisterPrint.h"
#include "registers/rules/RegisterStore.h"
#include "tests/support/PdfText.h"

#include <QRegularExpression>

using namespace pagelark;
using regtest::Mar;

namespace {

// Reads every row now in Printing into report data. It must run after stage, so that the document
// is built over the job just staged.
pl::ReportData printingRows(pl::Database &registry)
{
    pl::Recordset rs = registry.query(QStringLiteral("SELECT * FROM Printing"));
    return pl::ReportData::read(rs);
}

} // namespace

class RegisterPrintTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<circtest::Files> f;

    // Built on each call over the current files' company database, so it always follows the files
    // made in init.
    RegisterStore store() { return RegisterStore(f->db()); }

private slots:
    void init()
    {
        // Each data row gets its own files, so the phone written in printedRegisters can't leak
        // into the next row.
        f = std::make_unique<circtest::Files>();
        regtest::fillCirculation(f->db());
    }
    void cleanup() { f.reset(); }

    void printedRegisters_data()
    {
        // Each row names the register kind, texts expected on the first and on the last page, and
        // the phone to store.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("firstPage");
        QTest::addColumn<QStringList>("lastPage");
        QTest::addColumn<QString>("phone");
        // Column headings plus one known pending row, the book issued to Asha Rao on 5 March.
        const QStringList pendingFirst{"PENDING BOOK LIST", "Acc. No.", "Issued On",
                                       "Book 10",           "Asha Rao", "05-Mar-24"};
        const QStringList issueFirst{"BOOK ISSUE REGISTER",
                                     "Period: 01-03-2024 To 31-03-2024",
                                     "S.N",
                                     "Author",
                                     "01-03-2024",
                                     "Book A5",
                                     "Ben Das"};
        const QStringList returnFirst{"BOOK RECEIPT REGISTER",
                                      "Period: 01-03-2024 To 31-03-2024",
                                      "Days Delay",
                                      "Total Fine",
                                      "Receipt No.",
                                      "03-03-2024",
                                      "22.50"};
        // Each kind runs twice: with this phone, and with an empty string that printedRegisters
        // stores as NULL.
        const QString phone = QStringLiteral("0484 555 010");
        for (const QString &number : {phone, QString()}) {
            // The suffix only keeps the six row names distinct.
            const QString library = number.isEmpty() ? QStringLiteral(", no phone") : QString();
            QTest::newRow(qPrintable(QStringLiteral("pending") + library))
                << int(RegisterKind::PendingBooks) << pendingFirst << QStringList{"Total books pending: 3"} << number;
            QTest::newRow(qPrintable(QStringLiteral("issue register") + library))
                << int(RegisterKind::IssueRegister) << issueFirst << QStringList{"Total books issued: 5"} << number;
            QTest::newRow(qPrintable(QStringLiteral("return register") + library))
                << int(RegisterKind::ReceiptRegister) << returnFirst
                << QStringList{"Total books received: 2", "Total fine: 22.50"} << number;
        }
    }
    void printedRegisters()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, firstPage);
        QFETCH(QStringList, lastPage);
        QFETCH(QString, phone);
        // An empty phone is written as NULL, not as an empty string, so the second run stands for
        // a company with no phone at all.
        f->db().execute(QStringLiteral("UPDATE Company SET phone = ?"), {phone.isEmpty() ? QVariant() : phone});
        const RegisterKind k = RegisterKind(kind);
        // The pending list takes no period. The two voucher registers read issue or receipt
        // vouchers from 1 to 31 March, with no filters.
        std::vector<ListRow> rows = k == RegisterKind::PendingBooks
                                        ? store().pendingBooks({})
                                        : store().registerRows(k == RegisterKind::IssueRegister ? VoucherType::Issue
                                                                                                : VoucherType::Receipt,
                                                               {Mar(1), Mar(31)}, {});
        // The title is the first expected text, so the header checked on the page is the one this
        // job passed in.
        RegisterPrintJob job{k, firstPage.at(0), std::nullopt, {}};
        // The period is set only for the voucher registers, so the pending job keeps std::nullopt.
        if (k != RegisterKind::PendingBooks)
            job.period = RegisterPrint::periodText(Mar(1), Mar(31));
        for (const ListRow &row : rows)
            job.rows.push_back(row.cells());
        // The company and registry files are handed over separately: company details and rows both
        // end up in the registry's Printing table.
        RegisterPrint(CompanyFile(f->db()), RegistryFile(f->registry())).stage(job);

        // templateName's first character is dropped and its backslashes become slashes, so the
        // name resolves under the fixture home.
        const pl::ReportDocument document = pl::ReportDocument::open(
            f->home().file(RegisterPrint::templateName(k).mid(1).replace(QLatin1Char('\\'), QLatin1Char('/'))),
            printingRows(f->registry()), f->home().path());
        // The fixture's few rows fit on one page, which the "Page 1 of 1" check below relies on.
        QCOMPARE(document.pageCount(), 1);
        const QString pdf = f->home().file(QStringLiteral("PDFs/register.pdf"));
        document.exportPdf(pdf);
        const QString text = pltest::pdfText(pdf);
        // Each expected text is checked on its own, and a failure prints the whole extracted text.
        for (const QString &expected : firstPage + lastPage + QStringList{"Harbour School Library", "Page 1 of 1"})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing from\n") + text));
        // A library without a phone prints no label for it, and nothing after its city.
        const QRegularExpression addressLine(phone.isEmpty() ? QStringLiteral("12 Quay Road, Kochi *\n")
                                                             : QStringLiteral("12 Quay Road, Kochi +Phone: ") + phone);
        // With a phone the regex needs at least one space before the label. Without one it allows
        // only spaces before the line break.
        QVERIFY2(text.contains(addressLine), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Phone")), !phone.isEmpty());
    }

    void longRegisterPagesAndTotals()
    {
        // A receipt register with ninety rows, enough to spill over several pages.
        RegisterPrintJob job{RegisterKind::ReceiptRegister,
                             QStringLiteral("BOOK RECEIPT REGISTER"),
                             RegisterPrint::periodText(Mar(1), Mar(31)),
                             {}};
        // The ninth cell, the fine, is 2.5 on every row, so the total fine is 90 × 2.5 = 225.00.
        // The last cell is the receipt number, r.
        for (int r = 1; r <= 90; ++r)
            job.rows.push_back({QStringLiteral("02-03-2024"), QString::number(r), QStringLiteral("101"),
                                QStringLiteral("ACC%1").arg(r), QStringLiteral("Member %1").arg(r), QStringLiteral("R"),
                                QStringLiteral("Title %1").arg(r), QStringLiteral("2"), QStringLiteral("2.5"),
                                QString::number(r)});
        RegisterPrint(CompanyFile(f->db()), RegistryFile(f->registry())).stage(job);
        const pl::ReportDocument document = pl::ReportDocument::open(
            f->home().file(QStringLiteral("Reports/BookReceiveRegister.rpt")), printingRows(f->registry()),
            f->home().path());
        const int pages = document.pageCount();
        // Only a lower bound is checked, since the exact page count depends on the template's
        // layout.
        QVERIFY(pages >= 3);
        const QString pdf = f->home().file(QStringLiteral("PDFs/long.pdf"));
        document.exportPdf(pdf);
        // Text of the last page only, where the totals and the final page number are printed.
        const QString last = pltest::pdfText(pdf, pages);
        QVERIFY2(last.contains(QStringLiteral("Page %1 of %1").arg(pages)), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("Total fine: 225.00")), qPrintable(last));
        QVERIFY2(last.contains(QStringLiteral("Total books received: 90")), qPrintable(last));
        // Every page carries the header and the period.
        QVERIFY2(last.contains(QStringLiteral("Period: 01-03-2024 To 31-03-2024")), qPrintable(last));
        // A middle page also numbers itself against the same total.
        QVERIFY(pltest::pdfText(pdf, 2).contains(QStringLiteral("Page 2 of %1").arg(pages)));
    }
};

QTEST_MAIN(RegisterPrintTest)
#include "tst_registerprint.moc"

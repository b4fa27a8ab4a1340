/*
 * Checks RegisterStore's queries over the circulation fixture and RegisterPrint's staging into the
 * registry's Printing table. pendingBooks and registerRows are checked through row keys and cells.
 * Filters are bound prefixes that ignore case, date ranges include both ends, and query plans must
 * use each list's own index with no sort step. latestDate, latestVoucherDate and financialYear
 * supply the dates a register window opens on, and each returns nullopt once its table is empty.
 * stage replaces what Printing holds, writes one row per job row numbered from 1 in N1, and fails
 * as a whole when the company row is missing.
 */
#include "tests/circulation/CirculationFixture.h"
#include "tests/registers/RegisterFixture.h"

#include "core/rules/company/CompanyOpener.h"
#include "core/rules/session/ProgramState.h"
#include "registers/rules/RegisterPrint.h"
#include "registers/rules/RegisterStore.h"

using namespace pagelark;
using regtest::Mar;

namespace {

// Keys as strings, in list order, so a failed QCOMPARE prints the order actually found.
QStringList keysOf(const std::vector<ListRow> &rows)
{
    QStringList keys;
    for (const ListRow &row : rows)
        keys << QString::number(row.key);
    return keys;
}

// Two filter boxes, as the windows have them. The second defaults to Name with empty text, and
// empty text filters nothing.
FieldFilters filterBy(ListField field, const QString &text, ListField second = ListField::Name,
                      const QString &secondText = QString())
{
    return {{field, text}, {second, secondText}};
}

} // namespace

class RegisterStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<circtest::Files> f;

    RegisterStore store() { return RegisterStore(f->db()); }
    // One column of the row-th staged row, counting from 0 in N1 order. The column name is pasted
    // into the SQL, while the offset is bound.
    QVariant staged(int row, const QString &column)
    {
        return f->registry().scalar(QStringLiteral("SELECT %1 FROM Printing ORDER BY N1 LIMIT 1 OFFSET ?").arg(column),
                                    {row});
    }

private slots:
    void init()
    {
        f = std::make_unique<circtest::Files>();
        regtest::fillCirculation(f->db());
    }
    void cleanup() { f.reset(); }

    void pendingBooksRowsAndOrder()
    {
        // Empty filter boxes filter nothing: the book without a borrower name is listed too.
        const std::vector<ListRow> rows = store().pendingBooks(filterBy(ListField::AccessionNo, {}));
        // A5 (value 0), 9, 10; the shelf's Available, available and no-status books stay out.
        QCOMPARE(keysOf(rows), (QStringList{QStringLiteral("5"), QStringLiteral("4"), QStringLiteral("3")}));
        // The whole cell row of the last pending book, book 10, in the order the list holds its
        // cells.
        QCOMPARE(rows[2].cells(),
                 (QStringList{QStringLiteral("10"), QStringLiteral("Book 10"), QStringLiteral("Tagore"),
                              QStringLiteral("Poetry"), QStringLiteral("Macmillan"), QStringLiteral("Asha Rao"),
                              QStringLiteral("101"), QStringLiteral("05-Mar-24"), QStringLiteral("R-101"),
                              QStringLiteral("2nd")}));
        // The middle row, book 9, has no borrower name, so its sixth cell is an empty string.
        QCOMPARE(rows[1].cells().at(5), QString());

        // A lost copy is out as well; an accession number that is empty shows 0.
        regtest::addBook(f->db(), 7, QString(), QStringLiteral("Lost"), 0, QStringLiteral("Cara Noor"), 104);
        // Clears the added book's accession number, to see how a missing number is shown.
        f->db().execute(QStringLiteral("UPDATE Book SET AccessionNo = NULL WHERE BookID = 7"));
        const std::vector<ListRow> withLost = store().pendingBooks({});
        QCOMPARE(withLost.size(), 4u);
        // The front row's accession cell reads 0.
        QCOMPARE(withLost.front().cells().at(0), QStringLiteral("0"));
    }

    void filtersAreBoundPrefixes_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keys");
        // Builds QStringLists from literals, so an empty brace list still gives a typed empty
        // QStringList.
        const auto keys = [](std::initializer_list<const char *> list) {
            QStringList out;
            for (const char *k : list)
                out << QLatin1String(k);
            return out;
        };
        // Lower-case "asha" still finds Asha Rao's book.
        QTest::newRow("pending name, any case") << true << int(ListField::Name) << "asha" << keys({"3"});
        // "1" is a prefix of accession 10 only, so book 10 (key 3) is listed.
        QTest::newRow("pending accession prefix") << true << int(ListField::AccessionNo) << "1" << keys({"3"});
        // The quote is matched as a plain character instead of closing a string literal. No
        // borrower has that name, so nothing is listed and nothing throws.
        QTest::newRow("pending quote") << true << int(ListField::Name) << "O'Brien" << keys({});
        // Text shaped like an injected condition is just a name that nobody has, so it lists
        // nothing.
        QTest::newRow("pending injection") << true << int(ListField::Name) << "x' OR '1'='1" << keys({});
        QTest::newRow("register title") << false << int(ListField::Title) << "book a" << keys({"5"});
        // In a LIKE pattern "_" would match any one character. Here it is plain text, and no
        // accession number starts with it.
        QTest::newRow("register pattern characters are plain")
            << false << int(ListField::AccessionNo) << "_" << keys({});
        // Both vouchers of roll R-102 are listed, in register order.
        QTest::newRow("register roll") << false << int(ListField::RollNo) << "R-102" << keys({"2", "5"});
        // Upper-case TAG matches every row's author, so this row shows the register's own order:
        // date, then serial number.
        QTest::newRow("register author, every row")
            << false << int(ListField::Author) << "TAG" << keys({"1", "2", "4", "3", "5"});
    }
    void filtersAreBoundPrefixes()
    {
        QFETCH(bool, pending);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(QStringList, keys);
        const FieldFilters filters = filterBy(ListField(field), text);
        const auto rows = pending ? store().pendingBooks(filters)
                                  : store().registerRows(VoucherType::Issue, {Mar(1), Mar(31)}, filters);
        // Keys are compared in order, so both the filter and the ordering are checked.
        QCOMPARE(keysOf(rows), keys);
    }

    void registerRowsAndRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("keys");
        // By date, then serial number (none first); both ends of the range included.
        QTest::newRow("issues of the month")
            << int(VoucherType::Issue) << Mar(1) << Mar(31) << QStringList{"1", "2", "4", "3", "5"};
        // From equal to To lists that one day's two issues.
        QTest::newRow("one day") << int(VoucherType::Issue) << Mar(5) << Mar(5) << QStringList{"4", "3"};
        QTest::newRow("ends included") << int(VoucherType::Issue) << Mar(1) << Mar(5)
                                       << QStringList{"1", "2", "4", "3"};
        // A reversed range is not swapped. It lists nothing.
        QTest::newRow("from after to") << int(VoucherType::Issue) << Mar(6) << Mar(1) << QStringList{};
        // Receipt 7 comes before 6 because it is dated earlier, whatever the serial numbers say.
        QTest::newRow("returns by date, not serial")
            << int(VoucherType::Receipt) << Mar(1) << Mar(31) << QStringList{"7", "6"};
        // Full dates: a year a century away is no match for a two-digit year.
        QTest::newRow("another century") << int(VoucherType::Issue) << QDate(1924, 3, 1) << QDate(1924, 3, 31)
                                         << QStringList{};
    }
    void registerRowsAndRange()
    {
        QFETCH(int, type);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, keys);
        // Each range is passed with empty filters, so only the dates decide the rows.
        QCOMPARE(keysOf(store().registerRows(VoucherType(type), {from, to}, {})), keys);
    }

    void registerCells()
    {
        const auto issues = store().registerRows(VoucherType::Issue, {Mar(5), Mar(5)}, {});
        // Issue rows have eight cells and receipt rows ten, the same counts stagingRows expects in
        // the T columns. The fifth cell is empty here because this voucher has no name.
        QCOMPARE(issues.at(0).cells(), (QStringList{"05-03-2024", "0", "103", "9", "", "R-103", "Book 9", "Tagore"}));
        const auto returns = store().registerRows(VoucherType::Receipt, {Mar(3), Mar(3)}, {});
        QCOMPARE(returns.at(0).cells(),
                 (QStringList{"03-03-2024", "2", "102", "8", "Ben Das", "R-102", "Book 8", "9", "22.5", "55"}));
        // The voucher with no name stays listed while the Name box is empty, and drops out once it holds text.
        QCOMPARE(store().registerRows(VoucherType::Issue, {Mar(5), Mar(5)}, filterBy(ListField::Name, "")).size(), 2u);
        QCOMPARE(store().registerRows(VoucherType::Issue, {Mar(5), Mar(5)}, filterBy(ListField::Name, "a")).size(), 1u);
    }

    void startDatesAndYear()
    {
        // The latest issue is on the 6th and the latest receipt on the 4th.
        QCOMPARE(store().latestDate(VoucherType::Issue), std::optional<QDate>(Mar(6)));
        QCOMPARE(store().latestDate(VoucherType::Receipt), std::optional<QDate>(Mar(4)));
        // The return register starts on the latest voucher of either type, here an issue.
        QCOMPARE(store().latestVoucherDate(), std::optional<QDate>(Mar(6)));
        // With no issues left, the latest date of either kind falls back to the receipt of the
        // 4th.
        f->db().execute(QStringLiteral("DELETE FROM Voucher WHERE TransactionType = 'Issue'"));
        QCOMPARE(store().latestDate(VoucherType::Issue), std::nullopt);
        QCOMPARE(store().latestVoucherDate(), std::optional<QDate>(Mar(4)));
        // With no vouchers at all there is no date, not an invalid one.
        f->db().execute(QStringLiteral("DELETE FROM Voucher"));
        QCOMPARE(store().latestVoucherDate(), std::nullopt);

        // The fixture's year runs from 1 April 2023 to 31 March 2024.
        YearBounds year = store().financialYear();
        QCOMPARE(year.start, std::optional<QDate>(QDate(2023, 4, 1)));
        QCOMPARE(year.end, std::optional<QDate>(QDate(2024, 3, 31)));
        // A second year with an empty end date. The added row is the one read back, and its
        // missing end comes back as nullopt.
        f->db().execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('01-Apr-24', '')"));
        year = store().financialYear();
        QCOMPARE(year.start, std::optional<QDate>(QDate(2024, 4, 1)));
        QCOMPARE(year.end, std::nullopt);
        // With no year rows, both ends are empty.
        f->db().execute(QStringLiteral("DELETE FROM FinancialYear"));
        year = store().financialYear();
        QVERIFY(!year.start && !year.end);
    }

    void voucherExistsByType()
    {
        // Voucher 3 exists only as an issue, and 99 doesn't exist at all.
        QVERIFY(store().voucherExists(3, VoucherType::Issue));
        QVERIFY(!store().voucherExists(3, VoucherType::Receipt));
        QVERIFY(!store().voucherExists(99, VoucherType::Issue));
    }

    void listsReadThroughIndexes_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("olderFile");
        QTest::addColumn<QString>("index");
        // Author and Name have no index of their own; title and accession number have one over every book.
        QTest::newRow("pending, author") << 0 << int(ListField::Author) << false << "Book_Out";
        QTest::newRow("pending, title") << 0 << int(ListField::Title) << false << "Book_Out";
        QTest::newRow("pending, accession number") << 0 << int(ListField::AccessionNo) << false << "Book_Out";
        QTest::newRow("pending, older file upgraded") << 0 << int(ListField::Title) << true << "Book_Out";
        QTest::newRow("issue register") << 1 << int(ListField::Author) << false << "Voucher_Type_Date_SrNo";
        QTest::newRow("return register") << 2 << int(ListField::Title) << false << "Voucher_Type_Date_SrNo";
    }
    void listsReadThroughIndexes()
    {
        QFETCH(int, list);
        QFETCH(int, field);
        QFETCH(bool, olderFile);
        QFETCH(QString, index);
        if (olderFile) {
            // Dropping Book_Out and running the schema upgrade with this file as the company
            // database checks that the upgrade builds the index again.
            f->db().execute(QStringLiteral("DROP INDEX Book_Out"));
            program().CompanyDb = f->companyFile();
            UpgradeDatabaseSchema();
            // Resets CompanyDb so the session state is empty again for the rest of the test.
            program().CompanyDb.reset();
        }
        // The list's own index must serve, whatever the filters: the pending list's filters never lead, as a
        // short prefix through a title or accession index would walk much of the catalogue.
        const FieldFilters filters = filterBy(ListField(field), "T", ListField::Name, "A");
        const pl::BoundSql statement = list == 0 ? RegisterStore::pendingStatement(filters)
                                                 : RegisterStore::registerStatement(list == 1 ? VoucherType::Issue
                                                                                              : VoucherType::Receipt,
                                                                                    {Mar(1), Mar(31)}, filters);
        // The plan is read for the exact bound statement the store would run.
        const QStringList plan = f->db().queryPlan(statement);
        const QString text = plan.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("USING INDEX ") + index), qPrintable(text));
        // Nothing is walked but the index of the books out; each list's order is its index's own.
        for (const QString &step : plan)
            QVERIFY2(!step.contains(QStringLiteral("SCAN")) || step.contains(QStringLiteral("USING INDEX Book_Out")),
                     qPrintable(text));
        // No temporary B-tree means no sort step, so rows come out in the index's order.
        QVERIFY2(!text.contains(QStringLiteral("TEMP B-TREE")), qPrintable(text));
    }

    void stagingRows_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("texts");
        // Pending and receipt rows fill ten text columns and issue rows eight. The count is the
        // last T column that holds a cell.
        QTest::newRow("pending") << int(RegisterKind::PendingBooks) << 10;
        QTest::newRow("issue register") << int(RegisterKind::IssueRegister) << 8;
        QTest::newRow("return register") << int(RegisterKind::ReceiptRegister) << 10;
    }
    void stagingRows()
    {
        QFETCH(int, kind);
        QFETCH(int, texts);
        const bool pending = RegisterKind(kind) == RegisterKind::PendingBooks;
        RegisterPrintJob job{RegisterKind(kind), QStringLiteral("THE TITLE"), std::nullopt, {}};
        if (!pending)
            job.period = RegisterPrint::periodText(Mar(1), Mar(31));
        // Three rows of ten cells, each named r<row>c<column> so every staged value can be traced
        // back to its place.
        for (int r = 0; r < 3; ++r) {
            QStringList cells;
            for (int c = 1; c <= 10; ++c)
                cells << QStringLiteral("r%1c%2").arg(r).arg(c);
            job.rows.push_back(cells);
        }
        RegisterPrint print(CompanyFile(f->db()), RegistryFile(f->registry()));
        // A print before leaves nothing behind.
        print.stage(job);
        // With the last row dropped, the second stage must replace the three earlier rows, not add
        // two more.
        job.rows.pop_back();
        // stage returns the number of rows it wrote.
        QCOMPARE(print.stage(job), 2);
        QCOMPARE(f->registry().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toInt(), 2);
        for (int r = 0; r < 2; ++r) {
            // N1 numbers rows from 1 in job order.
            QCOMPARE(staged(r, QStringLiteral("N1")).toDouble(), double(r + 1));
            QCOMPARE(staged(r, QStringLiteral("T1")).toString(), QStringLiteral("r%1c1").arg(r));
            QCOMPARE(staged(r, QStringLiteral("T%1").arg(texts)).toString(),
                     QStringLiteral("r%1c%2").arg(r).arg(texts));
            // Every row repeats the title in T16 and the period in T17. The pending job has no
            // period, so its T17 is empty.
            QCOMPARE(staged(r, QStringLiteral("T16")).toString(), QStringLiteral("THE TITLE"));
            QCOMPARE(staged(r, QStringLiteral("T17")).toString(),
                     pending ? QString() : QStringLiteral("01-03-2024 To 31-03-2024"));
            // Every row also repeats the company details: name, address, city and phone go to c1,
            // c2, c4 and c5, and c3 stays NULL.
            QCOMPARE(staged(r, QStringLiteral("c1")).toString(), QStringLiteral("Harbour School Library"));
            QCOMPARE(staged(r, QStringLiteral("c2")).toString(), QStringLiteral("12 Quay Road"));
            QCOMPARE(staged(r, QStringLiteral("c4")).toString(), QStringLiteral("Kochi"));
            QCOMPARE(staged(r, QStringLiteral("c5")).toString(), QStringLiteral("0484 555 010"));
            QVERIFY(staged(r, QStringLiteral("c3")).isNull());
        }
        // The issue register leaves T9 and T10 unwritten.
        QCOMPARE(staged(0, QStringLiteral("T9")).isNull(), texts == 8);
        QCOMPARE(staged(0, QStringLiteral("T10")).isNull(), texts == 8);
    }

    void stagingEdges()
    {
        RegisterPrint print(CompanyFile(f->db()), RegistryFile(f->registry()));
        // A job with one row of one cell, reused for the failing and the large stage below.
        RegisterPrintJob job{RegisterKind::IssueRegister,
                             QStringLiteral("BOOK ISSUE REGISTER"),
                             QStringLiteral("x"),
                             {{QStringLiteral("a")}}};
        // A first stage that leaves rows in Printing to be cleared.
        print.stage(job);
        // An empty list empties Printing without needing the company row.
        f->db().execute(QStringLiteral("DELETE FROM Company"));
        // A job without rows returns 0.
        QCOMPARE(print.stage({RegisterKind::IssueRegister, QStringLiteral("T"), QStringLiteral("x"), {}}), 0);
        QCOMPARE(f->registry().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toInt(), 0);
        // Rows without a company row fail whole: the earlier print's rows stay, none of the new ones.
        print.stage({RegisterKind::IssueRegister, QStringLiteral("T"), QStringLiteral("x"), {}});
        // A marker row that a failed stage must leave as it is.
        f->registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('before')"));
        // The missing company row makes stage throw pl::RuntimeError.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, print.stage(job));
        // Only the marker remains, so the failed stage undid its own clearing as well as its
        // inserts.
        QCOMPARE(f->registry().scalar(QStringLiteral("SELECT group_concat(T1) FROM Printing")).toString(),
                 QStringLiteral("before"));

        // Row numbers past the 16-bit range.
        f->addCompany();
        // 40000 is above 32767, the largest signed 16-bit value, so N1 must keep counting past it.
        job.rows.assign(40000, QStringList{QStringLiteral("a")});
        QCOMPARE(print.stage(job), 40000);
        QCOMPARE(f->registry().scalar(QStringLiteral("SELECT max(N1) FROM Printing")).toDouble(), 40000.0);
    }
};

QTEST_MAIN(RegisterStoreTest)
#include "tst_registerstore.moc"

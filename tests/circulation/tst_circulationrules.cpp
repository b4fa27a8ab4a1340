/*
 * Exercises the circulation rules against a fresh company file for each test. It covers how the
 * desk's issue, return, re-save and delete keep the Book row's Status, IssueID and CardID in step
 * with the vouchers, and how voucher keys and serial numbers are numbered. It also covers
 * refusals, book limits, days late and fines, the paged search lists and the query plans they
 * depend on, and the print slips staged in the registry's Printing table. init builds a new Files
 * before each test row and cleanup drops it, so no row outlives a test. Step strings fed to
 * runStep replay orders of issues, returns and deletions on one copy.
 */
#include "tests/circulation/CirculationFixture.h"

#include "circulation/rules/CirculationDesk.h"
#include "circulation/rules/Fines.h"
#include "circulation/rules/TextFilter.h"
#include "circulation/rules/VoucherSlip.h"
#include "circulation/rules/VoucherStore.h"
#include "platform/data/Today.h"
#include "platform/data/ValueText.h"
#include "platform/report/ReportDocument.h"
#include "tests/support/PdfText.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>

using namespace pagelark;

namespace {

// Default voucher date. Returns are dated by whole days after it, so the days late read straight
// off the offset: Mar5.addDays(5) gives 5.
const QDate Mar5(2024, 3, 5);

// Builds the entry a window would hand to the desk, with serial '1' and a fixed remark. The same
// shape serves issue and return saves, and return tests set the fine fields themselves.
VoucherEntry issueEntry(const QString &cardNo, const QString &accession, const QDate &date = Mar5)
{
    VoucherEntry e;
    e.date = date;
    e.srNo = QStringLiteral("1");
    e.cardNo = cardNo;
    e.accessionNo = accession;
    e.remarks = QStringLiteral("Card remark");
    return e;
}

// Takes the entry by value, so the caller's copy is left as a new entry. update with the key makes
// the desk rewrite voucher voucherId; the tests expect the voucher count to stay the same when it
// does.
VoucherEntry reopened(VoucherEntry e, qint64 voucherId)
{
    e.update = true;
    e.voucherId = voucherId;
    return e;
}

// One step on copy A-1: "IA" issues it to card 101, "IB" to card 102, "R" takes it back from whoever holds it,
// "D<n>" deletes voucher n (an issue or a return, as it is stored).
DeskRefusal runStep(CirculationDesk &desk, pl::Database &db, const QString &step)
{
    if (step == QLatin1String("IA") || step == QLatin1String("IB")) {
        const QString card = step == QLatin1String("IA") ? QStringLiteral("101") : QStringLiteral("102");
        return desk.saveIssue(issueEntry(card, QStringLiteral("A-1"))).refusal;
    }
    if (step == QLatin1String("R")) {
        // The return goes to the card the Book row names. On a shelved copy CardNo reads 0 and
        // card 101 is used, so an R step on a shelved copy still reaches the desk, and its refusal
        // comes back to the caller.
        const qint64 holder = db.scalar(QStringLiteral("SELECT CardNo FROM Book WHERE BookID = 1")).toLongLong();
        const QString card = holder == 0 ? QStringLiteral("101") : QString::number(holder);
        // Returns are dated two days after the issue date.
        return desk.saveReturn(issueEntry(card, QStringLiteral("A-1"), Mar5.addDays(2))).refusal;
    }
    // Any other step is taken as D<n>: mid(1) drops the letter, so 'D12' gives 12. The stored
    // TransactionType picks the delete, and any type other than 'Receipt' goes to deleteIssue.
    const qint64 id = step.mid(1).toLongLong();
    const QString type = db.scalar(QStringLiteral("SELECT TransactionType FROM Voucher WHERE VoucherID = ?"), {id})
                             .toString();
    return type == QLatin1String("Receipt") ? desk.deleteReturn(id) : desk.deleteIssue(id);
}

// Every voucher and the book's circulation columns, for "nothing changed".
QString deskState(pl::Database &db)
{
    // Each voucher adds its key, the first letter of its type, then 'c' with its CardID and 'i'
    // with its IssueID. An issue and its return therefore differ in the type letter and in the
    // issue key the return carries.
    QString text;
    pl::Recordset vouchers = db.query(
        QStringLiteral("SELECT VoucherID, TransactionType, CardID, IssueID FROM Voucher ORDER BY VoucherID"));
    while (vouchers.next())
        text += QStringLiteral("%1%2c%3i%4 ")
                    .arg(vouchers.key(QStringLiteral("VoucherID")))
                    .arg(vouchers.text(QStringLiteral("TransactionType")).left(1))
                    .arg(vouchers.key(QStringLiteral("CardID")))
                    .arg(vouchers.key(QStringLiteral("IssueID")));
    // Every Book row is appended, not only copy A-1, with a slash after each column. Any change to
    // any book's circulation columns therefore shows up in the text.
    pl::Recordset book = db.query(QStringLiteral("SELECT Status, IssueID, CardID, Name, IssueDate FROM Book"));
    while (book.next())
        for (const char *column : {"Status", "IssueID", "CardID", "Name", "IssueDate"})
            text += book.text(QLatin1String(column)) + QLatin1Char('/');
    return text;
}

// The book is out exactly when its newest issue voucher has no return, and then under that voucher and card.
QString expectedBookState(pl::Database &db)
{
    // Takes the highest-keyed issue of book key 1 as its newest loan. With no issue voucher at all
    // the copy must be shelved.
    pl::Recordset newest = db.query(QStringLiteral("SELECT VoucherID, CardID FROM Voucher WHERE BookID = 1 AND "
                                                   "TransactionType = 'Issue' ORDER BY VoucherID DESC LIMIT 1"));
    if (!newest.next())
        return QStringLiteral("Available/0/0");
    const qint64 id = newest.key(QStringLiteral("VoucherID"));
    // The loan is closed if any Receipt names it through IssueID, and then the book must read as
    // shelved. Otherwise it must be out under that voucher's key and card, for example 'Issue/3/2'
    // for voucher 3 on card key 2.
    const bool returned = db.query(QStringLiteral(
                                       "SELECT 1 FROM Voucher WHERE TransactionType = 'Receipt' AND IssueID = ?"),
                                   {id})
                              .next();
    return returned ? QStringLiteral("Available/0/0")
                    : QStringLiteral("Issue/%1/%2").arg(id).arg(newest.key(QStringLiteral("CardID")));
}

// Prefixes the statement with EXPLAIN QUERY PLAN and joins the detail column of each plan row, one
// per line, so callers can look for an index name or a full scan. The statement is only planned,
// so its parameters need not match any row.
QString plan(pl::Database &db, const QString &sql, const QVariantList &params)
{
    pl::Recordset rs = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    QString text;
    while (rs.next())
        text += rs.text(QStringLiteral("detail")) + QLatin1Char('\n');
    return text;
}

} // namespace

// f is the only state the slots share. It is rebuilt by init and dropped by cleanup around every
// test row.
class CirculationRulesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<circtest::Files> f;

    // Card 101 (key 1) and 102 (key 2) in a group without a limit; books A-1 (key 1) and B-2 (key 2).
    void standardDesk()
    {
        // MaxBooks 0 leaves the group without a limit, as the 'limit 0' row of bookLimit expects.
        f->addGroup(1, 0);
        f->addCard(1, 101, 1, QStringLiteral("Asha Rao"));
        f->addCard(2, 102, 1, QStringLiteral("Ben Das"));
        f->addBook(1, QStringLiteral("A-1"));
        f->addBook(2, QStringLiteral("B-2"), QStringLiteral("Kabuliwala"));
    }

private slots:
    // QtTest calls init before each row of a data-driven test, so every row starts from empty
    // files.
    void init() { f = std::make_unique<circtest::Files>(); }
    void cleanup() { f.reset(); }

    // Expects voucher keys to run one above the highest key across Issue and Receipt together.
    // Serial numbers are instead proposed per type, one above the highest SrNo stored for that
    // type.
    void numberingCountsKeysOverBothTypesAndSerialsPerType()
    {
        standardDesk();
        CirculationDesk desk(f->db());
        VoucherStore store(f->db());
        // On an empty Voucher table each counter starts at 1.
        QCOMPARE(store.nextVoucherId(), 1);
        QCOMPARE(store.nextSrNo(VoucherType::Issue), 1.0);
        QCOMPARE(store.nextSrNo(VoucherType::Receipt), 1.0);

        // One bare voucher with key 7 and Issue serial 40 sets both bases: the next key becomes 8
        // and the next Issue serial 41, while Receipt serials still start at 1.
        f->db().execute(
            QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, SrNo) VALUES (7, 'Issue', 40)"));
        SaveResult ret = desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("A-1")));
        QCOMPARE(ret.voucher.voucherId, 8);
        VoucherEntry back = issueEntry(QStringLiteral("101"), QStringLiteral("A-1"));
        // The serial typed is the one proposed for Receipt, which is 1 when no receipt exists yet.
        back.srNo = store.nextSrNo(VoucherType::Receipt) == 1.0 ? QStringLiteral("1") : QStringLiteral("?");
        // Key 9 follows the issue's key 8 although this is the first receipt, because keys count
        // over both types.
        QCOMPARE(desk.saveReturn(back).voucher.voucherId, 9);
        // The stored receipt serial 1 is now the Receipt base, so 2 comes next.
        QCOMPARE(store.nextSrNo(VoucherType::Receipt), 2.0);

        // A lower serial number leaves the next proposal alone, a higher one becomes its base.
        QCOMPARE(store.nextSrNo(VoucherType::Issue), 41.0);
        // Serial 3 is below the stored 40, so the Issue proposal stays at 41.
        VoucherEntry low = issueEntry(QStringLiteral("102"), QStringLiteral("B-2"));
        low.srNo = QStringLiteral("3");
        desk.saveIssue(low);
        QCOMPARE(store.nextSrNo(VoucherType::Issue), 41.0);
        // Serial 90 is above 40, so it becomes the base and 91 is proposed next.
        f->addBook(3, QStringLiteral("C-3"));
        VoucherEntry high = issueEntry(QStringLiteral("102"), QStringLiteral("C-3"));
        high.srNo = QStringLiteral("90");
        desk.saveIssue(high);
        QCOMPARE(store.nextSrNo(VoucherType::Issue), 91.0);

        // An empty serial number box takes the next number of its type; an opened voucher keeps its own.
        f->addBook(4, QStringLiteral("D-4"));
        // A null text, blanks and '0' all count as an empty serial. Each round issues D-4,
        // re-saves it and then deletes it, so the next round finds the copy shelved and 91
        // proposed again.
        for (const QString &blank : {QString(), QStringLiteral("  "), QStringLiteral("0")}) {
            VoucherEntry none = issueEntry(QStringLiteral("102"), QStringLiteral("D-4"));
            none.srNo = blank;
            const SaveResult saved = desk.saveIssue(none);
            QCOMPARE(saved.voucher.srNo, 91.0);
            QCOMPARE(f->voucher(saved.voucher.voucherId, QStringLiteral("SrNo")).toLongLong(), 91);
            // Re-saving under the same key with the blank serial keeps 91 instead of drawing a
            // fresh number.
            none = reopened(none, saved.voucher.voucherId);
            QCOMPARE(desk.saveIssue(none).voucher.srNo, 91.0);
            QCOMPARE(f->voucher(saved.voucher.voucherId, QStringLiteral("SrNo")).toLongLong(), 91);
            QCOMPARE(desk.deleteIssue(saved.voucher.voucherId), DeskRefusal::None);
        }
        // B-2 is out to card 102 from the serial-3 issue, so this return is accepted. Its blank
        // serial draws the next Receipt number, 2.
        VoucherEntry returnB = issueEntry(QStringLiteral("102"), QStringLiteral("B-2"));
        returnB.srNo.clear();
        QCOMPARE(desk.saveReturn(returnB).voucher.srNo, 2.0);
    }

    // Plans each statement written here and expects its index in the plan. The statements are the
    // serial proposal, the card and book lookups by number, the issued-book lookup by accession or
    // barcode, and the count of books a card holds.
    void nextNumbersAndLookupsSeekTheirIndexes()
    {
        pl::Database &db = f->db();
        QVERIFY(plan(db,
                     QStringLiteral("SELECT SrNo FROM Voucher WHERE TransactionType = ? AND SrNo IS NOT NULL "
                                    "ORDER BY SrNo DESC LIMIT 1"),
                     {QStringLiteral("Issue")})
                    .contains(QLatin1String("Voucher_Type_SrNo")));
        // ORDER BY CardID = ? DESC puts the key passed first among rows with the same number, then
        // the lowest key. A duplicate number therefore resolves to the record picked, or else to
        // the first one.
        QVERIFY(plan(db, QStringLiteral("SELECT * FROM Card WHERE CardNo = ? ORDER BY CardID = ? DESC, CardID LIMIT 1"),
                     {1, 0})
                    .contains(QLatin1String("Card_CardNo")));
        QVERIFY(
            plan(db,
                 QStringLiteral("SELECT * FROM Book WHERE AccessionNo = ? ORDER BY BookID = ? DESC, BookID LIMIT 1"),
                 {QStringLiteral("A"), 0})
                .contains(QLatin1String("Book_Filter_AccessionNo")));
        // In SQLite a unary + on a column keeps its index out of use. Each UNION arm must then
        // seek by AccessionNo or by OT14 rather than by Status.
        const QString issued = plan(
            db,
            QStringLiteral("SELECT * FROM Book WHERE BookID IN ("
                           "SELECT BookID FROM Book WHERE AccessionNo = ? AND +Status = 'Issue' "
                           "UNION SELECT BookID FROM Book WHERE OT14 = ? AND +Status = 'Issue') "
                           "ORDER BY BookID = ? DESC, BookID LIMIT 1"),
            {QStringLiteral("A"), QStringLiteral("A"), 0});
        // Both arms must be seeks: the plan names Book_OT14 and has no full scan of Book. The
        // whole plan is printed if the check fails.
        QVERIFY2(issued.contains(QLatin1String("Book_OT14")) && !issued.contains(QLatin1String("SCAN TABLE Book\n")),
                 qPrintable(issued));
        // Book_CardID must serve the count of books filed under one card.
        QVERIFY(plan(db, QStringLiteral("SELECT count(*) FROM Book WHERE CardID = ? AND IssueID IS NOT ?"), {1, 0})
                    .contains(QLatin1String("Book_CardID")));
    }

    // Expects the desk to read ' 0101 ' as card 101, to match 'a-1' to the stored 'A-1', and to
    // keep the leading digits of serial '12A'. It also expects the card's and the book's columns
    // to be copied into the voucher.
    void issueSaveWritesSnapshotAndMarksTheBook()
    {
        standardDesk();
        CirculationDesk desk(f->db());
        VoucherEntry e = issueEntry(QStringLiteral(" 0101 "), QStringLiteral("a-1"));
        e.srNo = QStringLiteral("12A");
        const SaveResult saved = desk.saveIssue(e);
        QCOMPARE(saved.refusal, DeskRefusal::None);
        const qint64 id = saved.voucher.voucherId;
        QCOMPARE(f->voucher(id, QStringLiteral("TransactionType")).toString(), QStringLiteral("Issue"));
        QCOMPARE(f->voucher(id, QStringLiteral("Date")).toString(), QStringLiteral("2024-03-05"));
        QCOMPARE(f->voucher(id, QStringLiteral("SrNo")).toLongLong(), 12);
        QCOMPARE(f->voucher(id, QStringLiteral("CardNo")).toLongLong(), 101);
        QCOMPARE(f->voucher(id, QStringLiteral("AccessionNo")).toString(), QStringLiteral("A-1"));
        QCOMPARE(f->voucher(id, QStringLiteral("Name")).toString(), QStringLiteral("Asha Rao"));
        QCOMPARE(f->voucher(id, QStringLiteral("title")).toString(), QStringLiteral("Gitanjali"));
        QCOMPARE(f->voucher(id, QStringLiteral("Remarks")).toString(), QStringLiteral("Card remark"));
        // An issue leaves every return-only column NULL.
        for (const char *returnOnly : {"IssueID", "DaysDelayed", "TotalFine", "FineReceiptNo"})
            QVERIFY(f->voucher(id, QLatin1String(returnOnly)).isNull());
        // The first voucher on an empty table gets key 1, and card 101 has key 1.
        QCOMPARE(f->bookState(1), QStringLiteral("Issue/%1/1").arg(id));
        // The Book row keeps IssueDate as dd-MMM-yy text, while the voucher holds an ISO date.
        QCOMPARE(f->book(1, QStringLiteral("IssueDate")).toString(), QStringLiteral("05-Mar-24"));
        QCOMPARE(f->book(1, QStringLiteral("Name")).toString(), QStringLiteral("Asha Rao"));
        QCOMPARE(f->book(1, QStringLiteral("CardNo")).toLongLong(), 101);

        // The voucher reads back whole.
        const auto loaded = VoucherStore(f->db()).find(id);
        // find reads the voucher back whole: the date as a QDate, the roll number 'R-1' that
        // addCard made for key 1, and the NULL Contact2 as an empty string.
        QVERIFY(loaded);
        QCOMPARE(loaded->date, Mar5);
        QCOMPARE(loaded->rollNo, QStringLiteral("R-1"));
        QCOMPARE(loaded->contact2, QString());
    }

    // Each row gives a typed card number, an accession number and the refusal expected. 'both
    // empty' shows the accession number is checked before the card. A card that reads as no number
    // or as 0 asks for entry, while a card with text after its number, or one that no card
    // carries, is invalid.
    void saveRefusals_data()
    {
        QTest::addColumn<QString>("cardNo");
        QTest::addColumn<QString>("accession");
        QTest::addColumn<int>("refusal");
        QTest::newRow("both empty") << ""
                                    << "" << int(DeskRefusal::EnterAccessionNo);
        QTest::newRow("card letters") << "abc"
                                      << "A-1" << int(DeskRefusal::EnterCardNo);
        QTest::newRow("card 0") << "0"
                                << "A-1" << int(DeskRefusal::EnterCardNo);
        QTest::newRow("card text after number") << "101 or 1=1"
                                                << "A-1" << int(DeskRefusal::InvalidCardNo);
        QTest::newRow("no such card") << "555"
                                      << "A-1" << int(DeskRefusal::InvalidCardNo);
        QTest::newRow("no such book") << "101"
                                      << "Z-9" << int(DeskRefusal::InvalidAccessionNo);
        QTest::newRow("quote in accession") << "101"
                                            << "x' OR '1'='1" << int(DeskRefusal::InvalidAccessionNo);
        QTest::newRow("book out") << "102"
                                  << "OUT-1" << int(DeskRefusal::AlreadyIssued);
    }
    void saveRefusals()
    {
        QFETCH(QString, cardNo);
        QFETCH(QString, accession);
        QFETCH(int, refusal);
        standardDesk();
        f->addBook(3, QStringLiteral("OUT-1"));
        CirculationDesk desk(f->db());
        // OUT-1 is lent to card 101 first, so the 'book out' row meets a copy already issued.
        QCOMPARE(desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("OUT-1"))).refusal, DeskRefusal::None);
        // A refused save must leave the voucher count and both books' state exactly as they were.
        const QString before = f->bookState(1) + f->bookState(3);
        const qint64 count = f->voucherCount();
        QCOMPARE(int(desk.saveIssue(issueEntry(cardNo, accession)).refusal), refusal);
        QCOMPARE(f->voucherCount(), count);
        QCOMPARE(f->bookState(1) + f->bookState(3), before);
    }

    // An accession number holding a quote is found by lookupBook, accepted by saveIssue, matched
    // in lower case by isIssued and found again by lookupIssuedBook.
    void accessionWithQuoteIsFound()
    {
        standardDesk();
        f->addBook(5, QStringLiteral("O'Neil-5"));
        CirculationDesk desk(f->db());
        QVERIFY(desk.lookupBook(QStringLiteral("O'Neil-5"), 0));
        QCOMPARE(desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("O'Neil-5"))).refusal,
                 DeskRefusal::None);
        QVERIFY(desk.isIssued(QStringLiteral("o'neil-5")));
        QVERIFY(desk.lookupIssuedBook(QStringLiteral("O'Neil-5"), 0, 1, Mar5).book);
    }

    // A limit counts only when it is positive, so 0, NULL and -1 mean no limit. A card is refused
    // once it holds as many books as its limit. The 70000 row checks that a limit wider than 16
    // bits is read whole, so 3 held stays under it.
    void bookLimit_data()
    {
        QTest::addColumn<QVariant>("maxBooks");
        QTest::addColumn<int>("held");
        QTest::addColumn<bool>("refused");
        QTest::newRow("limit 2, holds 1") << QVariant(2) << 1 << false;
        QTest::newRow("limit 2, holds 2") << QVariant(2) << 2 << true;
        QTest::newRow("limit 2, holds 3") << QVariant(2) << 3 << true;
        QTest::newRow("limit 0") << QVariant(0) << 5 << false;
        QTest::newRow("limit empty") << QVariant() << 5 << false;
        QTest::newRow("limit -1") << QVariant(-1) << 5 << false;
        QTest::newRow("limit above 16 bits") << QVariant(70000) << 3 << false;
    }
    void bookLimit()
    {
        QFETCH(QVariant, maxBooks);
        QFETCH(int, held);
        QFETCH(bool, refused);
        f->addGroup(1, maxBooks);
        f->addCard(1, 101, 1);
        // held+1 books are added so one stays free to issue. The first held of them are marked out
        // to card key 1 by SQL, with issue keys 900+BookID and no vouchers.
        for (int i = 1; i <= held + 1; ++i)
            f->addBook(i, QStringLiteral("K-%1").arg(i));
        f->db().execute(QStringLiteral("UPDATE Book SET Status = 'Issue', CardID = 1, IssueID = 900 + BookID "
                                       "WHERE BookID <= ?"),
                        {held});
        CirculationDesk desk(f->db());
        const CardLookup lookup = desk.lookupCard(QStringLiteral("101"), 0, true);
        QVERIFY(lookup.card);
        // booksHeld counts exactly the rows marked above.
        QCOMPARE(lookup.booksHeld, qint64(held));
        QCOMPARE(lookup.refusal == DeskRefusal::LimitReached, refused);
        // The save checks the limit again.
        const SaveResult saved = desk.saveIssue(issueEntry(QStringLiteral("101"),
                                                           QStringLiteral("K-%1").arg(held + 1)));
        // saveIssue checks the limit again, so skipping the lookup does not get past it.
        QCOMPARE(saved.refusal == DeskRefusal::LimitReached, refused);
    }

    // Card 102 names a group that does not exist. Its lookup must find no group and no limit, and
    // must not pick up the limit of 1 from card 101's group.
    void cardWithoutGroupHasNoLimitFromAnEarlierCard()
    {
        f->addGroup(1, 1);
        f->addCard(1, 101, 1);
        f->addCard(2, 102, 77); // group 77 does not exist
        f->addBook(1, QStringLiteral("A-1"));
        f->addBook(2, QStringLiteral("B-2"));
        f->addBook(3, QStringLiteral("C-3"));
        CirculationDesk desk(f->db());
        QCOMPARE(desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("A-1"))).refusal, DeskRefusal::None);
        // Card 101 now holds 1 book against its limit of 1.
        QCOMPARE(desk.lookupCard(QStringLiteral("101"), 0, true).refusal, DeskRefusal::LimitReached);
        QCOMPARE(desk.saveIssue(issueEntry(QStringLiteral("102"), QStringLiteral("B-2"))).refusal, DeskRefusal::None);
        const CardLookup second = desk.lookupCard(QStringLiteral("102"), 0, true);
        QCOMPARE(second.refusal, DeskRefusal::None);
        QVERIFY(!second.group);
        // A second book for card 102 still passes, so no limit applies to it.
        QCOMPARE(desk.saveIssue(issueEntry(QStringLiteral("102"), QStringLiteral("C-3"))).refusal, DeskRefusal::None);
    }

    // Two cards share number 101 and two books share accession DUP. A key of 0 picks the
    // lowest-keyed record, and a key passed picks that record.
    void duplicateNumbersOpenTheRecordPicked()
    {
        f->addGroup(1, 0);
        f->addCard(1, 101, 1, QStringLiteral("First Holder"));
        f->addCard(2, 101, 1, QStringLiteral("Second Holder"));
        f->addBook(1, QStringLiteral("DUP"), QStringLiteral("First Copy"));
        f->addBook(2, QStringLiteral("DUP"), QStringLiteral("Second Copy"));
        CirculationDesk desk(f->db());
        QCOMPARE(desk.lookupCard(QStringLiteral("101"), 0, true).card->name, QStringLiteral("First Holder"));
        QCOMPARE(desk.lookupCard(QStringLiteral("101"), 2, true).card->name, QStringLiteral("Second Holder"));
        QCOMPARE((*desk.lookupBook(QStringLiteral("DUP"), 2))[BookColumn::title], QStringLiteral("Second Copy"));
        VoucherEntry e = issueEntry(QStringLiteral("101"), QStringLiteral("DUP"));
        // With both keys set, the voucher goes to card key 2 and book key 2, and only book 2 is
        // marked out.
        e.cardId = 2;
        e.bookId = 2;
        const SaveResult saved = desk.saveIssue(e);
        QCOMPARE(saved.voucher.cardId, 2);
        QCOMPARE(saved.voucher.bookId, 2);
        QCOMPARE(f->bookState(2), QStringLiteral("Issue/1/2"));
        QCOMPARE(f->bookState(1), QStringLiteral("Available/0/0"));
        // A key that does not carry the typed number chooses nothing: the number decides.
        e.cardId = 2;
        e.cardNo = QStringLiteral("102");
        QCOMPARE(desk.saveIssue(e).refusal, DeskRefusal::InvalidCardNo);
    }

    // Each scenario starts from voucher 1, which lends A-1 to card 101. giveBack adds return 2,
    // and relend adds issue 3, lending A-1 to card 102. The columns give the refusal expected, the
    // states of A-1 and B-2, and the voucher count after the scenario.
    void bookStateFollowsItsVoucher_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("refusal");
        QTest::addColumn<QString>("bookA");
        QTest::addColumn<QString>("bookB");
        QTest::addColumn<int>("vouchers");
        // A re-saved open issue moves the loan to the new card: A-1 stays out on voucher 1, now to
        // card key 2.
        QTest::newRow("re-save open issue under another card") << "resave-open" << 0 << "Issue/1/2"
                                                               << "Available/0/0" << 1;
        QTest::newRow("re-save returned issue") << "resave-returned" << 0 << "Available/0/0"
                                                << "Available/0/0" << 2;
        QTest::newRow("re-save issue of a re-lent book") << "resave-relent" << 0 << "Issue/3/2"
                                                         << "Available/0/0" << 3;
        // Moving an open issue to B-2 frees A-1 and marks B-2 out on voucher 1.
        QTest::newRow("issue moved to another book") << "move-book" << 0 << "Available/0/0"
                                                     << "Issue/1/1" << 1;
        // Once a return names an issue, that issue's book cannot change, and nothing is written.
        QTest::newRow("returned issue keeps its book")
            << "move-returned" << int(DeskRefusal::ReturnedIssueKeepsBook) << "Available/0/0"
            << "Available/0/0" << 2;
        QTest::newRow("delete open issue") << "delete-open" << 0 << "Available/0/0"
                                           << "Available/0/0" << 0;
        QTest::newRow("delete issue a return names")
            << "delete-returned" << int(DeskRefusal::IssueHasReturn) << "Available/0/0"
            << "Available/0/0" << 2;
        // Deleting the only return puts A-1 back out on voucher 1 to card key 1.
        QTest::newRow("delete return lends the book again") << "delete-return" << 0 << "Issue/1/1"
                                                            << "Available/0/0" << 1;
        // A return whose copy has been lent again after it cannot be deleted.
        QTest::newRow("delete return of a re-lent book")
            << "delete-return-relent" << int(DeskRefusal::BookLentAgain) << "Issue/3/2"
            << "Available/0/0" << 3;
        QTest::newRow("re-save return while shelved") << "resave-return" << 0 << "Available/0/0"
                                                      << "Available/0/0" << 2;
        QTest::newRow("re-save return of a re-lent book") << "resave-return-relent" << 0 << "Issue/3/2"
                                                          << "Available/0/0" << 3;
        // Voucher 3 lends B-2 to card 101. Re-saving return 2 as a return of B-2 is refused, so
        // A-1 stays shelved and B-2 stays out.
        QTest::newRow("return keeps its book")
            << "return-other-book" << int(DeskRefusal::ReturnKeepsBook) << "Available/0/0"
            << "Issue/3/1" << 3;
    }
    void bookStateFollowsItsVoucher()
    {
        QFETCH(QString, scenario);
        QFETCH(int, refusal);
        QFETCH(QString, bookA);
        QFETCH(QString, bookB);
        QFETCH(int, vouchers);
        standardDesk();
        CirculationDesk desk(f->db());
        const VoucherEntry issueA = issueEntry(QStringLiteral("101"), QStringLiteral("A-1"));
        QCOMPARE(desk.saveIssue(issueA).voucher.voucherId, 1);
        const VoucherEntry returnA = issueEntry(QStringLiteral("101"), QStringLiteral("A-1"), Mar5.addDays(3));
        // giveBack and relend assert the key each save gets, so a save that added no voucher fails
        // at once.
        auto giveBack = [&] { QCOMPARE(desk.saveReturn(returnA).voucher.voucherId, 2); };
        auto relend = [&] {
            QCOMPARE(desk.saveIssue(issueEntry(QStringLiteral("102"), QStringLiteral("A-1"), Mar5.addDays(5)))
                         .voucher.voucherId,
                     3);
        };
        DeskRefusal got = DeskRefusal::None;
        if (scenario == QLatin1String("resave-open")) {
            got = desk.saveIssue(reopened(issueEntry(QStringLiteral("102"), QStringLiteral("A-1")), 1)).refusal;
        } else if (scenario == QLatin1String("resave-returned")) {
            giveBack();
            got = desk.saveIssue(reopened(issueA, 1)).refusal;
        } else if (scenario == QLatin1String("resave-relent")) {
            giveBack();
            relend();
            // Re-saving the old issue must leave the copy out on voucher 3 to card key 2.
            got = desk.saveIssue(reopened(issueA, 1)).refusal;
            QCOMPARE(f->voucher(1, QStringLiteral("Name")).toString(), QStringLiteral("Asha Rao"));
        } else if (scenario == QLatin1String("move-book")) {
            got = desk.saveIssue(reopened(issueEntry(QStringLiteral("101"), QStringLiteral("B-2")), 1)).refusal;
        } else if (scenario == QLatin1String("move-returned")) {
            giveBack();
            got = desk.saveIssue(reopened(issueEntry(QStringLiteral("101"), QStringLiteral("B-2")), 1)).refusal;
        } else if (scenario == QLatin1String("delete-open")) {
            got = desk.deleteIssue(1);
        } else if (scenario == QLatin1String("delete-returned")) {
            giveBack();
            got = desk.deleteIssue(1);
        } else if (scenario == QLatin1String("delete-return")) {
            giveBack();
            got = desk.deleteReturn(2);
            // Undoing the return puts back the IssueDate and borrower name that the issue wrote on
            // the book.
            QCOMPARE(f->book(1, QStringLiteral("IssueDate")).toString(), QStringLiteral("05-Mar-24"));
            QCOMPARE(f->book(1, QStringLiteral("Name")).toString(), QStringLiteral("Asha Rao"));
        } else if (scenario == QLatin1String("delete-return-relent")) {
            giveBack();
            relend();
            got = desk.deleteReturn(2);
        } else if (scenario == QLatin1String("resave-return")) {
            giveBack();
            got = desk.saveReturn(reopened(returnA, 2)).refusal;
        } else if (scenario == QLatin1String("resave-return-relent")) {
            giveBack();
            relend();
            got = desk.saveReturn(reopened(returnA, 2)).refusal;
        } else if (scenario == QLatin1String("return-other-book")) {
            giveBack();
            QCOMPARE(desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("B-2"))).voucher.voucherId, 3);
            got = desk.saveReturn(reopened(issueEntry(QStringLiteral("101"), QStringLiteral("B-2")), 2)).refusal;
        } else {
            // QFAIL returns from the slot, so a misspelt scenario in the data fails instead of
            // passing with no step run.
            QFAIL("unknown scenario");
        }
        QCOMPARE(int(got), refusal);
        QCOMPARE(f->bookState(1), bookA);
        QCOMPARE(f->bookState(2), bookB);
        QCOMPARE(f->voucherCount(), qint64(vouchers));
    }

    // Step strings are read by runStep. All but the last step must be accepted, and the last must
    // give lastRefusal. Keys follow the order of saves, so after 'IA R IB R' vouchers 1 and 3 are
    // issues and 2 and 4 their returns.
    void ordersOfIssueReturnRelendAndDelete_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("lastRefusal");
        QTest::addColumn<QString>("book");
        QTest::addColumn<int>("vouchers");
        const int none = int(DeskRefusal::None);
        const int lentAgain = int(DeskRefusal::BookLentAgain);
        const int hasReturn = int(DeskRefusal::IssueHasReturn);
        QTest::newRow("delete the open issue") << "IA D1" << none << "Available/0/0" << 0;
        // Deleting the only return reopens loan 1 to card key 1.
        QTest::newRow("delete the only return: out again") << "IA R D2" << none << "Issue/1/1" << 1;
        QTest::newRow("delete a returned issue") << "IA R D1" << hasReturn << "Available/0/0" << 2;
        QTest::newRow("delete return, then its issue") << "IA R D2 D1" << none << "Available/0/0" << 0;
        QTest::newRow("delete return, return again") << "IA R D2 R" << none << "Available/0/0" << 2;
        // Return 2 closed the first loan, but A-1 has since gone out on voucher 3, so deleting
        // return 2 is refused.
        QTest::newRow("older return, lent again and out") << "IA R IB D2" << lentAgain << "Issue/3/2" << 3;
        QTest::newRow("older return, lent again and back") << "IA R IB R D2" << lentAgain << "Available/0/0" << 4;
        QTest::newRow("older return, lent again to the same card")
            << "IA R IA R D2" << lentAgain << "Available/0/0" << 4;
        QTest::newRow("older return, lent a third time") << "IA R IB R IA D2" << lentAgain << "Issue/5/1" << 5;
        // Deleting the newer return 4 reopens voucher 3 to card key 2.
        QTest::newRow("newer return: out to the second borrower") << "IA R IB R D4" << none << "Issue/3/2" << 3;
        QTest::newRow("newer return undone, then the older") << "IA R IB R D4 D2" << lentAgain << "Issue/3/2" << 3;
        // With the later loan deleted, return 2 closes the newest loan again, so it may be
        // deleted.
        QTest::newRow("second loan deleted, then the older return") << "IA R IB D3 D2" << none << "Issue/1/1" << 1;
        QTest::newRow("second loan undone whole, then the older return")
            << "IA R IB R D4 D3 D2" << none << "Issue/1/1" << 1;
        QTest::newRow("returned second issue") << "IA R IB R D3" << hasReturn << "Available/0/0" << 4;
    }
    void ordersOfIssueReturnRelendAndDelete()
    {
        QFETCH(QString, steps);
        QFETCH(int, lastRefusal);
        QFETCH(QString, book);
        QFETCH(int, vouchers);
        standardDesk();
        CirculationDesk desk(f->db());
        const QStringList list = steps.split(QLatin1Char(' '));
        // list.last() is the step under test, and every step before it must be accepted.
        for (int i = 0; i < list.size() - 1; ++i)
            QCOMPARE(runStep(desk, f->db(), list[i]), DeskRefusal::None);
        const QString before = deskState(f->db());
        QCOMPARE(int(runStep(desk, f->db(), list.last())), lastRefusal);
        // A refusal must leave every voucher and every book column as it was.
        if (lastRefusal != int(DeskRefusal::None))
            QCOMPARE(deskState(f->db()), before);
        QCOMPARE(f->bookState(1), book);
        QCOMPARE(f->voucherCount(), qint64(vouchers));
        // A reopened first loan must get back its own IssueDate, not the date of the deleted
        // return.
        if (book.startsWith(QLatin1String("Issue/1/")))
            QCOMPARE(f->book(1, QStringLiteral("IssueDate")).toString(), QStringLiteral("05-Mar-24"));
    }

    // Every order of up to six steps: a refused step changes nothing, and after each step the book is out
    // exactly on its newest issue that has no return.
    void everyOrderKeepsTheBookWithItsNewestLoan()
    {
        // Depth-first walk over orders of steps. Each step runs inside the Transaction undo, and
        // its effects are gone by the next sibling step, which the final count of 0 checks. Every
        // sibling therefore starts from its parent's state.
        standardDesk();
        CirculationDesk desk(f->db());
        // Eight steps to a depth of six give at most 8^6 orders, and refused steps are not walked
        // further.
        const QStringList stepsThere{"IA", "IB", "R", "D1", "D2", "D3", "D4", "D5"};
        QStringList walked;
        std::function<void(const QString &, int)> walk = [&](const QString &path, int depth) {
            if (depth == 6)
                return;
            for (const QString &step : stepsThere) {
                pl::Transaction undo(f->db());
                const QString before = deskState(f->db());
                const QString here = path + QLatin1Char(' ') + step;
                const DeskRefusal refusal = runStep(desk, f->db(), step);
                // The book is checked after every step, whether refused or not.
                QVERIFY2(f->bookState(1) == expectedBookState(f->db()), qPrintable(here));
                if (refusal != DeskRefusal::None) {
                    QVERIFY2(deskState(f->db()) == before, qPrintable(here));
                    continue; // the same state as the parent: its orders are walked there
                }
                // Only accepted orders are recorded, with the leading blank of the path trimmed.
                walked << here.trimmed();
                walk(here, depth + 1);
                // Stops the whole walk on the first failure, so the log shows a single failing
                // order.
                if (QTest::currentTestFailed())
                    return;
            }
        };
        walk(QString(), 0);
        // The walk went through the orders the desk once got wrong.
        QVERIFY(walked.contains(QStringLiteral("IA R IB D3 D2")));
        QVERIFY(walked.contains(QStringLiteral("IA R IA R IB")));
        // Every step's transaction was undone, so the file ends with no voucher.
        QCOMPARE(f->voucherCount(), 0);
    }

    // After the numbers move to other records, opening a voucher must show the card and accession
    // numbers its stored keys carry now. Saving it untouched must keep those keys rather than
    // follow the old numbers to the new records.
    void openedVoucherShowsTheNumbersItsKeysCarryNow()
    {
        standardDesk();
        CirculationDesk desk(f->db());
        desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("A-1")));
        const VoucherEntry back = issueEntry(QStringLiteral("102"), QStringLiteral("B-2"));
        desk.saveIssue(back);
        desk.saveReturn(issueEntry(QStringLiteral("102"), QStringLiteral("B-2"), Mar5.addDays(1)));
        // Card 101 becomes 117 and a new card takes 101; the books swap their numbers likewise.
        f->db().execute(QStringLiteral("UPDATE Card SET CardNo = 117 WHERE CardID = 1"));
        f->db().execute(QStringLiteral("UPDATE Card SET CardNo = 118 WHERE CardID = 2"));
        f->addCard(3, 101, 1, QStringLiteral("New Holder"));
        f->addCard(4, 102, 1, QStringLiteral("Other New Holder"));
        f->db().execute(QStringLiteral("UPDATE Book SET AccessionNo = 'A-9' WHERE BookID = 1"));
        f->db().execute(QStringLiteral("UPDATE Book SET AccessionNo = 'B-9' WHERE BookID = 2"));
        f->addBook(5, QStringLiteral("A-1"));
        f->addBook(6, QStringLiteral("B-2"));

        // Voucher 1 is the issue of A-1 to card key 1, and voucher 3 is the return of B-2 by card
        // key 2.
        for (const qint64 id : {1, 3}) {
            const std::optional<VoucherRecord> opened = desk.openVoucher(id);
            QVERIFY(opened);
            QCOMPARE(opened->cardNo, id == 1 ? 117.0 : 118.0);
            QCOMPARE(opened->accessionNo, id == 1 ? QStringLiteral("A-9") : QStringLiteral("B-9"));
            // Saved again as the window holds it, untouched.
            VoucherEntry e = issueEntry(pl::numberText(opened->cardNo), opened->accessionNo, opened->date);
            e.update = true;
            e.voucherId = id;
            e.cardId = opened->cardId;
            e.bookId = opened->bookId;
            // The issue is re-saved as an issue and the return as a return.
            const SaveResult saved = id == 1 ? desk.saveIssue(e) : desk.saveReturn(e);
            QCOMPARE(saved.refusal, DeskRefusal::None);
            QCOMPARE(f->voucher(id, QStringLiteral("CardID")).toLongLong(), id == 1 ? 1 : 2);
            QCOMPARE(f->voucher(id, QStringLiteral("BookID")).toLongLong(), id == 1 ? 1 : 2);
        }
        // The re-saved issue leaves A-1 out on voucher 1, and the books that took the old numbers
        // stay shelved.
        QCOMPARE(f->bookState(1), QStringLiteral("Issue/1/1"));
        QCOMPARE(f->bookState(2), QStringLiteral("Available/0/0"));
        QCOMPARE(f->bookState(5), QStringLiteral("Available/0/0"));
        QCOMPARE(f->bookState(6), QStringLiteral("Available/0/0"));
        // A stored key whose card is gone keeps the stored number.
        f->db().execute(QStringLiteral("DELETE FROM Card WHERE CardID = 1"));
        // Once card key 1 is gone, the number stored in the voucher is shown. An unknown voucher
        // key opens nothing.
        QCOMPARE(desk.openVoucher(1)->cardNo, 117.0);
        QVERIFY(!desk.openVoucher(99));
    }

    // A return is refused for a copy that is not out, for a card other than the holder, and for a
    // fine receipt number that is not a number: 'R-12' fails while ' 12 ' is stored as 12.
    void returnChecks()
    {
        standardDesk();
        // OT14 is the column addBook fills with the barcode. Setting it lets the return find A-1
        // by that number.
        f->db().execute(QStringLiteral("UPDATE Book SET OT14 = '8901234' WHERE BookID = 1"));
        CirculationDesk desk(f->db());
        VoucherEntry back = issueEntry(QStringLiteral("101"), QStringLiteral("A-1"));
        QCOMPARE(desk.saveReturn(back).refusal, DeskRefusal::NotIssued);
        // A-1 goes out to card 102 on voucher 1.
        desk.saveIssue(issueEntry(QStringLiteral("102"), QStringLiteral("A-1")));
        QCOMPARE(desk.saveReturn(back).refusal, DeskRefusal::NotThisPerson);
        back.cardNo = QStringLiteral("102");
        back.fineReceiptNo = QStringLiteral("R-12");
        QCOMPARE(desk.saveReturn(back).refusal, DeskRefusal::InvalidFineReceiptNo);
        // A barcode number finds the copy; the saved return names its accession number and issue.
        back.accessionNo = QStringLiteral("8901234");
        back.fineReceiptNo = QStringLiteral(" 12 ");
        back.daysDelayed = QStringLiteral("4");
        back.totalFine = QStringLiteral("37.5");
        back.remarks = QStringLiteral("Cover torn");
        const SaveResult saved = desk.saveReturn(back);
        QCOMPARE(saved.refusal, DeskRefusal::None);
        const qint64 id = saved.voucher.voucherId;
        QCOMPARE(f->voucher(id, QStringLiteral("AccessionNo")).toString(), QStringLiteral("A-1"));
        QCOMPARE(f->voucher(id, QStringLiteral("IssueID")).toLongLong(), 1);
        QCOMPARE(f->voucher(id, QStringLiteral("FineReceiptNo")).toLongLong(), 12);
        QCOMPARE(f->voucher(id, QStringLiteral("TotalFine")).toDouble(), 37.5);
        QCOMPARE(f->voucher(id, QStringLiteral("Remarks")).toString(), QStringLiteral("Cover torn"));
        QCOMPARE(f->bookState(1), QStringLiteral("Available/0/0"));
        // The return clears the book's IssueDate along with its loan.
        QCOMPARE(f->book(1, QStringLiteral("IssueDate")).toString(), QString());
    }

    // Each row makes one write fail through a trigger: the Book update of a new issue, or, for a
    // re-save, the Book update or the Voucher insert.
    void failurePartWayLeavesVoucherAndBookUntouched_data()
    {
        QTest::addColumn<QString>("failingTable");
        QTest::addColumn<bool>("update");
        QTest::newRow("book update of a new issue") << "Book" << false;
        QTest::newRow("book update of a re-saved issue") << "Book" << true;
        QTest::newRow("voucher insert of a re-saved issue") << "Voucher" << true;
    }
    void failurePartWayLeavesVoucherAndBookUntouched()
    {
        QFETCH(QString, failingTable);
        QFETCH(bool, update);
        standardDesk();
        CirculationDesk desk(f->db());
        if (update)
            desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("A-1")));
        const QString event = failingTable == QLatin1String("Book") ? QStringLiteral("UPDATE")
                                                                    : QStringLiteral("INSERT");
        // RAISE(ABORT) in a BEFORE trigger makes that statement fail. The test expects this to
        // reach the caller as pl::DbError.
        f->db().executeScript(QStringLiteral("CREATE TRIGGER fail_here BEFORE %1 ON %2 "
                                             "BEGIN SELECT RAISE(ABORT, 'disk pulled'); END;")
                                  .arg(event, failingTable));
        const qint64 count = f->voucherCount();
        const QString book = f->bookState(1);
        VoucherEntry e = issueEntry(QStringLiteral("102"), QStringLiteral("A-1"));
        if (update)
            e = reopened(e, 1);
        QVERIFY_THROWS_EXCEPTION(pl::DbError, desk.saveIssue(e));
        // The failed save must leave no transaction open. The voucher count, the book and, for a
        // re-save, voucher 1's snapshot must be as before.
        QVERIFY(!f->db().inTransaction());
        QCOMPARE(f->voucherCount(), count);
        QCOMPARE(f->bookState(1), book);
        if (update)
            QCOMPARE(f->voucher(1, QStringLiteral("Name")).toString(), QStringLiteral("Asha Rao"));
    }

    // A failing Book update inside deleteIssue must keep voucher 1 and leave the book out on it.
    void deleteFailureKeepsTheVoucher()
    {
        standardDesk();
        CirculationDesk desk(f->db());
        desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("A-1")));
        f->db().executeScript(QStringLiteral("CREATE TRIGGER fail_here BEFORE UPDATE ON Book "
                                             "BEGIN SELECT RAISE(ABORT, 'disk pulled'); END;"));
        QVERIFY_THROWS_EXCEPTION(pl::DbError, desk.deleteIssue(1));
        QCOMPARE(f->voucherCount(), 1);
        QCOMPARE(f->bookState(1), QStringLiteral("Issue/1/1"));
    }

    // days is the number of whole days from issue to return, never below 0. fine is days times
    // FinePerDay, and 0 when the rate is NULL or the group is missing. For example, five days at
    // 2.5 give 12.5, and the leap day row counts 2 days.
    void daysAndFine_data()
    {
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QDate>("returned");
        QTest::addColumn<QVariant>("finePerDay");
        QTest::addColumn<bool>("groupExists");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<double>("fine");
        QTest::newRow("same day") << Mar5 << Mar5 << QVariant(2.5) << true << qint64(0) << 0.0;
        QTest::newRow("five days late") << Mar5 << Mar5.addDays(5) << QVariant(2.5) << true << qint64(5) << 12.5;
        QTest::newRow("across a leap day")
            << QDate(2024, 2, 28) << QDate(2024, 3, 1) << QVariant(1) << true << qint64(2) << 2.0;
        QTest::newRow("returned before issue") << Mar5 << Mar5.addDays(-3) << QVariant(2.5) << true << qint64(0) << 0.0;
        QTest::newRow("fine per day empty") << Mar5 << Mar5.addDays(4) << QVariant() << true << qint64(4) << 0.0;
        QTest::newRow("group missing") << Mar5 << Mar5.addDays(4) << QVariant(2.5) << false << qint64(4) << 0.0;
        // The book keeps a two-digit year; the days come from the issue voucher's whole date.
        QTest::newRow("1999 into 2000") << QDate(1999, 12, 31) << QDate(2000, 1, 5) << QVariant(2.5) << true
                                        << qint64(5) << 12.5;
        QTest::newRow("2029 into 2030") << QDate(2029, 12, 30) << QDate(2030, 1, 2) << QVariant(2.5) << true
                                        << qint64(3) << 7.5;
        QTest::newRow("2030 next day") << QDate(2030, 1, 1) << QDate(2030, 1, 2) << QVariant(2.5) << true << qint64(1)
                                       << 2.5;
        // 2100 is not a leap year, so this span is 1 + 31 + 28 = 60 days, and 60 at 1 a day gives
        // 60.
        QTest::newRow("2099 into 2100, no leap day")
            << QDate(2099, 12, 31) << QDate(2100, 3, 1) << QVariant(1) << true << qint64(60) << 60.0;
        QTest::newRow("9999 same day") << QDate(9999, 12, 31) << QDate(9999, 12, 31) << QVariant(2.5) << true
                                       << qint64(0) << 0.0;
        QTest::newRow("9999 ten days") << QDate(9999, 12, 21) << QDate(9999, 12, 31) << QVariant(2.5) << true
                                       << qint64(10) << 25.0;
    }
    void daysAndFine()
    {
        QFETCH(QDate, issued);
        QFETCH(QDate, returned);
        QFETCH(QVariant, finePerDay);
        QFETCH(bool, groupExists);
        QFETCH(qint64, days);
        QFETCH(double, fine);
        if (groupExists)
            f->addGroup(1, 0, finePerDay);
        f->addCard(1, 101, 1);
        f->addBook(1, QStringLiteral("A-1"));
        CirculationDesk desk(f->db());
        // Group key 1 may be absent in the 'group missing' row; the card still names it.
        desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("A-1"), issued));
        // The book's column keeps its short form.
        QCOMPARE(f->book(1, QStringLiteral("IssueDate")).toString(),
                 pl::formatDate(issued, QStringLiteral("dd-MMM-yy")));
        // The stored text is always nine characters, as in '05-Mar-24', whatever the year.
        QCOMPARE(f->book(1, QStringLiteral("IssueDate")).toString().size(), 9);
        // The lookup works out days and fine up to the return date passed.
        const ReturnBookLookup lookup = desk.lookupIssuedBook(QStringLiteral("A-1"), 0, 1, returned);
        QVERIFY(lookup.book);
        QCOMPARE(lookup.daysDelayed, days);
        QCOMPARE(lookup.fine, fine);
        // And the return saves them.
        VoucherEntry back = issueEntry(QStringLiteral("101"), QStringLiteral("A-1"), returned);
        // The return stores what the lookup proposed, and the voucher must hold the same figures.
        back.daysDelayed = QString::number(lookup.daysDelayed);
        back.totalFine = pl::numberText(lookup.fine);
        const SaveResult saved = desk.saveReturn(back);
        QCOMPARE(saved.refusal, DeskRefusal::None);
        QCOMPARE(f->voucher(saved.voucher.voucherId, QStringLiteral("DaysDelayed")).toLongLong(), days);
        QCOMPARE(f->voucher(saved.voucher.voucherId, QStringLiteral("TotalFine")).toDouble(), fine);
    }

    // Rows give the two-digit IssueDate text and a return date four days after it.
    void issueDateWithoutItsVoucherFallsBackToTheBook_data()
    {
        QTest::addColumn<QString>("issueDate");
        QTest::addColumn<QDate>("returned");
        QTest::newRow("2024") << "01-Mar-24" << QDate(2024, 3, 5);
        // The two-digit year is the one nearest today.
        QTest::newRow("2030") << "01-Mar-30" << QDate(2030, 3, 5);
        QTest::newRow("1999") << "01-Mar-99" << QDate(1999, 3, 5);
    }
    void issueDateWithoutItsVoucherFallsBackToTheBook()
    {
        QFETCH(QString, issueDate);
        QFETCH(QDate, returned);
        // Today is fixed for this test, so the year picked for a two-digit date does not depend on
        // the clock.
        const pl::FixedToday today(QDate(2026, 12, 14));
        f->addGroup(1, 0, 1);
        f->addCard(1, 101, 1);
        f->addBook(1, QStringLiteral("A-1"));
        // Written by another program: out on a voucher the file does not hold.
        f->db().execute(QStringLiteral("UPDATE Book SET Status = 'Issue', IssueID = 70, CardID = 1, "
                                       "IssueDate = ? WHERE BookID = 1"),
                        {issueDate});
        const ReturnBookLookup lookup = CirculationDesk(f->db()).lookupIssuedBook(QStringLiteral("A-1"), 0, 1,
                                                                                  returned);
        QVERIFY(lookup.book);
        // Every row is 4 days from the 1st to the 5th of the month.
        QCOMPARE(lookup.daysDelayed, 4);
    }

    // A rate so large that rate times days leaves the range of a double, or a stored infinity,
    // makes the fine no number. For example, 1e305 times 14610 is about 1.5e309, above the largest
    // double.
    void fineThatIsNoNumberIsRefused_data()
    {
        QTest::addColumn<QVariant>("finePerDay");
        QTest::addColumn<int>("daysLate");
        QTest::newRow("1e308 a day, 2 days") << QVariant(1e308) << 2;
        QTest::newRow("9e999 stored by another program") << QVariant(QStringLiteral("9e999")) << 1;
        QTest::newRow("1e305 a day, 40 years") << QVariant(1e305) << 14610;
    }
    void fineThatIsNoNumberIsRefused()
    {
        QFETCH(QVariant, finePerDay);
        QFETCH(int, daysLate);
        // The group starts at rate 0 and is then set, so the string row can go in through raw SQL.
        f->addGroup(1, 0, 0);
        // Through SQL, as another program writes it (9e999 is SQLite's infinity).
        if (finePerDay.typeId() == QMetaType::QString)
            f->db().executeScript(QStringLiteral("UPDATE Group1 SET FinePerDay = %1").arg(finePerDay.toString()));
        else
            f->db().execute(QStringLiteral("UPDATE Group1 SET FinePerDay = ?"), {finePerDay});
        f->addCard(1, 101, 1);
        f->addBook(1, QStringLiteral("A-1"));
        CirculationDesk desk(f->db());
        desk.saveIssue(issueEntry(QStringLiteral("101"), QStringLiteral("A-1")));
        const QDate returned = Mar5.addDays(daysLate);
        const ReturnBookLookup lookup = desk.lookupIssuedBook(QStringLiteral("A-1"), 0, 1, returned);
        QVERIFY(lookup.book);
        QCOMPARE(lookup.daysDelayed, daysLate);
        // fineIsNumber is false once the product is not finite.
        QVERIFY(!lookup.fineIsNumber());

        VoucherEntry back = issueEntry(QStringLiteral("101"), QStringLiteral("A-1"), returned);
        back.daysDelayed = QString::number(daysLate);
        // QString::number of infinity gives 'inf', which parseFine refuses, as the 'inf' row of
        // fineBox shows.
        back.totalFine = QString::number(lookup.fine);
        QCOMPARE(desk.saveReturn(back).refusal, DeskRefusal::FineNotANumber);
        // The refusal points at the TotalFine box.
        QCOMPARE(refusalMessage(DeskRefusal::FineNotANumber).field, RefusalField::TotalFine);
        // The refused return adds nothing: only issue voucher 1 exists and A-1 stays out.
        QCOMPARE(f->voucherCount(), 1);
        QCOMPARE(f->bookState(1), QStringLiteral("Issue/1/1"));
        // A fine typed over it is taken.
        back.totalFine = QStringLiteral("500");
        QCOMPARE(desk.saveReturn(back).refusal, DeskRefusal::None);
        // The accepted return is voucher 2.
        QCOMPARE(f->voucher(2, QStringLiteral("TotalFine")).toDouble(), 500.0);
    }

    // parseFine reads a leading number and ignores what follows, so ' 12.5 Rs' gives 12.5 and
    // plain text gives 0. It refuses only values that are not finite, including digits or
    // exponents beyond a double and a D exponent. An underflow like 1e-400 reads as 0.
    void fineBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("fine");
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("number") << "12.5" << false << 12.5;
        QTest::newRow("blanks and text after") << " 12.5 Rs" << false << 12.5;
        QTest::newRow("text") << "none" << false << 0.0;
        QTest::newRow("large but finite") << "1E+300" << false << 1e300;
        QTest::newRow("negative") << "-3" << false << -3.0;
        QTest::newRow("too large") << "1E+400" << true << 0.0;
        QTest::newRow("too large, D exponent") << "2D999" << true << 0.0;
        QTest::newRow("too large, negative") << "-1e999" << true << 0.0;
        QTest::newRow("digits beyond a double") << QString(400, QLatin1Char('9')) << true << 0.0;
        QTest::newRow("inf") << "inf" << true << 0.0;
        QTest::newRow("-inf") << "-inf" << true << 0.0;
        QTest::newRow("nan") << "NaN" << true << 0.0;
        QTest::newRow("tiny") << "1e-400" << false << 0.0;
    }
    void fineBox()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(double, fine);
        const std::optional<double> read = parseFine(typed);
        // nullopt means refused; otherwise the value must match.
        QCOMPARE(!read.has_value(), refused);
        if (read)
            QCOMPARE(*read, fine);
    }

    // daysDelayed gives 0 for an invalid issue date or for a return before the issue. lateFine
    // treats no rate as 0 and otherwise multiplies: 3 days at 0.5 give 1.5.
    void daysNeverBelowZeroAndUnknownIssueDate()
    {
        QCOMPARE(daysDelayed(QDate(), Mar5), 0);
        QCOMPARE(daysDelayed(Mar5, Mar5.addYears(-1)), 0);
        QCOMPARE(lateFine(3, std::nullopt), 0.0);
        QCOMPARE(lateFine(3, 0.5), 1.5);
    }

    // Card names match by prefix regardless of case, and a leading * matches anywhere in the name.
    // % and _ in the typed text match only themselves, not as LIKE wildcards.
    void searchLists()
    {
        f->addGroup(1, 0);
        f->addCard(1, 101, 1, QStringLiteral("Abel Mehta"));
        f->addCard(2, 102, 1, QStringLiteral("abhay joshi"));
        f->addCard(3, 103, 1, QStringLiteral("Zain Abdul"));
        f->addCard(4, 104, 1, QStringLiteral("Ab% Null Father"), QVariant());
        f->addCard(5, 105, 1, QStringLiteral("A_b"));
        CirculationCardStore cards(f->db());
        auto names = [](const std::vector<CardSearchRow> &rows) {
            QStringList list;
            for (const auto &row : rows)
                list << row.name;
            return list;
        };
        QCOMPARE(names(cards.search({QStringLiteral("ab"), {}, {}, {}}, 100)),
                 QStringList({"Ab% Null Father", "Abel Mehta", "abhay joshi"}));
        QCOMPARE(names(cards.search({QStringLiteral("*ab"), {}, {}, {}}, 100)),
                 QStringList({"Ab% Null Father", "Abel Mehta", "abhay joshi", "Zain Abdul"}));
        QCOMPARE(names(cards.search({QStringLiteral("ab%"), {}, {}, {}}, 100)), QStringList({"Ab% Null Father"}));
        QCOMPARE(names(cards.search({QStringLiteral("A_"), {}, {}, {}}, 100)), QStringList({"A_b"}));
        // The third filter is matched against the father's-name column that addCard fills: 'r.'
        // matches regardless of case, and the card with a NULL father is left out.
        QCOMPARE(names(cards.search({QStringLiteral("a"), {}, QStringLiteral("r."), {}}, 100)),
                 QStringList({"A_b", "Abel Mehta", "abhay joshi"}));
        // The fourth filter matches 'R-2', the roll number addCard builds for key 2.
        QCOMPARE(names(cards.search({{}, {}, {}, QStringLiteral("R-2")}, 100)), QStringList({"abhay joshi"}));
        // An empty filter lists every card, cut at the row limit passed.
        QCOMPARE(cards.search({}, 2).size(), 2u);
        // A quote in the filter is text to match, and no name holds it.
        QCOMPARE(cards.search({QStringLiteral("x' OR '1'='1"), {}, {}, {}}, 100).size(), 0u);

        f->addBook(1, QStringLiteral("1"), QStringLiteral("Gitanjali"));
        // This book's subject is NULL.
        f->addBook(2, QStringLiteral("2"), QStringLiteral("Godan"), {}, QVariant());
        f->addBook(3, QStringLiteral("3"), QStringLiteral("[Draft] Notes"));
        BookCirculation books(f->db());
        // 'g' matches the two titles that start with G.
        QCOMPARE(books.search({QStringLiteral("g"), {}, {}, {}}, 100).size(), 2u);
        // A leading '[' also matches only itself.
        QCOMPARE(books.search({QStringLiteral("[d"), {}, {}, {}}, 100).at(0).bookId, 3);
        // The other three filters match the author, subject and publisher that addBook writes. The
        // book with a NULL subject drops out, leaving 2.
        QCOMPARE(books.search({{}, QStringLiteral("TAG"), QStringLiteral("poe"), QStringLiteral("mac")}, 100).size(),
                 2u);
    }

    // Read a page at a time, the lists hold every match in the order of one full read, across NULLs, names
    // equal but for case, and page ends that fall inside a run of equal names.
    void searchListsReadEveryRowPageByPage_data()
    {
        // Each row gives the page size and the name and group filters; 500 reads everything in one
        // page.
        QTest::addColumn<int>("pageRows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("group");
        QTest::newRow("pages of 1") << 1 << ""
                                    << "";
        QTest::newRow("pages of 3") << 3 << ""
                                    << "";
        QTest::newRow("pages of 7, prefix") << 7 << "a"
                                            << "";
        QTest::newRow("pages of 2, contains") << 2 << "*e"
                                              << "";
        QTest::newRow("pages of 4, other column") << 4 << ""
                                                  << "Class";
        QTest::newRow("one page") << 500 << ""
                                  << "";
    }
    void searchListsReadEveryRowPageByPage()
    {
        QFETCH(int, pageRows);
        QFETCH(QString, name);
        QFETCH(QString, group);
        f->addGroup(1, 0);
        // Names equal but for case, and an empty name, repeat in each of three rounds. Each round
        // adds one NULL-named card and one NULL-titled book, so there are 36 rows of each.
        const QStringList names{"abel", "ABEL", "Abel", "bina", "", "zoe", "Anu", "anu", "Bela", "eve", "Eve"};
        qint64 id = 0;
        for (int round = 0; round < 3; ++round) {
            for (const QString &n : names) {
                ++id;
                // Card number and accession number both equal the key.
                f->addCard(id, id, 1, n);
                f->addBook(id, QString::number(id), n);
            }
            ++id;
            f->addCard(id, id, 1);
            f->db().execute(QStringLiteral("UPDATE Card SET Name = NULL WHERE CardID = ?"), {id});
            f->addBook(id, QString::number(id), QVariant());
        }
        // Every fourth card gets another group and every fourth book another author, so the
        // filters 'Class' and 'Tag' drop them.
        f->db().execute(QStringLiteral("UPDATE Card SET GroupName = 'Other' WHERE CardID % 4 = 0"));
        f->db().execute(QStringLiteral("UPDATE Book SET Author = 'Premchand' WHERE BookID % 4 = 0"));

        // One unpaged search with a limit above the row count serves as the reference order.
        const std::vector<CardSearchRow> all = CirculationCardStore(f->db()).search({name, group, {}, {}}, 100000);
        CardSearchList cards({name, group, {}, {}});
        std::vector<CardSearchRow> paged;
        // Pages are read until atEnd, and none may be larger than asked.
        while (!cards.atEnd()) {
            const std::vector<CardSearchRow> page = cards.next(f->db(), pageRows);
            QVERIFY(int(page.size()) <= pageRows);
            paged.insert(paged.end(), page.begin(), page.end());
        }
        // Past the end, next returns nothing.
        QCOMPARE(cards.next(f->db(), pageRows).size(), 0u);
        QList<qint64> allKeys, pagedKeys;
        for (const auto &row : all)
            allKeys << row.cardId;
        for (const auto &row : paged)
            pagedKeys << row.cardId;
        QCOMPARE(pagedKeys, allKeys);
        // One full read in SQLite's own order.
        QVariantList expected;
        // conditions() is appended after WHERE 1, so an empty filter keeps every row. ORDER BY
        // Name, CardID gives SQLite's own order, which both lists must match.
        TextFilter where;
        where.add(QStringLiteral("Name"), name);
        where.add(QStringLiteral("GroupName"), group);
        pl::Recordset rs = f->db().query(
            QStringLiteral("SELECT CardID FROM Card WHERE 1%1 ORDER BY Name, CardID").arg(where.conditions()),
            where.parameters());
        QList<qint64> sqlKeys;
        while (rs.next())
            sqlKeys << rs.key(QStringLiteral("CardID"));
        QCOMPARE(allKeys, sqlKeys);

        // Books have no group column, so the author filter takes its place whenever a group is
        // set.
        const QString author = group.isEmpty() ? QString() : QStringLiteral("Tag");
        BookSearchList books({name, author, {}, {}});
        QList<qint64> bookKeys;
        while (!books.atEnd())
            for (const BookSearchRow &row : books.next(f->db(), pageRows))
                bookKeys << row.bookId;
        TextFilter bookWhere;
        bookWhere.add(QStringLiteral("title"), name);
        bookWhere.add(QStringLiteral("Author"), author);
        // Books order by title, then AccessionVal, BarcodeVal and key.
        pl::Recordset brs = f->db().query(
            QStringLiteral("SELECT BookID FROM Book WHERE 1%1 ORDER BY title, AccessionVal, BarcodeVal, BookID")
                .arg(bookWhere.conditions()),
            bookWhere.parameters());
        QList<qint64> sqlBooks;
        while (brs.next())
            sqlBooks << brs.key(QStringLiteral("BookID"));
        QCOMPARE(bookKeys, sqlBooks);
        // Guards against both sides agreeing only because both are empty.
        QVERIFY(!sqlBooks.isEmpty());
    }

    // Every page of both lists seeks the index of its order column: no table scan, no sort of every match.
    void searchListPagesSeekTheirIndex_data()
    {
        // list picks the card or book list, and first and second are the first two filters.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("members, no filter") << "card"
                                            << ""
                                            << "";
        QTest::newRow("members, name") << "card"
                                       << "ab"
                                       << "";
        QTest::newRow("members, group") << "card"
                                        << ""
                                        << "Class";
        QTest::newRow("books, no filter") << "book"
                                          << ""
                                          << "";
        QTest::newRow("books, title") << "book"
                                      << "git"
                                      << "";
        QTest::newRow("books, author") << "book"
                                       << ""
                                       << "Tag";
    }
    void searchListPagesSeekTheirIndex()
    {
        QFETCH(QString, list);
        QFETCH(QString, first);
        QFETCH(QString, second);
        f->addGroup(1, 0);
        // NULL names first, then enough rows that each stage is read twice.
        for (qint64 id = 1; id <= 12; ++id) {
            // Four NULL names and titles lead, then eight values. With pages of 3 the walk crosses
            // from the NULL rows into the values.
            f->addCard(id, id, 1, id <= 4 ? QString() : QStringLiteral("Ab %1").arg(id));
            f->addBook(id, QString::number(id), id <= 4 ? QVariant() : QVariant(QStringLiteral("Git %1").arg(id)));
        }
        // Turns empty names into NULL, so the first four cards match the first four books' NULL
        // titles.
        f->db().execute(QStringLiteral("UPDATE Card SET Name = NULL WHERE Name = ''"));
        const bool cards = list == QLatin1String("card");
        CardSearchList cardList({first, second, {}, {}});
        BookSearchList bookList({first, second, {}, {}});
        const QString index = cards ? QStringLiteral("Card_Name") : QStringLiteral("Book_Filter_title");
        QStringList stages;
        for (int page = 0; page < 8; ++page) {
            const SearchPager &pager = cards ? cardList.pager() : bookList.pager();
            if (pager.atEnd())
                break;
            // Each page is planned with the statement and parameters the pager holds before that
            // page is read.
            const QString text = plan(f->db(), pager.statement(), pager.parameters(3));
            stages << pager.statement();
            QVERIFY2(text.contains(QStringLiteral("USING INDEX ") + index)
                         || text.contains(QStringLiteral("USING COVERING INDEX ") + index),
                     qPrintable(pager.statement() + QLatin1Char('\n') + text));
            // No sort of the matched rows and no full scan of Card or Book is allowed.
            QVERIFY2(!text.contains(QLatin1String("USE TEMP B-TREE FOR ORDER BY")), qPrintable(text));
            QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("SCAN (TABLE )?(Card|Book)$"),
                                                       QRegularExpression::MultilineOption)),
                     qPrintable(text));
            // Reading a page moves the pager on, so the next pass plans the following page.
            if (cards)
                cardList.next(f->db(), 3);
            else
                bookList.next(f->db(), 3);
        }
        // The walk went through the NULL rows and on through the values, by key and by value.
        QVERIFY(stages.size() >= 3);
    }

    // writeVoucherSlip replaces the Printing rows with one row, so writing twice still leaves 1.
    // Issue and receipt slips use the columns differently: the issue leaves T1 NULL with the type
    // in T2 and the short date in T3. The receipt has the long date in T1 and the card number as
    // typed in T3.
    void slipRows()
    {
        f->addCompany();
        f->addGroup(1, 3);
        VoucherSlip slip;
        slip.date = Mar5;
        slip.srNo = QStringLiteral("7");
        slip.cardNo = QStringLiteral("0012");
        slip.accessionNo = QStringLiteral("A-1");
        slip.groupId = QStringLiteral("1");
        slip.name = QStringLiteral("Asha Rao");
        slip.bookId = QStringLiteral("4");
        slip.totalFine = QStringLiteral("37.5");
        slip.fineReceiptNo = QStringLiteral("R-12");
        writeVoucherSlip(RegistryFile(f->registry()), CompanyFile(f->db()), VoucherType::Issue, slip);
        writeVoucherSlip(RegistryFile(f->registry()), CompanyFile(f->db()), VoucherType::Issue, slip);
        QCOMPARE(f->registry().scalar(QStringLiteral("SELECT count(*) FROM Printing")).toInt(), 1);
        pl::Recordset issue = f->registry().query(QStringLiteral("SELECT * FROM Printing"));
        QVERIFY(issue.next());
        QVERIFY(issue.isNull(QStringLiteral("T1")));
        QCOMPARE(issue.text(QStringLiteral("T2")), QStringLiteral("Issue"));
        QCOMPARE(issue.text(QStringLiteral("T3")), QStringLiteral("05-Mar-24"));
        // The issue slip's card number drops the leading zeros of '0012'.
        QCOMPARE(issue.text(QStringLiteral("T6")), QStringLiteral("12"));
        QCOMPARE(issue.text(QStringLiteral("T14")), QStringLiteral("4"));
        // T23 and T24 come from group 1: its FinePerDay of 2.5 and its MaxBooks of 3.
        QCOMPARE(issue.text(QStringLiteral("T23")), QStringLiteral("2.5"));
        QCOMPARE(issue.text(QStringLiteral("T24")), QStringLiteral("3"));
        QCOMPARE(issue.text(QStringLiteral("c1")), QStringLiteral("Harbour School Library"));
        QVERIFY(issue.isNull(QStringLiteral("c3")));

        // Group 9 does not exist, so the receipt leaves the group's terms NULL.
        slip.groupId = QStringLiteral("9");
        writeVoucherSlip(RegistryFile(f->registry()), CompanyFile(f->db()), VoucherType::Receipt, slip);
        pl::Recordset receipt = f->registry().query(QStringLiteral("SELECT * FROM Printing"));
        QVERIFY(receipt.next());
        QCOMPARE(receipt.text(QStringLiteral("T1")), QStringLiteral("05-03-2024"));
        QCOMPARE(receipt.text(QStringLiteral("T3")), QStringLiteral("0012"));
        QCOMPARE(receipt.text(QStringLiteral("T19")), QStringLiteral("37.5"));
        // A fine receipt number that is not a number, 'R-12', is staged as 0.
        QCOMPARE(receipt.text(QStringLiteral("T20")), QStringLiteral("0"));
        QVERIFY(receipt.isNull(QStringLiteral("T22")));
        QVERIFY(receipt.isNull(QStringLiteral("T23")));
        QCOMPARE(receipt.text(QStringLiteral("c4")), QStringLiteral("Kochi"));
    }

    // A group's terms go on the slip as the group holds them: a term another program left empty is an empty
    // text, never a 0 that would read "Return within 0 days".
    void slipTermsAreTheGroupsOwn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariantList>("terms"); // FinePerDay, MaxBooks, MaxDays, Remarks
        QTest::addColumn<QStringList>("staged"); // T23 to T26
        // Both voucher types get the same three rows.
        for (const VoucherType type : {VoucherType::Issue, VoucherType::Receipt}) {
            const char *slip = type == VoucherType::Issue ? "issue" : "return";
            QTest::addRow("%s, every term empty", slip)
                << int(type) << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}
                << QStringList{"", "", "", ""};
            QTest::addRow("%s, only the days set", slip)
                << int(type) << QVariantList{QVariant(), QVariant(), 14, QVariant()} << QStringList{"", "", "14", ""};
            // Zeros set in the group must stay '0', not turn empty.
            QTest::addRow("%s, zeros set", slip)
                << int(type) << QVariantList{0, 0, 0, QStringLiteral("none")} << QStringList{"0", "0", "0", "none"};
        }
    }
    void slipTermsAreTheGroupsOwn()
    {
        QFETCH(int, type);
        QFETCH(QVariantList, terms);
        QFETCH(QStringList, staged);
        f->addCompany();
        // The group row goes in directly, so any term can be NULL.
        f->db().execute(
            QStringLiteral("INSERT INTO Group1 (GroupID, GroupName, FinePerDay, MaxBooks, MaxDays, Remarks) "
                           "VALUES (1, 'Night Class', ?, ?, ?, ?)"),
            terms);
        VoucherSlip slip;
        slip.date = Mar5;
        slip.groupId = QStringLiteral("1");
        writeVoucherSlip(RegistryFile(f->registry()), CompanyFile(f->db()), VoucherType(type), slip);
        pl::Recordset row = f->registry().query(QStringLiteral("SELECT T23, T24, T25, T26 FROM Printing"));
        QVERIFY(row.next());
        QStringList texts;
        for (int column = 0; column < 4; ++column) {
            // Written, even when empty: only a slip without its group leaves the terms out.
            QVERIFY(!row.value(column).isNull());
            texts << row.value(column).toString();
        }
        QCOMPARE(texts, staged);
    }

    // The slip replaces the last print in one transaction: a slip that cannot be written leaves the last
    // print whole.
    void failedSlipKeepsTheLastPrint_data()
    {
        // Without a Company row the slip is expected to fail with error number 3021. With one, the
        // trigger makes the Printing insert fail.
        QTest::addColumn<bool>("company");
        QTest::newRow("no company row") << false;
        QTest::newRow("insert fails") << true;
    }
    void failedSlipKeepsTheLastPrint()
    {
        QFETCH(bool, company);
        // Two rows stand in as the last print.
        f->registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('old')"));
        f->registry().execute(QStringLiteral("INSERT INTO Printing (T1) VALUES ('older')"));
        if (company) {
            f->addCompany();
            f->registry().executeScript(QStringLiteral("CREATE TRIGGER injected_failure BEFORE INSERT ON Printing "
                                                       "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
        }
        try {
            writeVoucherSlip(RegistryFile(f->registry()), CompanyFile(f->db()), VoucherType::Issue, VoucherSlip{});
            QFAIL("the slip must fail");
        } catch (const pl::DbError &error) {
            if (!company)
                QCOMPARE(error.number(), 3021);
        }
        QVERIFY(!f->registry().inTransaction());
        // Both old rows are still there in order, so whatever the failed slip cleared was rolled
        // back.
        QCOMPARE(f->registry().scalar(QStringLiteral("SELECT group_concat(T1) FROM Printing")).toString(),
                 QStringLiteral("old,older"));
    }

    // Renders the staged row through the voucher template into a PDF and looks for each expected
    // piece of text. 37.5 prints as '37.50' on the receipt, and the address joins street and city.
    void printedSlipsReadBack_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QStringList>("expected");
        const QStringList issue{"Harbour School Library",
                                "12 Quay Road, Kochi",
                                "BOOK ISSUE VOUCHER",
                                "05-03-2024",
                                "Asha Rao",
                                "Gitanjali",
                                "Tagore",
                                "Return within 14 days",
                                "Fine per day late: 2.5"};
        const QStringList receipt{"Harbour School Library",
                                  "12 Quay Road, Kochi",
                                  "BOOK RECEIPT VOUCHER",
                                  "05-03-2024",
                                  "Asha Rao",
                                  "Gitanjali",
                                  "Days Delayed",
                                  "37.50",
                                  "Cover torn"};
        const QString phone = QStringLiteral("0484 555 010");
        // Only a phone with text prints the label and the number.
        QTest::newRow("issue") << int(VoucherType::Issue) << phone << issue + QStringList{"Phone 0484 555 010"};
        QTest::newRow("receipt") << int(VoucherType::Receipt) << phone << receipt + QStringList{"Phone 0484 555 010"};
        QTest::newRow("issue, no phone") << int(VoucherType::Issue) << QString() << issue;
        QTest::newRow("receipt, phone of blanks") << int(VoucherType::Receipt) << QStringLiteral("  ") << receipt;
    }
    void printedSlipsReadBack()
    {
        QFETCH(int, type);
        QFETCH(QString, phone);
        QFETCH(QStringList, expected);
        f->addCompany();
        // An empty phone is stored as NULL; blanks are stored as typed.
        f->db().execute(QStringLiteral("UPDATE Company SET phone = ?"), {phone.isEmpty() ? QVariant() : phone});
        f->addGroup(1, 3);
        VoucherSlip slip;
        slip.date = Mar5;
        slip.srNo = QStringLiteral("7");
        slip.cardNo = QStringLiteral("101");
        slip.accessionNo = QStringLiteral("A-1");
        slip.groupId = QStringLiteral("1");
        slip.groupName = QStringLiteral("Class X");
        slip.name = QStringLiteral("Asha Rao");
        slip.title = QStringLiteral("Gitanjali");
        slip.author = QStringLiteral("Tagore");
        slip.daysDelayed = QStringLiteral("15");
        slip.totalFine = QStringLiteral("37.5");
        slip.remarks = QStringLiteral("Cover torn");
        writeVoucherSlip(RegistryFile(f->registry()), CompanyFile(f->db()), VoucherType(type), slip);

        pl::Recordset rs = f->registry().query(QStringLiteral("SELECT * FROM Printing"));
        const pl::ReportData data = pl::ReportData::read(rs);
        // The template name without its first character is opened under the test home.
        QString templatePath = voucherTemplateName(VoucherType(type)).mid(1);
        const pl::ReportDocument document = pl::ReportDocument::open(f->home().file(templatePath), data,
                                                                     f->home().path());
        // The slip must fit on one page.
        QCOMPARE(document.pageCount(), 1);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
        document.exportPdf(pdf);
        const QString text = pltest::pdfText(pdf).simplified();
        for (const QString &piece : expected)
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" not in: ") + text));
        // A library without a phone prints no bare label for it.
        QCOMPARE(text.contains(QStringLiteral("Phone")), !phone.trimmed().isEmpty());
    }
};

QTEST_MAIN(CirculationRulesTest)
#include "tst_circulationrules.moc"

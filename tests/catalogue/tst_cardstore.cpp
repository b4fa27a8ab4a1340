/*
 * Tests GroupStore and CardStore on a fresh CardFiles database per test: how keys and card numbers
 * are handed out, saving and replacing records, finding a group by its name, guarded deletes,
 * reading a typed card number with CardNumber::read, the card list's order, filter, columns and
 * query plans, and importing rows in one transaction. The helpers build CardRecord and
 * CardImportRow values with only the fields a test needs, and namesOf reads the Name column of
 * list rows. Tests look past the stores through the fixture's count, scalar, executeScript and
 * queryPlan to see what the tables really hold.
 */
#include "catalogue/rules/CardStore.h"
#include "catalogue/rules/GroupStore.h"
#include "platform/errors/RuntimeError.h"
#include "tests/catalogue/CardFixture.h"

using namespace pagelark;
using namespace cardtest;

namespace {

// The roll number follows from the card number, so card(10, ...) gets "R-10", which the list test
// reads back in the roll column; without a date the card has no validity.
CardRecord card(qint64 cardNo, const QString &name, std::optional<QDate> valid = std::nullopt)
{
    CardRecord record;
    record.cardNo = cardNo;
    record.name = name;
    record.rollNo = QStringLiteral("R-%1").arg(cardNo);
    record.validUpto = valid;
    return record;
}

// Values are text as read from a sheet, so the card number is parsed by the import itself;
// sheetRow is the row an error names.
CardImportRow importRow(int sheetRow, const QString &cardNo, const QString &group, const QString &name)
{
    CardImportRow row;
    row.sheetRow = sheetRow;
    row.cardNo = cardNo;
    row.groupName = group;
    row.name = name;
    return row;
}

QStringList namesOf(const std::vector<CardListRow> &rows)
{
    QStringList names;
    for (const CardListRow &row : rows)
        names << row.cell(CardListColumn::Name);
    return names;
}

} // namespace

class CardStoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CardFiles> m_files;

private slots:
    void init() { m_files = std::make_unique<CardFiles>(); }
    void cleanup() { m_files.reset(); }

    void groupsAreNumberedSavedAndModifiedUnderTheirKey()
    {
        GroupStore groups(m_files->company());
        QCOMPARE(groups.nextGroupId(), 1);
        // The 0 key is not kept: add returns the store's next key, 1 here.
        GroupRecord first{0, QStringLiteral("Staff"), 2.5, 3, 14, QStringLiteral("teachers")};
        QCOMPARE(groups.add(first), 1);
        QCOMPARE(groups.add({0, QStringLiteral("O'Neil's class"), 1, 0, 7, {}}), 2);
        QCOMPARE(groups.nextGroupId(), 3);

        GroupRecord changed = *groups.find(1);
        QCOMPARE(changed.finePerDay, std::optional(2.5));
        changed.groupName = QStringLiteral("Arts");
        changed.maxBooks = 5;
        // replace rewrites the row under the same key; the count staying 2 shows it adds no row.
        groups.replace(changed);
        QCOMPARE(m_files->count(QStringLiteral("Group1")), 2);
        QCOMPARE(groups.find(1)->groupName, QStringLiteral("Arts"));
        QCOMPARE(groups.find(1)->maxBooks, std::optional(5.0));
        QCOMPARE(groups.names(), (QStringList{QStringLiteral("Arts"), QStringLiteral("O'Neil's class")}));

        // Empty terms stay unset, and are written back empty.
        m_files->addGroup(9, QStringLiteral("Bare"));
        GroupRecord bare = *groups.find(9);
        QCOMPARE(bare.finePerDay, std::optional<double>());
        QCOMPARE(bare.maxBooks, std::optional<double>());
        QCOMPARE(bare.maxDays, std::optional<double>());
        // With MaxBooks unset the book limit reads as 0.
        QCOMPARE(bare.bookLimit(), 0);
        bare.remarks = QStringLiteral("renamed");
        groups.replace(bare);
        // After replace the unset MaxDays is still NULL in the table, not 0.
        QVERIFY(m_files->company().scalar(QStringLiteral("SELECT MaxDays FROM Group1 WHERE GroupID = 9")).isNull());
        // A key with no row gives an empty result rather than a default record.
        QVERIFY(!groups.find(10));
    }

    void aFailedModificationKeepsTheOldRow()
    {
        GroupStore groups(m_files->company());
        const qint64 key = groups.add({0, QStringLiteral("Staff"), 1, 2, 3, {}});
        CardStore cards(m_files->company());
        const qint64 cardKey = cards.add(card(1, QStringLiteral("Asha")));
        // The temporary triggers abort only inserts, and only for the name 'Broken'.
        m_files->company().executeScript(
            QStringLiteral("CREATE TEMP TRIGGER refuse_group BEFORE INSERT ON Group1 WHEN NEW.GroupName = 'Broken' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
                           "CREATE TEMP TRIGGER refuse_card BEFORE INSERT ON Card WHEN NEW.Name = 'Broken' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));

        GroupRecord broken = *groups.find(key);
        broken.groupName = QStringLiteral("Broken");
        // replace throwing DbError shows it writes the changed record by an insert; the old name
        // still found afterwards shows nothing of the failed replace is kept, and the card below
        // behaves the same.
        QVERIFY_THROWS_EXCEPTION(pl::DbError, groups.replace(broken));
        QCOMPARE(groups.find(key)->groupName, QStringLiteral("Staff"));

        CardRecord brokenCard = *cards.find(cardKey);
        brokenCard.name = QStringLiteral("Broken");
        QVERIFY_THROWS_EXCEPTION(pl::DbError, cards.replace(brokenCard));
        QCOMPARE(cards.find(cardKey)->name, QStringLiteral("Asha"));
    }

    // Names match whole and regardless of case; *, % and _ are plain characters, and with two
    // groups named Staff, keys 1 and 5, key 1 is found.
    void groupNamesMatchAsText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("found"); // 0: none
        QTest::newRow("same name") << "Class 10" << qint64(2);
        QTest::newRow("other case") << "CLASS 10" << qint64(2);
        QTest::newRow("a quote") << "O'Neil's" << qint64(3);
        QTest::newRow("a star is a star") << "Class*" << qint64(4);
        QTest::newRow("star matches no other name") << "Cl*" << qint64(0);
        QTest::newRow("percent is no wildcard") << "Class%" << qint64(0);
        QTest::newRow("underscore is no wildcard") << "Class_10" << qint64(0);
        QTest::newRow("a prefix is no match") << "Class" << qint64(0);
        // Quotes in the typed text are only text: this finds no group.
        QTest::newRow("quote trick") << "x' OR '1'='1" << qint64(0);
        QTest::newRow("first of two equal names") << "Staff" << qint64(1);
    }
    void groupNamesMatchAsText()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, found);
        m_files->addGroup(1, QStringLiteral("Staff"));
        m_files->addGroup(2, QStringLiteral("Class 10"));
        m_files->addGroup(3, QStringLiteral("O'Neil's"));
        m_files->addGroup(4, QStringLiteral("Class*"));
        m_files->addGroup(5, QStringLiteral("Staff"));
        const auto group = GroupStore(m_files->company()).findByName(typed);
        QCOMPARE(group ? group->groupId : 0, found);

        CardStore cards(m_files->company());
        CardRecord record = card(1, QStringLiteral("Asha"));
        // takeGroupByName must agree with findByName: the group's key and name on a match, no key
        // and an empty name otherwise.
        cards.takeGroupByName(record, typed);
        QCOMPARE(record.groupId.value_or(0), found);
        QCOMPARE(record.groupName.isEmpty(), found == 0);
    }

    void deletesAreGuardedAndSayWhatHappened()
    {
        GroupStore groups(m_files->company());
        CardStore cards(m_files->company());
        const qint64 used = groups.add({0, QStringLiteral("Used"), 0, 0, 0, {}});
        const qint64 free = groups.add({0, QStringLiteral("Free"), 0, 0, 0, {}});
        CardRecord member = card(1, QStringLiteral("Asha"));
        cards.takeGroupByName(member, QStringLiteral("Used"));
        const qint64 withVoucher = cards.add(member);
        const qint64 plain = cards.add(card(2, QStringLiteral("Binu")));
        m_files->addVoucher(1, withVoucher);

        // "Used" has a card, so remove refuses it with InUse; "Free" is removed once, and a second
        // remove finds nothing.
        QVERIFY(groups.usedByCards(used));
        QCOMPARE(groups.remove(used), GroupStore::Removal::InUse);
        QCOMPARE(groups.remove(free), GroupStore::Removal::Removed);
        QCOMPARE(groups.remove(free), GroupStore::Removal::NotFound);
        QCOMPARE(m_files->count(QStringLiteral("Group1")), 1);

        // A card with a voucher is kept the same way while the plain card goes, leaving one row in
        // each table.
        QVERIFY(cards.hasVouchers(withVoucher));
        QCOMPARE(cards.remove(withVoucher), CardStore::Removal::InUse);
        QCOMPARE(cards.remove(plain), CardStore::Removal::Removed);
        QCOMPARE(cards.remove(plain), CardStore::Removal::NotFound);
        QCOMPARE(m_files->count(QStringLiteral("Card")), 1);
    }

    // A value of 0 means refused. Blanks inside are dropped before reading, yet an empty entry and
    // one of blanks only get different refusals, so emptiness is judged on the text as typed. "-3"
    // fails as not a whole number, while "0" and "000" read as numbers and then fail the
    // above-zero rule. Five billion passes, beyond 32 bits; 22 digits, beyond the 64-bit range, is
    // refused.
    void cardNumbersMustBeWholeNumbersAboveZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("value"); // 0: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("plain") << "12" << qint64(12) << "";
        QTest::newRow("blanks ignored") << " 1 2 " << qint64(12) << "";
        QTest::newRow("wide") << "5000000000" << qint64(5000000000) << "";
        QTest::newRow("empty") << "" << qint64(0) << "Enter Card No.";
        QTest::newRow("blanks only") << "   " << qint64(0) << "Card No. must be a whole number";
        QTest::newRow("trailing letter") << "12A" << qint64(0) << "Card No. must be a whole number";
        QTest::newRow("leading letter") << "A12" << qint64(0) << "Card No. must be a whole number";
        QTest::newRow("decimal") << "12.5" << qint64(0) << "Card No. must be a whole number";
        QTest::newRow("negative") << "-3" << qint64(0) << "Card No. must be a whole number";
        QTest::newRow("zero") << "0" << qint64(0) << "Card No. must be greater than 0";
        QTest::newRow("zeros") << "000" << qint64(0) << "Card No. must be greater than 0";
        QTest::newRow("too long") << "1234567890123456789012" << qint64(0) << "Card No. must be a whole number";
    }
    void cardNumbersMustBeWholeNumbersAboveZero()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, value);
        QFETCH(QString, refusal);
        // read gives either a value or a refusal whose text is the message shown; a refused number
        // has no value.
        const CardNumber number = CardNumber::read(typed);
        QCOMPARE(number.value.value_or(0), value);
        QCOMPARE(number.refusal ? number.refusal->text : QString(), refusal);
    }

    void cardsAreNumberedAndKeepEveryColumn()
    {
        CardStore cards(m_files->company());
        // On an empty table both the next key and the next card number start at 1.
        QCOMPARE(cards.nextCardId(), 1);
        QCOMPARE(cards.nextCardNo(), 1);
        m_files->addGroup(4, QStringLiteral("Staff"));
        CardRecord full = card(5000000000, QStringLiteral("Asha O'Brien"), QDate(2031, 3, 31));
        // "staff" in lower case still finds group 4, and the card stores the group's own spelling,
        // "Staff".
        cards.takeGroupByName(full, QStringLiteral("staff"));
        full.contact1 = QStringLiteral("98140");
        full.contact2 = QStringLiteral("98141");
        full.fatherName = QStringLiteral("Ravi");
        full.address = QStringLiteral("12, Mall Road");
        full.city = QStringLiteral("Ludhiana");
        full.distt = QStringLiteral("Ldh");
        full.photo = QStringLiteral("/photos/asha.jpg");
        // Remarks keep their leading and trailing blanks.
        full.remarks = QStringLiteral("  as typed ");
        QCOMPARE(cards.add(full), 1);
        QCOMPARE(cards.add(card(7, QStringLiteral("Binu"))), 2);
        QCOMPARE(cards.nextCardId(), 3);
        // The next card number is one above the highest, 5000000000 + 1, not above the last added,
        // 7.
        QCOMPARE(cards.nextCardNo(), 5000000001);

        CardRecord read = *cards.find(1);
        QCOMPARE(read.cardNo, 5000000000);
        QCOMPARE(read.groupId.value_or(0), 4);
        QCOMPARE(read.groupName, QStringLiteral("Staff"));
        QCOMPARE(read.remarks, full.remarks);
        QCOMPARE(read.photo, full.photo);
        QCOMPARE(read.validUpto, std::optional(QDate(2031, 3, 31)));
        // The date keeps its century.
        QCOMPARE(m_files->company().scalar(QStringLiteral("SELECT OD1 FROM Card WHERE CardID = 1")).toString(),
                 QStringLiteral("2031-03-31"));
        // A card added without a group or date reads back with neither.
        QVERIFY(!cards.find(2)->groupId);
        QVERIFY(!cards.find(2)->validUpto);

        read.name = QStringLiteral("Asha Rani");
        read.validUpto = QDate(1999, 12, 31);
        // replace keeps two rows and stores the new name and a date from the previous century.
        cards.replace(read);
        QCOMPARE(m_files->count(QStringLiteral("Card")), 2);
        QCOMPARE(cards.find(1)->name, QStringLiteral("Asha Rani"));
        QCOMPARE(cards.find(1)->validUpto, std::optional(QDate(1999, 12, 31)));
    }

    void theListIsOrderedByNumberAndFiltersByValidity()
    {
        m_files->addGroup(1, QStringLiteral("Staff"));
        CardStore cards(m_files->company());
        CardRecord ten = card(10, QStringLiteral("Ten"), QDate(2025, 3, 31));
        ten.fatherName = QStringLiteral("Ravi");
        ten.address = QStringLiteral("House 4");
        ten.city = QStringLiteral("Moga");
        ten.distt = QStringLiteral("Ferozepur");
        ten.contact1 = QStringLiteral("98140");
        ten.contact2 = QStringLiteral("99150");
        ten.remarks = QStringLiteral("kept");
        ten.photo = QStringLiteral("/photos/ten.jpg");
        cards.takeGroupByName(ten, QStringLiteral("staff"));
        cards.add(ten);
        cards.add(card(2, QStringLiteral("Two"), QDate(2024, 4, 1)));
        cards.add(card(2, QStringLiteral("Two again"), QDate(2024, 3, 31)));
        cards.add(card(30, QStringLiteral("No date")));
        // Keys follow the order added, so Ten is key 1.
        cards.add(card(4, QStringLiteral("Next century"), QDate(2124, 4, 2)));

        // Sorted by card number, 2, 2, 4, 10, 30; the two cards numbered 2 keep the order they
        // were added.
        QCOMPARE(namesOf(cards.list(CardListFilter::all())),
                 (QStringList{"Two", "Two again", "Next century", "Ten", "No date"}));
        // Both days count; a card without a date never shows.
        QCOMPARE(namesOf(cards.list(CardListFilter::validBetween(QDate(2024, 4, 1), QDate(2025, 3, 31)))),
                 (QStringList{"Two", "Ten"}));
        // A range in the next century finds only that card, so dates are compared in full, century
        // included.
        QCOMPARE(namesOf(cards.list(CardListFilter::validBetween(QDate(2124, 1, 1), QDate(2124, 12, 31)))),
                 QStringList{"Next century"});
        // A start after the end finds nothing; the range is not swapped.
        QVERIFY(cards.list(CardListFilter::validBetween(QDate(2025, 4, 1), QDate(2025, 3, 31))).empty());

        // Each column shows its own field; the photo and the date are kept for the print.
        const std::vector<CardListRow> all = cards.list(CardListFilter::all());
        // Index 3 is card number 10, Ten, whose key is 1.
        const CardListRow &listed = all.at(3);
        QCOMPARE(listed.listKey(), 1);
        QStringList texts;
        for (int column = 0; column < CardListColumnCount; ++column)
            texts << listed.cell(column);
        // Ten columns: number, name, group, roll number, father name, city, district, first
        // contact, remarks and the date as dd-MMM-yy; address and second contact are not shown.
        QCOMPARE(texts, (QStringList{"10", "Ten", "Staff", "R-10", "Ravi", "Moga", "Ferozepur", "98140", "kept",
                                     "31-Mar-25"}));
        QCOMPARE(listed.photo(), QStringLiteral("/photos/ten.jpg"));
        QCOMPARE(listed.validUpto(), std::optional(QDate(2025, 3, 31)));
        // Card 30 has neither date nor group, and both cells are empty.
        QCOMPARE(all.at(4).cell(CardListColumn::Valid), QString());
        QCOMPARE(all.at(4).cell(CardListColumn::Group), QString());
    }

    void theListReadsThroughItsIndexes()
    {
        // Every card in number order walks the number index; a validity range seeks the date index.
        const QString all = m_files->company().queryPlan(CardStore::listStatement(CardListFilter::all())).join(u'\n');
        QVERIFY2(all.contains(QStringLiteral("USING INDEX Card_CardNo")), qPrintable(all));
        // No temporary B-tree in the plan means the rows come sorted from the index, with no
        // separate sort step.
        QVERIFY2(!all.contains(QStringLiteral("TEMP B-TREE")), qPrintable(all));
        const QString valid = m_files->company()
                                  .queryPlan(CardStore::listStatement(CardListFilter::validBetween(QDate(2024, 4, 1),
                                                                                                   QDate(2025, 3, 31))))
                                  .join(u'\n');
        // "SEARCH" on Card_OD1 means the range seeks into the date index instead of scanning every
        // card.
        QVERIFY2(valid.contains(QStringLiteral("SEARCH")) && valid.contains(QStringLiteral("Card_OD1")),
                 qPrintable(valid));
    }

    void importAddsCardsWithTheirGroupsInOneTransaction()
    {
        m_files->addGroup(1, QStringLiteral("Staff"));
        m_files->addGroup(2, QStringLiteral("Class 10"));
        CardStore cards(m_files->company());
        // The existing card takes key 1, so the imported rows get keys 2, 3 and 4.
        cards.add(card(1, QStringLiteral("Existing")));

        std::vector<CardImportRow> rows{importRow(4, "101", "class 10", "Asha"),
                                        importRow(5, "102", "Nobody's group", "Binu"),
                                        importRow(6, "103", "Staff", "Chand")};
        rows[2].fatherName = "Father";
        rows[2].address = "Addr";
        rows[2].city = "City";
        rows[2].distt = "Distt";
        rows[2].contact1 = "111";
        rows[2].contact2 = "222";
        rows[2].remarks = "Note";
        // Lower-case "class 10" matches group 2; "Nobody's group" matches none, yet its card is
        // still added and counted in withoutGroup.
        const CardImportResult result = cards.importCards(rows);
        QCOMPARE(result.added, 3);
        QCOMPARE(result.withoutGroup, 1);
        QCOMPARE(cards.find(2)->groupId.value_or(0), 2);
        QCOMPARE(cards.find(2)->groupName, QStringLiteral("Class 10"));
        QVERIFY(!cards.find(3)->groupId);
        const CardRecord chand = *cards.find(4);
        QCOMPARE(chand.cardNo, 103);
        QCOMPARE(chand.groupId.value_or(0), 1);
        QCOMPARE((QStringList{chand.fatherName, chand.address, chand.city, chand.distt, chand.contact1, chand.contact2,
                              chand.remarks}),
                 (QStringList{"Father", "Addr", "City", "Distt", "111", "222", "Note"}));
        // Imported cards get neither a validity date nor a photo.
        QVERIFY(!chand.validUpto);
        QVERIFY(chand.photo.isEmpty());

        // One refused number leaves none of its import behind.
        const std::vector<CardImportRow> bad{importRow(4, "201", {}, "Fine"), importRow(5, "20x", {}, "Refused")};
        try {
            cards.importCards(bad);
            QFAIL("the import went through");
        } catch (const pl::RuntimeError &error) {
            QVERIFY2(error.description().startsWith(QStringLiteral("Row 5:")), qPrintable(error.description()));
        }
        // Four is the count from before this import: the existing card and the three imported
        // earlier.
        QCOMPARE(m_files->count(QStringLiteral("Card")), 4);
    }
};

QTEST_GUILESS_MAIN(CardStoreTest)
#include "tst_cardstore.moc"

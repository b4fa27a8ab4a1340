/*
 * Tests CardSheet, which moves cards between the card store and a spreadsheet: exportCards writes
 * a titled sheet for a list of card keys, importCards reads a range of sheet rows into new cards
 * through CardStore, and importMessage turns an ImportResult into the text shown to the user. Each
 * test gets a fresh CardFiles fixture from init, with groups 1 "Staff" and 2 "Class 10" for group
 * names to match. Written sheets are read back both by CardSheet::usedRowCount and by a Python
 * script that describes a workbook as JSON.
 */
#include "catalogue/rules/CardSheet.h"
#include "catalogue/rules/CardStore.h"
#include "platform/errors/RuntimeError.h"
#include "tests/catalogue/CardFixture.h"
#include "tests/support/PythonScript.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace pagelark;
using namespace cardtest;

class CardSheetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CardFiles> m_files;

    QString path(const QString &name) const { return m_files->home().file(name); }

    // Adds count cards and returns their keys in the order added; on the fresh fixture these are 1
    // to count. Card i gets card number 10 + i, so addCards(3) gives 11, 12 and 13. Only card 1
    // has remarks, text with characters a file format must escape, and only card 1 lacks a father
    // name.
    std::vector<qint64> addCards(int count)
    {
        CardStore cards(m_files->company());
        std::vector<qint64> keys;
        for (int i = 1; i <= count; ++i) {
            CardRecord card;
            card.cardNo = 10 + i;
            card.name = QStringLiteral("Member %1").arg(i);
            // Odd i picks Staff and even i Class 10, the fixture's groups 1 and 2.
            cards.takeGroupByName(card, i % 2 ? QStringLiteral("Staff") : QStringLiteral("Class 10"));
            card.rollNo = QStringLiteral("R%1").arg(i);
            card.contact1 = QStringLiteral("98140%1").arg(i);
            card.remarks = i == 1 ? QStringLiteral("O'Brien & <co>") : QString();
            card.fatherName = i == 1 ? QString() : QStringLiteral("Father %1").arg(i);
            card.photo = QStringLiteral("/photos/%1.jpg").arg(i);
            // Day i keeps the date valid only while count is at most 31.
            card.validUpto = QDate(2030, 1, i);
            keys.push_back(cards.add(card));
        }
        return keys;
    }

private slots:
    void init()
    {
        m_files = std::make_unique<CardFiles>();
        m_files->addGroup(1, QStringLiteral("Staff"));
        m_files->addGroup(2, QStringLiteral("Class 10"));
    }
    void cleanup() { m_files.reset(); }

    void theExportIsTheCardSheet()
    {
        std::vector<qint64> keys = addCards(3);
        // Reversed, the keys run 3, 2, 1, so the rows must follow the given key order.
        std::reverse(keys.begin(), keys.end());
        keys.insert(keys.begin() + 1, 99); // a card gone meanwhile leaves no gap
        const QString file = path(QStringLiteral("cards.xlsx"));
        // Key 99 has no card, so of four keys only 3 cards are written.
        QCOMPARE(CardSheet::exportCards(m_files->company(), keys, QStringLiteral("Sunrise Library"), file), 3);

        // The JSON has "cells" keyed by address, each with its value under "v" and its style, plus
        // "merged" and "max_row".
        const QJsonObject sheet = pltest::runPythonJson(QStringLiteral("tests/support/xlsx_describe.py"), {file})
                                      .object();
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        auto value = [&](const QString &cell) {
            return cells.value(cell).toObject().value(QStringLiteral("v")).toVariant();
        };
        QCOMPARE(value(QStringLiteral("A1")).toString(), QStringLiteral("Sunrise Library"));
        QVERIFY(cells.value(QStringLiteral("A1")).toObject().value(QStringLiteral("bold")).toBool());
        QCOMPARE(value(QStringLiteral("A2")).toString(), QStringLiteral("CARD LIST"));
        QCOMPARE(sheet.value(QStringLiteral("merged")).toArray(),
                 (QJsonArray{QStringLiteral("A1:Q1"), QStringLiteral("A2:Q2")}));
        const QStringList headers = CardSheet::headers();
        for (int i = 0; i < headers.size(); ++i) {
            // Header i sits in row 3, column 'A' + i; one letter per address holds only for up to
            // 26 headers.
            const QJsonObject header = cells.value(QChar('A' + i) + QStringLiteral("3")).toObject();
            QCOMPARE(header.value(QStringLiteral("v")).toString(), headers.at(i));
            QVERIFY(header.value(QStringLiteral("bold")).toBool());
            // Only the last six characters are compared, so anything the script puts before the
            // colour does not matter.
            QCOMPARE(header.value(QStringLiteral("fill")).toString().right(6), QStringLiteral("FFFFC0"));
            QCOMPARE(header.value(QStringLiteral("border")).toString(), QStringLiteral("thin"));
        }
        // Row 4 is the last card added, the running number counts the cards written.
        QCOMPARE(value(QStringLiteral("A4")).toInt(), 1);
        // Row 4 is card 3: number 10 + 3 = 13, group Staff since 3 is odd.
        QCOMPARE(value(QStringLiteral("B4")).toInt(), 13);
        QCOMPARE(value(QStringLiteral("C4")).toString(), QStringLiteral("Staff"));
        QCOMPARE(value(QStringLiteral("E4")).toString(), QStringLiteral("Member 3"));
        QCOMPARE(value(QStringLiteral("A5")).toInt(), 2);
        QCOMPARE(value(QStringLiteral("E5")).toString(), QStringLiteral("Member 2"));
        QCOMPARE(value(QStringLiteral("F5")).toString(), QStringLiteral("Father 2"));
        QCOMPARE(value(QStringLiteral("E6")).toString(), QStringLiteral("Member 1"));
        // Card 1 has no father name, and an empty field writes no cell at all.
        QVERIFY(!cells.contains(QStringLiteral("F6")));
        QCOMPARE(value(QStringLiteral("L6")).toString(), QStringLiteral("O'Brien & <co>"));
        // Three heading rows plus three cards make six used rows, by both counts.
        QCOMPARE(sheet.value(QStringLiteral("max_row")).toInt(), 6);
        QCOMPARE(CardSheet::usedRowCount(file), 6);
    }

    // With no keys only the three heading rows are written, and importing the empty rows 4 to 10
    // adds no card.
    void anEmptyListGivesTheHeadersOnly()
    {
        const QString file = path(QStringLiteral("empty.xlsx"));
        QCOMPARE(CardSheet::exportCards(m_files->company(), {}, QStringLiteral("Sunrise Library"), file), 0);
        QCOMPARE(CardSheet::usedRowCount(file), 3);
        QCOMPARE(CardSheet::importCards(m_files->company(), file, 4, 10).cards.added, 0);
    }

    // Rows 4 to 13 are the ten card rows; the imported copies get keys 11 to 20, so copy 10 + i is
    // compared with original i.
    void anExportImportsAgainWithItsGroups()
    {
        const std::vector<qint64> keys = addCards(10);
        const QString file = path(QStringLiteral("cards.xlsx"));
        CardSheet::exportCards(m_files->company(), keys, QStringLiteral("Sunrise Library"), file);

        const CardSheet::ImportResult imported = CardSheet::importCards(m_files->company(), file, 4, 13);
        const CardImportResult &result = imported.cards;
        QCOMPARE(result.added, 10);
        QCOMPARE(result.withoutGroup, 0);
        CardStore cards(m_files->company());
        for (qint64 i = 1; i <= 10; ++i) {
            const CardRecord original = *cards.find(i);
            const CardRecord copy = *cards.find(10 + i);
            QCOMPARE(copy.cardNo, original.cardNo);
            QCOMPARE(copy.groupId, original.groupId);
            QCOMPARE(copy.name, original.name);
            QCOMPARE(copy.fatherName, original.fatherName);
            QCOMPARE(copy.contact1, original.contact1);
            QCOMPARE(copy.remarks, original.remarks);
            // The import brings back neither photo nor validity date.
            QVERIFY(copy.photo.isEmpty());
            QVERIFY(!copy.validUpto);
        }
        QCOMPARE(CardSheet::importMessage(imported), QStringLiteral("10 records sucessfully fetched"));
    }

    void aHandWrittenSheetImportsWithItsGroups()
    {
        const QString file = path(QStringLiteral("typed.xlsx"));
        pltest::runPython(QStringLiteral("tests/catalogue/write_card_sheet.py"), {file});
        QCOMPARE(CardSheet::usedRowCount(file), 8);

        // The sheet's last used row is 8, so importing up to row 20 runs past its end, yet only
        // three cards are added.
        const CardSheet::ImportResult imported = CardSheet::importCards(m_files->company(), file, 4, 20);
        const CardImportResult &result = imported.cards;
        QCOMPARE(result.added, 3);
        QCOMPARE(result.withoutGroup, 1);
        QCOMPARE(CardSheet::importMessage(imported),
                 QStringLiteral("3 records sucessfully fetched\r1 of them has no group: its group name was not found"));
        CardStore cards(m_files->company());
        const CardRecord dsouza = *cards.find(1);
        QCOMPARE(dsouza.cardNo, 501);
        QCOMPARE(dsouza.name, QStringLiteral("D'Souza"));
        // The typed group name matched Class 10, so the card takes group 2 and the stored spelling
        // of that name.
        QCOMPARE(dsouza.groupId.value_or(0), 2);
        QCOMPARE(dsouza.groupName, QStringLiteral("Class 10"));
        QCOMPARE(dsouza.contact1, QStringLiteral("9814000001"));
        QCOMPARE(cards.find(2)->groupId.value_or(0), 1);
        // No group matched the third card's group name, so it is stored without one and is the 1
        // in withoutGroup.
        QVERIFY(!cards.find(3)->groupId);
        QCOMPARE(cards.find(3)->name, QStringLiteral("Hari"));
    }

    // The line about cards whose group was not found says one or many in the right form.
    void theGroupLineSaysOneOrMany_data()
    {
        QTest::addColumn<int>("withoutGroup");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("one") << 1 << "\r1 of them has no group: its group name was not found";
        QTest::newRow("two") << 2 << "\r2 of them have no group: their group names were not found";
    }
    void theGroupLineSaysOneOrMany()
    {
        QFETCH(int, withoutGroup);
        QFETCH(QString, line);
        // Built by hand, the result makes the message depend only on its counts; "\r" starts the
        // group line.
        CardSheet::ImportResult imported;
        imported.cards.added = 4;
        imported.cards.withoutGroup = withoutGroup;
        QCOMPARE(CardSheet::importMessage(imported), QStringLiteral("4 records sucessfully fetched") + line);
    }

    void aRefusedCardNumberImportsNothing()
    {
        const QString file = path(QStringLiteral("typed.xlsx"));
        pltest::runPython(QStringLiteral("tests/catalogue/write_card_sheet.py"), {file});
        // Row 3 is the header row: "Card No." is no number.
        try {
            // From row 3 the first row read is the heading, so the error names that row and the
            // Card No. column.
            CardSheet::importCards(m_files->company(), file, 3, 7);
            QFAIL("the header row was imported");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.description(), QStringLiteral("Row 3: Card No. must be a whole number"));
        }
        QCOMPARE(m_files->count(QStringLiteral("Card")), 0);
        // A missing file is refused with the same exception rather than read as an empty sheet.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, CardSheet::importCards(m_files->company(), path("none.xlsx"), 4, 5));
    }

    void longCellsAreCutToTheCardWindowsBoxes()
    {
        const QString file = path(QStringLiteral("long.xlsx"));
        bool written = false;
        // writeRows calls back for one card per row until the callback returns false; the flag
        // stops it after one row, a card that exists only in the sheet.
        CardSheet::writeRows(file, QStringLiteral("Library"), [&written](CardRecord &card) {
            if (written)
                return false;
            written = true;
            card.cardNo = 77;
            card.groupName = QStringLiteral("Staff");
            card.rollNo = QString(60, u'R'); // the box takes 50
            card.name = QString(300, u'N');  // 255
            card.address = QStringLiteral("Mall Road");
            return true;
        });
        const CardSheet::ImportResult imported = CardSheet::importCards(m_files->company(), file, 4, 4);
        QCOMPARE(imported.cards.added, 1);
        // The 60-character roll number cut to 50 and the 300-character name cut to 255 are the two
        // cut cells; the short address is not counted.
        QCOMPARE(imported.cutCells, 2);
        QCOMPARE(
            CardSheet::importMessage(imported),
            QStringLiteral("1 records sucessfully fetched\r2 cells were longer than their boxes take and were cut"));
        const CardRecord card = *CardStore(m_files->company()).find(1);
        QCOMPARE(card.rollNo, QString(50, u'R'));
        QCOMPARE(card.name, QString(255, u'N'));
        QCOMPARE(card.address, QStringLiteral("Mall Road"));
    }
};

QTEST_GUILESS_MAIN(CardSheetTest)
#include "tst_cardsheet.moc"

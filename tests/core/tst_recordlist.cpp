/*
 * Checks RecordList, a table view fed typed rows through setRows: it asks each row for a key
 * through listKey and for cell text through cell, and a global counter of cell calls shows which
 * rows were formatted. The cases cover the model's columns, captions and UserRole keys, opening
 * the current row by Enter or double click through the onOpen callback, and tick boxes, which add
 * a leading column and are cleared by a new setRows.
 */
#include "core/windows/controls/RecordList.h"
#include "tests/support/ListClicks.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

using namespace pagelark;

namespace {

// Counts every cell call across all rows; a test zeroes it just before setRows so the count covers
// only that list's formatting.
int g_cellsMade = 0;

// A row that counts the texts made of it, so a test sees which rows the list formatted.
struct CountedRow
{
    // The key the list reports. rows(n) sets it to ten times the one-based index, so row 0 has key
    // 10 and row 99999 has key 1000000.
    qint64 id = 0;

    qint64 listKey() const { return id; }
    QString cell(int column) const
    {
        ++g_cellsMade;
        // Gives text such as r20c1 for key 20, column 1, so a test can tell from the text which
        // row and column the list asked for.
        return QStringLiteral("r%1c%2").arg(id).arg(column);
    }
};

std::vector<CountedRow> rows(int count)
{
    std::vector<CountedRow> made;
    // Keys start at 10, not 0, so a row index and its key never coincide: row 2 carries 30.
    for (int i = 1; i <= count; ++i)
        made.push_back({i * 10});
    return made;
}

std::vector<ListColumn> twoColumns()
{
    // Both columns ask for a designed width of 1500; the second is centred.
    return {{QStringLiteral("Name"), 1500}, {QStringLiteral("Remarks"), 1500, Qt::AlignHCenter}};
}

} // namespace

class RecordListTest : public QObject
{
    Q_OBJECT

private slots:
    void onlyTheRowsOnScreenAreMadeIntoText()
    {
        RecordList list(twoColumns());
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // Zeroed after the window is exposed, so only the cells made for these rows are counted.
        g_cellsMade = 0;
        list.setRows(rows(100000));
        list.repaint();
        QCOMPARE(list.rowCount(), 100000);
        QVERIFY(g_cellsMade > 0);
        // A screen of rows, each asked a few times (paint, size hints), not a hundred thousand.
        QVERIFY2(g_cellsMade < 2000, qPrintable(QString::number(g_cellsMade)));
        // With no selection made, the first row is expected to be current, so its key 10 is
        // reported.
        QCOMPARE(list.currentKey(), std::optional<qint64>(10));
        // text reaches any row, not only those on screen: row 99999 has key 1000000, and one past
        // the end gives an empty string.
        QCOMPARE(list.text(99999, 1), QStringLiteral("r1000000c1"));
        QCOMPARE(list.text(100000, 0), QString());
    }

    void keysTextsAndCaptions()
    {
        RecordList list(twoColumns());
        list.setRows(rows(3));
        QCOMPARE(list.model()->columnCount(), 2);
        QCOMPARE(list.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Remarks"));
        // UserRole holds the row's key: row 2 has 30.
        QCOMPARE(list.model()->data(list.model()->index(2, 0), Qt::UserRole).toLongLong(), 30);
        QCOMPARE(list.rowTexts().at(1), (QStringList{"r20c0", "r20c1"}));
        QCOMPARE(list.rows<CountedRow>().size(), std::size_t(3));
        // A caption wider than its designed column widens it.
        RecordList narrow({{QStringLiteral("A caption far wider than its column"), 100}});
        QVERIFY(narrow.columnWidth(0) >= narrow.header()->sectionSizeHint(0));
        list.clear();
        QCOMPARE(list.rowCount(), 0);
        QCOMPARE(list.currentKey(), std::nullopt);
        QVERIFY(list.rows<CountedRow>().empty());
    }

    void enterAndDoubleClickOpenTheCurrentRow()
    {
        QWidget window;
        auto *list = new RecordList(twoColumns(), RecordList::TickBoxes::None, &window);
        window.resize(400, 300);
        list->resize(400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        std::vector<qint64> opened;
        list->onOpen([&opened](qint64 key) { opened.push_back(key); });
        // Empty: Enter goes on to the window and opens nothing.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(opened.empty());
        list->setRows(rows(5));
        // Down from the first row makes row 1 current, so Return opens key 20.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        list->selectRow(3);
        const QRect row = list->visualRect(list->model()->index(3, 1));
        // The single click opens nothing and the double click opens row 3, so only keys 20 and 40
        // are expected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(opened, (std::vector<qint64>{20, 40}));
    }

    void tickBoxesFollowTheUserAndResetWithNewRows()
    {
        RecordList list(twoColumns(), RecordList::TickBoxes::InFirstColumn);
        list.resize(400, 300);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setRows(rows(4));
        // The tick-box column comes before the two designed columns, so there are three and every
        // text moves one column right.
        QCOMPARE(list.model()->columnCount(), 3);
        QCOMPARE(list.model()->data(list.model()->index(0, 0), Qt::DisplayRole), QVariant());
        QCOMPARE(list.model()->data(list.model()->index(0, 1), Qt::DisplayRole).toString(), QStringLiteral("r10c0"));
        QVERIFY(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!(list.model()->flags(list.model()->index(0, 1)) & Qt::ItemIsUserCheckable));

        // A click on a row's tick box ticks it; a second click clears it.
        pltest::clickTickBox(&list, 2);
        QCOMPARE(list.tickedRows(), std::vector<int>{2});
        pltest::clickTickBox(&list, 2);
        QVERIFY(list.tickedRows().empty());

        // Row 9 is past the four rows, so it is ignored and only rows 0 and 3 end up ticked.
        list.setTicked(0, true);
        list.setTicked(3, true);
        list.setTicked(9, true);
        QCOMPARE(list.tickedRows(), (std::vector<int>{0, 3}));
        QCOMPARE(list.model()->data(list.model()->index(3, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Setting rows again, even the same rows, clears every tick.
        list.setRows(rows(4));
        QVERIFY(list.tickedRows().empty());
    }

    void aListWithoutTickBoxesTakesNoTicks()
    {
        RecordList list(twoColumns());
        list.setRows(rows(2));
        list.setTicked(0, true);
        // Without tick boxes the model refuses a check state on any cell, and setTicked ticks
        // nothing.
        QVERIFY(!list.model()->setData(list.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(list.tickedRows().empty());
    }
};

QTEST_MAIN(RecordListTest)
#include "tst_recordlist.moc"

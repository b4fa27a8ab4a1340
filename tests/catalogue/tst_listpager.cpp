/*
 * Checks ListPager's page links, the "showing" row range and the page each clicked link leads to,
 * with pages of 21 rows and zero-based page indexes. Links come in blocks of five page numbers,
 * with "<<-" and "->>" to step to the neighbouring block. Two helpers flatten the link list into
 * text: one marks the current page in brackets, the other keeps only captions, the form pageOfLink
 * reads.
 */
#include "core/rules/lists/ListPager.h"

#include <QtTest>

using namespace pagelark;

namespace {

// "1 [2] 3": the current page in brackets.
QString render(const QList<PageLink> &links)
{
    QStringList parts;
    for (const PageLink &link : links)
        parts.append(link.current ? QLatin1Char('[') + link.caption + QLatin1Char(']') : link.caption);
    // An empty link list joins to an empty string, as the "no rows" row expects.
    return parts.join(u' ');
}

QStringList captions(const QList<PageLink> &links)
{
    QStringList result;
    for (const PageLink &link : links)
        result.append(link.caption);
    return result;
}

} // namespace

class ListPagerTest : public QObject
{
    Q_OBJECT

private slots:
    void linksAndRange_data()
    {
        QTest::addColumn<long long>("rows");
        QTest::addColumn<long long>("page");
        QTest::addColumn<QString>("links");
        QTest::addColumn<QString>("showing");
        // No rows gives no links and a range of just "0".
        QTest::newRow("no rows") << 0LL << 0LL << ""
                                 << "0";
        QTest::newRow("21 rows: one page") << 21LL << 0LL << "[1]"
                                           << "1 - 21";
        QTest::newRow("22 rows, page 1") << 22LL << 0LL << "[1] 2"
                                         << "1 - 21";
        QTest::newRow("22 rows, page 2 holds one row") << 22LL << 1LL << "1 [2]"
                                                       << "22 - 22";
        QTest::newRow("24 rows, page 2") << 24LL << 1LL << "1 [2]"
                                         << "22 - 24";
        // 105 rows fill exactly five pages, one block, so no "->>" follows.
        QTest::newRow("105 rows: five pages, no next") << 105LL << 0LL << "[1] 2 3 4 5"
                                                       << "1 - 21";
        QTest::newRow("106 rows, page 1") << 106LL << 0LL << "[1] 2 3 4 5 ->>"
                                          << "1 - 21";
        QTest::newRow("106 rows, page 6") << 106LL << 5LL << "<<- [6]"
                                          << "106 - 106";
        // Page index 6 is the seventh page, in the block 6 to 10; its rows run from 6*21+1 = 127
        // to 7*21 = 147.
        QTest::newRow("26 pages, page 7") << 26LL * 21 << 6LL << "<<- 6 [7] 8 9 10 ->>"
                                          << "127 - 147";
        // The last block holds only page 26, whose range ends at the row count, 546.
        QTest::newRow("26 pages, last block") << 26LL * 21 << 25LL << "<<- [26]"
                                              << "526 - 546";
    }
    void linksAndRange()
    {
        QFETCH(long long, rows);
        QFETCH(long long, page);
        QFETCH(QString, links);
        QFETCH(QString, showing);
        const ListPager pager;
        QCOMPARE(render(pager.links(page, rows)), links);
        QCOMPARE(pager.showingText(page, rows), showing);
    }

    void linkClicksChooseTheirPage_data()
    {
        QTest::addColumn<long long>("rows");
        QTest::addColumn<long long>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<long long>("target");
        QTest::newRow("next block of 106 rows") << 106LL << 0LL << "->>" << 5LL;
        // "<<-" leads to the last page of the previous block: from page 6 to page 5, index 4.
        QTest::newRow("previous block from page 6") << 106LL << 5LL << "<<-" << 4LL;
        // "->>" leads to the first page of the next block: page 11, index 10.
        QTest::newRow("26 pages on 7: next") << 26LL * 21 << 6LL << "->>" << 10LL;
        QTest::newRow("26 pages on 7: previous") << 26LL * 21 << 6LL << "<<-" << 4LL;
        QTest::newRow("the red number reloads its page") << 26LL * 21 << 6LL << "7" << 6LL;
        QTest::newRow("a number") << 26LL * 21 << 6LL << "9" << 8LL;
    }
    void linkClicksChooseTheirPage()
    {
        QFETCH(long long, rows);
        QFETCH(long long, page);
        QFETCH(QString, caption);
        QFETCH(long long, target);
        // Captions carry no brackets, so the current page's "7" is found by indexOf.
        const QStringList shown = captions(ListPager().links(page, rows));
        QCOMPARE(ListPager::pageOfLink(shown, int(shown.indexOf(caption))), target);
    }

    void pageCountRoundsUp()
    {
        const ListPager pager;
        QCOMPARE(pager.pageCount(0), 0LL);
        QCOMPARE(pager.pageCount(21), 1LL);
        QCOMPARE(pager.pageCount(22), 2LL);
        // Page index 3 starts after 3*21 = 63 rows.
        QCOMPARE(pager.firstRowOf(3), 63LL);
    }
};

QTEST_MAIN(ListPagerTest)
#include "tst_listpager.moc"

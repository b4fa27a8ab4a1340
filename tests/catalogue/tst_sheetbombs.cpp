// Hostile workbooks, small on disk, that inflate or nest far beyond any book or card sheet. Each is
// written by the test, then imported in a child process as the panels import it; the import must
// refuse it naming the part, add nothing, and stay under 200 MB at its peak.

#include "tests/catalogue/BookExchangeFixture.h"
#include "tests/support/PythonScript.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and freed-block quarantine add a few hundred MB to any run; an
// unbounded read of these workbooks still goes far past this.
constexpr long PeakLimitKilobytes = 1024 * 1024;
#else
constexpr long PeakLimitKilobytes = 200 * 1024;
#endif

struct ChildRun
{
    QStringList lines;
    long peak = -1;
};

ChildRun runImport(const QString &kind, const QString &company, const QString &workbook, int from, int to)
{
    QProcess child;
    child.start(QStringLiteral(SHEET_IMPORT_CHILD),
                {kind, company, workbook, QString::number(from), QString::number(to)});
    ChildRun run;
    if (!child.waitForFinished(240000) || child.exitCode() != 0) {
        child.kill();
        child.waitForFinished();
        QTest::qFail(qPrintable(QStringLiteral("the import child did not end: %1")
                                    .arg(QString::fromUtf8(child.readAllStandardError()))),
                     __FILE__, __LINE__);
        return run;
    }
    for (const QString &line : QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("peak ")))
            run.peak = line.mid(5).toLong();
        else
            run.lines << line;
    }
    return run;
}

} // namespace

class TestSheetBombs : public QObject
{
    Q_OBJECT

private slots:
    void hostileWorkbookIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("importer");
        // What the file choice (the count of used rows) gives: it reads the sheet part alone, so a
        // hostile string table does not touch it.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("refusal");
        // The refusals name the parts in a librarian's words, never by their names inside the file.
        const QString sheet = QStringLiteral("Error 1004\\r The sheet ");
        const QString strings = QStringLiteral("Error 1004\\r The sheet's list of texts ");
        // Parts that say how big they are and are too big are refused before they are read.
        const QString split = QStringLiteral(", over the bound of 96 MB: split the sheet into workbooks of fewer rows");
        const QString gib = sheet + QStringLiteral("takes 1025 MB once unpacked") + split;
        const QString threeGib = sheet + QStringLiteral("takes 3073 MB once unpacked") + split;
        const QString hugeString = strings + QStringLiteral("takes 513 MB once unpacked") + split;
        const QString nested = sheet + QStringLiteral("nests elements more than 64 deep");
        QTest::newRow("1 GiB sheet part, book import") << "inflated-sheet"
                                                       << "book"
                                                       << "choice " + gib << gib;
        QTest::newRow("1 GiB sheet part, card import") << "inflated-sheet"
                                                       << "card"
                                                       << "choice " + gib << gib;
        QTest::newRow("3 GiB sheet part") << "three-gib-part"
                                          << "book"
                                          << "choice " + threeGib << threeGib;
        // A part that inflates to more than it declares is cut where it said it ends, and fails its checksum.
        const QString understated = sheet + QStringLiteral("is damaged");
        QTest::newRow("1 GiB sheet part declaring 90 MiB") << "understated-sheet"
                                                           << "book"
                                                           << "choice " + understated << understated;
        QTest::newRow("512 MiB shared string") << "huge-string"
                                               << "book"
                                               << "rows 1" << hugeString;
        QTest::newRow("512 MiB shared string, card import") << "huge-string"
                                                            << "card"
                                                            << "rows 1" << hugeString;
        QTest::newRow("8 million nested elements") << "deep-nesting"
                                                   << "book"
                                                   << "choice " + nested << nested;
        QTest::newRow("20 million shared strings") << "many-strings"
                                                   << "book"
                                                   << "rows 1" << strings + "holds more than 1000000 texts";
        QTest::newRow("three parts of 90 MiB") << "all-parts"
                                               << "book"
                                               << "rows 2"
                                               << "Error 1004\\r The workbook takes 271 MB once unpacked, over the "
                                                  "bound of 160 MB: split the sheet into workbooks of fewer rows";
        QTest::newRow("nested entities") << "entity-bomb"
                                         << "book"
                                         << "choice " + sheet + "declares a document type"
                                         << sheet + "declares a document type";
    }

    void hostileWorkbookIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, importer);
        QFETCH(QString, choice);
        QFETCH(QString, refusal);
        const QString workbook = m_dir.filePath(kind + QStringLiteral(".xlsx"));
        if (!QFileInfo::exists(workbook))
            pltest::runPython(QStringLiteral("tests/platform/sheets/write_hostile.py"), {kind, workbook});
        QVERIFY2(QFileInfo(workbook).size() < 8 * 1024 * 1024, "the hostile workbook is small on disk");

        booktest::BookFiles files;
        const ChildRun run = runImport(importer, files.company().path(), workbook, 4, 100);
        QCOMPARE(run.lines, (QStringList{choice, refusal}));
        QVERIFY2(run.peak > 0 && run.peak < PeakLimitKilobytes, qPrintable(QStringLiteral("peak %1 kB").arg(run.peak)));
        QCOMPARE(files.count(files.company(), QStringLiteral("Book")), 0);
        QCOMPARE(files.count(files.company(), QStringLiteral("Card")), 0);
        qInfo("%s: %s; peak %ld kB", qPrintable(kind), qPrintable(run.lines.at(0)), run.peak);
    }

    // Cells of 100,000 characters within every bound: kept at the box's length, and counted.
    void longCellsAreCutToTheirBoxes()
    {
        const QString workbook = m_dir.filePath(QStringLiteral("long-cells.xlsx"));
        pltest::runPython(QStringLiteral("tests/platform/sheets/write_hostile.py"),
                          {QStringLiteral("long-cells"), workbook});
        booktest::BookFiles files;
        const ChildRun run = runImport(QStringLiteral("book"), files.company().path(), workbook, 4, 5);
        QCOMPARE(run.lines, (QStringList{QStringLiteral("rows 2"), QStringLiteral("added 2 cut 42")}));
        QVERIFY2(run.peak > 0 && run.peak < PeakLimitKilobytes, qPrintable(QStringLiteral("peak %1 kB").arg(run.peak)));
        QCOMPARE(files.company().scalar(QStringLiteral("SELECT max(length(title)) FROM Book")).toInt(), 255);
        QCOMPARE(files.company().scalar(QStringLiteral("SELECT max(length(OT13)) FROM Book")).toInt(), 50);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestSheetBombs)
#include "tst_sheetbombs.moc"

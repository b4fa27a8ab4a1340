// The spreadsheet writer and reader against workbooks that openpyxl reads and writes.

#include "platform/data/ValueText.h"
#include "platform/errors/RuntimeError.h"
#include "platform/sheets/SheetReader.h"
#include "platform/sheets/SheetWriter.h"
#include "tests/support/PythonScript.h"
#include "tests/support/ScratchDisk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace pl::sheets;

// Every test works in one temporary folder kept for the whole run. Reading tests build their
// workbooks with Python scripts, and writing tests check the output through a describe script that
// reports what openpyxl sees as JSON.
class TestSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Dates read back as text use this format, so expected texts below such as 05-Jan-24
        // depend on it.
        pl::setShortDateFormat(QStringLiteral("dd-MMM-yy"));
    }

    void writerFormatsReadBackInOpenpyxl()
    {
        const QString path = m_dir.filePath(QStringLiteral("written.xlsx"));
        {
            SheetWriter writer(path);
            CellStyle titleStyle;
            titleStyle.bold = titleStyle.border = titleStyle.centred = true;
            titleStyle.fontSize = 12;
            CellStyle headerStyle;
            headerStyle.bold = headerStyle.border = true;
            headerStyle.fontSize = 11;
            // Colours are given as RGB, and openpyxl reports them with an alpha byte in front, so
            // 0xFFFFC0 comes back as FFFFFFC0.
            headerStyle.fontColor = 0x000000;
            headerStyle.fillColor = 0xFFFFC0;
            // addStyle returns an index that the write calls take as their last argument; a cell
            // written without one, such as A4, stays unstyled.
            const int title = writer.addStyle(titleStyle);
            const int header = writer.addStyle(headerStyle);
            const int date = writer.addStyle(dateStyle());
            // Row 1, columns 1 to 5, so the merged range is A1:E1.
            writer.mergeRange(1, 1, 1, 5, QStringLiteral("Company"), title);
            writer.writeText(3, 1, QStringLiteral("Sr. No."), header);
            writer.writeText(3, 2, QStringLiteral("A rather long header text"), header);
            writer.writeNumber(4, 1, 1);
            writer.writeDate(4, 2, QDate(2024, 1, 5), date);
            writer.writeText(4, 3, QString());
            // Columns A to C are fitted first, and B is then set to 11, so B's width is exact
            // while A keeps its fitted width.
            writer.fitColumns(1, 3);
            writer.setColumnWidth(2, 2, 11);
            writer.close();
        }
        const QJsonObject sheet = pltest::runPythonJson(QStringLiteral("tests/support/xlsx_describe.py"), {path})
                                      .object();
        const QJsonObject cells = sheet[u"cells"].toObject();
        QCOMPARE(sheet[u"merged"].toArray(), QJsonArray{QStringLiteral("A1:E1")});
        QCOMPARE(cells[u"A1"][u"v"].toString(), QStringLiteral("Company"));
        QCOMPARE(cells[u"A1"][u"align"].toString(), QStringLiteral("center"));
        QCOMPARE(cells[u"A1"][u"size"].toDouble(), 12.0);
        const QJsonObject headerCell = cells[u"B3"].toObject();
        QVERIFY(headerCell[u"bold"].toBool());
        QCOMPARE(headerCell[u"fill"].toString(), QStringLiteral("FFFFFFC0"));
        QCOMPARE(headerCell[u"border"].toString(), QStringLiteral("thin"));
        QCOMPARE(cells[u"A4"][u"v"].toDouble(), 1.0);
        QVERIFY(!cells[u"A4"][u"bold"].toBool());
        // B4 comes back as a date value, not as text, and carries the dd-mmm-yy number format of
        // dateStyle.
        QCOMPARE(cells[u"B4"][u"v"].toString(), QStringLiteral("date:2024-01-05"));
        QCOMPARE(cells[u"B4"][u"fmt"].toString(), QStringLiteral("dd-mmm-yy"));
        // Row 4 is the last row written, so max_row is 4 even though row 2 is empty.
        QCOMPARE(sheet[u"max_row"].toInt(), 4);
        const QJsonObject widths = sheet[u"widths"].toObject();
        QCOMPARE(widths[u"B"].toDouble(), 11.0 + 0.7109375); // openpyxl adds the cell padding
        QVERIFY2(widths[u"A"].toDouble() >= 8.43, "a fitted column is never narrower than the default");
        QVERIFY2(widths[u"A"].toDouble() < widths[u"B"].toDouble() + 1, "a short column stays narrow");
    }

    // Exports hold members' names and addresses: private whether the file is new or overwritten.
    void writtenWorkbooksArePrivate()
    {
        const QString path = m_dir.filePath(QStringLiteral("private.xlsx"));
        for (int round = 0; round < 2; ++round) {
            SheetWriter writer(path);
            writer.writeText(1, 1, QStringLiteral("Asha, 12 Mall Road"));
            writer.close();
            // The mask keeps the owner, group and other bits and leaves out Qt's bits for the
            // current user, so only owner read and write may remain.
            QCOMPARE(QFileInfo(path).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
            // An older export, readable by all, is overwritten in the second round.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
    }

    void writerRefusesBadCellsAndPaths()
    {
        SheetWriter writer(m_dir.filePath(QStringLiteral("bad.xlsx")));
        // Row 0 comes before the first row, column 16385 lies past the 16384 columns a sheet
        // holds, and 1850 is earlier than workbook date serials reach.
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, writer.writeText(0, 1, QStringLiteral("x")));
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, writer.writeNumber(1, 16385, 1));
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, writer.writeDate(1, 1, QDate(1850, 1, 1)));
        writer.close();
        QVERIFY_THROWS_EXCEPTION(pl::RuntimeError, writer.writeText(1, 1, QStringLiteral("after close")));

        // Making a writer for a missing folder does not fail; the error comes at close, when the
        // file is saved, and carries the Spreadsheet number.
        SheetWriter nowhere(m_dir.filePath(QStringLiteral("no/such/folder/x.xlsx")));
        try {
            nowhere.close();
            QFAIL("saving into a missing folder must fail");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.number(), pl::ErrorNumber::Spreadsheet);
        }
    }

    void readsCellsOfAnOpenpyxlWorkbook_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        using K = SheetCell::Kind;
        // The sample's cells start in row 3. Each data row names one cell, with its expected text
        // and kind.
        QTest::newRow("shared string") << 3 << 2 << "Title" << int(K::Text);
        QTest::newRow("escaped text") << 4 << 2 << QString::fromUtf8("Ünïcode & <tags>") << int(K::Text);
        QTest::newRow("decimal") << 4 << 3 << "250.5" << int(K::Number);
        QTest::newRow("whole number") << 4 << 4 << "40" << int(K::Number);
        QTest::newRow("true") << 4 << 5 << "True" << int(K::Boolean);
        QTest::newRow("false") << 4 << 6 << "False" << int(K::Boolean);
        QTest::newRow("date") << 4 << 7 << "05-Jan-24" << int(K::Date);
        // A date with a time of day and its own format still reads as the date alone, in the short
        // date format.
        QTest::newRow("date and time, custom format") << 4 << 8 << "31-Dec-23" << int(K::Date);
        QTest::newRow("large number") << 4 << 9 << "1234567890123" << int(K::Number);
        QTest::newRow("fraction") << 4 << 10 << "0.1" << int(K::Number);
        QTest::newRow("number format without date") << 4 << 11 << "42" << int(K::Number);
        // Row 5 has no cells, so reading it gives an Empty cell and an empty text rather than an
        // error.
        QTest::newRow("blank row") << 5 << 2 << "" << int(K::Empty);
        QTest::newRow("after blank row") << 6 << 2 << "after a blank row" << int(K::Text);
        QTest::newRow("far column") << 7 << 28 << "far column" << int(K::Text);
        // A cell far below the used range also reads as empty, not as an error.
        QTest::newRow("beyond the used range") << 90 << 1 << "" << int(K::Empty);
    }

    void readsCellsOfAnOpenpyxlWorkbook()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(int, kind);
        // The sample workbook is built and read once, then shared by every row of the data table.
        const Sheet &sheet = sampleSheet();
        QCOMPARE(sheet.text(row, column), text);
        QCOMPARE(int(sheet.cell(row, column).kind), kind);
    }

    void usedRangeCountsFromTheFirstUsedRow()
    {
        const Sheet &sheet = sampleSheet();
        QCOMPARE(sheet.firstUsedRow(), 3);
        QCOMPARE(sheet.lastUsedRow(), 7);
        // The count runs from the first used row, not from row 1: rows 3 to 7 give 5.
        QCOMPARE(sheet.usedRowCount(), 5);
        // Row 3's only listed cell is in column 2, so the span from column 4 to 24 is blank, while
        // row 4 has cells inside 1 to 24.
        QVERIFY(sheet.isBlank(5, 1, 24));
        QVERIFY(!sheet.isBlank(4, 1, 24));
        QVERIFY(sheet.isBlank(3, 4, 24));
    }

    void readsInlineStringsRichTextAnd1904Dates()
    {
        const QString path = m_dir.filePath(QStringLiteral("inline.xlsx"));
        pltest::runPython(QStringLiteral("tests/platform/sheets/write_inline.py"), {path});
        const Sheet sheet = SheetReader::readFirstSheet(path);
        QCOMPARE(sheet.text(2, 1), QStringLiteral(" padded "));
        QCOMPARE(sheet.text(2, 2), QStringLiteral("rich text"));
        QCOMPARE(sheet.text(2, 3), QStringLiteral("01-Jan-04"));  // serial 0 of the 1904 calendar
        QCOMPARE(sheet.cell(2, 4).kind, SheetCell::Kind::Number); // style naming an undeclared format
        // The carriage return comes through in the text unchanged.
        QCOMPARE(sheet.text(2, 5), QStringLiteral("line\rbreak"));
        QCOMPARE(sheet.text(3, 1), QStringLiteral("formula text")); // row without r follows row 2
        // Rows 2 and 3 give a count of 2, counted from the first used row.
        QCOMPARE(sheet.usedRowCount(), 2);
    }

    void writerOutputReadsBack()
    {
        const QString path = m_dir.filePath(QStringLiteral("roundtrip.xlsx"));
        {
            SheetWriter writer(path);
            const int date = writer.addStyle(dateStyle());
            writer.mergeRange(1, 1, 1, 17, QStringLiteral("Merged title"));
            writer.writeNumber(2, 1, 12.5);
            writer.writeDate(2, 2, QDate(1999, 2, 28), date);
            writer.writeText(2, 3, QStringLiteral("it's \"quoted\""));
            writer.close();
        }
        const Sheet sheet = SheetReader::readFirstSheet(path);
        // The merged text reads back from the range's first cell, A1.
        QCOMPARE(sheet.text(1, 1), QStringLiteral("Merged title"));
        QCOMPARE(sheet.text(2, 1), QStringLiteral("12.5"));
        // 28 February 1999 shows as 28-Feb-99 in the short date format.
        QCOMPARE(sheet.text(2, 2), QStringLiteral("28-Feb-99"));
        QCOMPARE(sheet.text(2, 3), QStringLiteral("it's \"quoted\""));
        QCOMPARE(sheet.usedRowCount(), 2);
    }

    void readerReportsFilesItCannotRead()
    {
        try {
            SheetReader::readFirstSheet(m_dir.filePath(QStringLiteral("missing.xlsx")));
            QFAIL("a missing file must fail");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.number(), pl::ErrorNumber::FileNotFound);
        }
        // A text file named .xlsx is not a zip archive, so the reader fails with the Spreadsheet
        // number rather than FileNotFound.
        const QString notZip = m_dir.filePath(QStringLiteral("text.xlsx"));
        QFile file(notZip);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Sr. No.,Date\n1,05-Jan-24\n");
        file.close();
        try {
            SheetReader::readFirstSheet(notZip);
            QFAIL("a file that is no workbook must fail");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.number(), pl::ErrorNumber::Spreadsheet);
        }
    }

    void readerRefusesAPartWhoseChecksumFails()
    {
        const QString path = m_dir.filePath(QStringLiteral("bad-checksum.xlsx"));
        pltest::runPython(QStringLiteral("tests/platform/sheets/write_hostile.py"),
                          {QStringLiteral("bad-checksum"), path});
        // Any RuntimeError is caught, but its description must be exactly the damaged-sheet text.
        try {
            SheetReader::readFirstSheet(path);
            QFAIL("a damaged part must fail");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(error.description(), QStringLiteral("The sheet is damaged"));
        }
    }

    // A workbook whose parts declare more than the bounds is refused at once, saying the bound and what to do,
    // before any byte of those parts is read.
    void declaredSizesOverTheBoundsAreRefusedUnread_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("countRefusal"); // empty: the count reads the sheet
        QTest::addColumn<QString>("readRefusal");
        // Both refusals end with this text, which tells the user what to do.
        const QString split = QStringLiteral(": split the sheet into workbooks of fewer rows");
        const QString sheet = QStringLiteral(
                                  "Error 1004\r The sheet takes 200 MB once unpacked, over the bound of 96 MB")
                              + split;
        // The sheet alone is over its 96 MB bound, so the row count and the read both refuse it
        // with the same text.
        QTest::newRow("sheet declaring 200 MB") << "declared-big-sheet" << sheet << sheet;
        // The count reads the sheet alone, which is within the bounds.
        QTest::newRow("sheet and texts declaring 170 MB")
            << "declared-big-parts" << QString()
            << QStringLiteral("Error 1004\r The workbook takes 171 MB once unpacked, over the bound of 160 MB") + split;
    }

    void declaredSizesOverTheBoundsAreRefusedUnread()
    {
        QFETCH(QString, kind);
        QFETCH(QString, countRefusal);
        QFETCH(QString, readRefusal);
        const QString path = m_dir.filePath(kind + QStringLiteral(".xlsx"));
        pltest::runPython(QStringLiteral("tests/platform/sheets/write_hostile.py"), {kind, path});
        SheetReader reader(path);
        QList<int> progress;
        // Each reported percentage is recorded, and returning true lets the work go on; an empty
        // list afterwards shows no sheet bytes were read.
        reader.setProgress([&progress](int percent) {
            progress << percent;
            return true;
        });
        // An empty countRefusal means the count may read the sheet, which holds 2 used rows.
        if (countRefusal.isEmpty()) {
            QCOMPARE(reader.usedRowCount(), 2);
        } else {
            QCOMPARE(refusal([&reader] { reader.usedRowCount(); }), countRefusal);
            QCOMPARE(progress, QList<int>()); // no byte of the sheet was read
        }
        progress.clear();
        int rows = 0;
        // The row callback must never run and no progress may be reported, since the refusal comes
        // before any part is read.
        QCOMPARE(refusal([&] { reader.readRows(1, 100, 24, [&rows](const SheetRow &) { ++rows; }); }), readRefusal);
        QCOMPARE(progress, QList<int>());
        QCOMPARE(rows, 0);
    }

    // A full disk is said as such, with the folder to free room in, whichever way the rows are written; no
    // half-made file stays.
    void writerSaysWhenTheDiskIsFull_data()
    {
        QTest::addColumn<RowOrder>("order");
        QTest::newRow("top to bottom") << RowOrder::TopToBottom;
        QTest::newRow("any order") << RowOrder::Any;
    }

    void writerSaysWhenTheDiskIsFull()
    {
        QFETCH(RowOrder, order);
        pltest::ScratchDisk disk;
        PLTEST_NEED_SCRATCH_DISK(disk);
        const QString folder = disk.filePath(QStringLiteral("Exports"));
        QVERIFY(QDir().mkpath(folder));
        // The disk is filled only after the Exports folder exists, so the folder is there for the
        // error to name.
        disk.fill();
        const QString path = QDir(folder).filePath(QStringLiteral("Book List.xlsx"));
        // Writing 200 rows onto the full disk must fail at some write or at close; refusal catches
        // the error wherever it is thrown.
        const QString error = refusal([&] {
            SheetWriter writer(path, QString(), order);
            for (int row = 1; row <= 200; ++row)
                writer.writeText(row, 1, QStringLiteral("Title of book %1").arg(row));
            writer.close();
        });
        // The message names the folder, not the file, since the folder is where room has to be
        // freed.
        QCOMPARE(error, QStringLiteral("Error 61\r Disk full: no room left in ") + folder);
        QVERIFY(!QFileInfo::exists(path));
    }

private:
    // The error box text of what work throws, or "no error".
    template<typename Work>
    static QString refusal(Work work)
    {
        // Only RuntimeError is caught; any other exception ends the test.
        try {
            work();
        } catch (const pl::RuntimeError &error) {
            return error.messageText();
        }
        // A fixed text, so that when nothing was thrown, a comparison with an expected refusal
        // fails showing a readable value.
        return QStringLiteral("no error");
    }

    // The number format that date cells are written with; cells in this format read back as Date
    // cells.
    static CellStyle dateStyle()
    {
        CellStyle style;
        style.numberFormat = QStringLiteral("dd-mmm-yy");
        return style;
    }

    // Builds the sample workbook with Python on the first call and keeps the sheet it reads, so
    // later tests and data rows reuse it without running the script again.
    const Sheet &sampleSheet()
    {
        if (!m_sample) {
            const QString path = m_dir.filePath(QStringLiteral("sample.xlsx"));
            pltest::runPython(QStringLiteral("tests/platform/sheets/write_sample.py"), {path});
            m_sample = std::make_unique<Sheet>(SheetReader::readFirstSheet(path));
        }
        return *m_sample;
    }

    // Removed, with everything in it, when the test object is destroyed.
    QTemporaryDir m_dir;
    // Null until sampleSheet first runs, then kept for the life of the test object.
    std::unique_ptr<Sheet> m_sample;
};

QTEST_GUILESS_MAIN(TestSheets)
#include "tst_sheets.moc"

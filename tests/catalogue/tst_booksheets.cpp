// The book sheet: the export's layout as openpyxl reads it, and the import of sheets that openpyxl
// and the export wrote.

#include "catalogue/rules/BookSheetExport.h"
#include "catalogue/rules/BookSheetImport.h"
#include "catalogue/rules/ImportRowRange.h"
#include "platform/data/ValueText.h"
#include "platform/sheets/SheetReader.h"
#include "tests/catalogue/BookExchangeFixture.h"
#include "tests/support/PythonScript.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagelark;

namespace {

// Runs xlsx_describe.py on the file and returns its JSON. The tests read cells keyed by address
// (each with v, bold, size, align, fill, border, fmt), merged ranges, max_row and column widths
// from it.
QJsonObject describe(const QString &path)
{
    return pltest::runPythonJson(QStringLiteral("tests/support/xlsx_describe.py"), {path}).object();
}

} // namespace

class TestBookSheets : public QObject
{
    Q_OBJECT

private slots:
    // Set once for the whole test case: exported dates carry the matching dd-mmm-yy format, and
    // imported dates are stored as text like "05-Jan-24".
    void initTestCase() { pl::setShortDateFormat(QStringLiteral("dd-MMM-yy")); }

    void exportWritesTheLayout()
    {
        booktest::BookFiles files;
        files.addBook(1, QStringLiteral("101"));
        // Book 2 has a date text that is not a date and an empty cost, so the test can check how
        // the export handles cells that are not dates or numbers.
        files.addBook(2, QStringLiteral("102"), QStringLiteral("not a date"), QVariant());
        files.addBook(3, QStringLiteral("A-103"));
        files.company().execute(
            QStringLiteral("UPDATE Book SET title = 'A Textbook of Inorganic Chemistry' WHERE BookID = 3"));
        const QString path = m_dir.filePath(QStringLiteral("three.xlsx"));
        // write returns the number of books it put on the sheet; all three ids exist here, so 3.
        QCOMPARE(BookSheetExport(files.company()).write(path, QStringLiteral("Govt. College"), {1, 2, 3}), 3);

        const QJsonObject sheet = describe(path);
        const QJsonObject cells = sheet[u"cells"].toObject();
        // The company name and the "BOOK LIST" heading each span columns A to Q in rows 1 and 2.
        QCOMPARE(sheet[u"merged"].toArray(), (QJsonArray{QStringLiteral("A1:Q1"), QStringLiteral("A2:Q2")}));
        QCOMPARE(cells[u"A1"][u"v"].toString(), QStringLiteral("Govt. College"));
        QVERIFY(cells[u"A1"][u"bold"].toBool());
        QCOMPARE(cells[u"A1"][u"size"].toDouble(), 12.0);
        QCOMPARE(cells[u"A1"][u"align"].toString(), QStringLiteral("center"));
        QCOMPARE(cells[u"A2"][u"v"].toString(), QStringLiteral("BOOK LIST"));
        QCOMPARE(cells[u"A2"][u"align"].toString(), QStringLiteral("center"));
        const QStringList headers{"Sr. No.",   "Date",    "AccessionNo", "Title",   "Author",      "Subject",
                                  "Publisher", "Edition", "Year",        "Pages",   "Vol",         "Source",
                                  "BillNo",    "Cost",    "Class",       "BookNo",  "WithdrawlNo", "Remarks",
                                  "Location",  "Topic",   "ISBN",        "Barcode", "Category",    "Stream"};
        for (int c = 0; c < headers.size(); ++c) {
            // The column letter is built as 'A' + c, which works only for the first 26 columns;
            // the 24 headers run from A to X.
            const QJsonObject header = cells[QString(QChar(u'A' + c)) + u'3'].toObject();
            QCOMPARE(header[u"v"].toString(), headers[c]);
            QVERIFY(header[u"bold"].toBool());
            QCOMPARE(header[u"fill"].toString(), QStringLiteral("FFFFFFC0"));
            QCOMPARE(header[u"border"].toString(), QStringLiteral("thin"));
        }
        // Book rows start at row 4. Column A holds a running serial number, not the BookID.
        QCOMPARE(cells[u"A4"][u"v"].toDouble(), 1.0);
        // The describe script reports a true date cell as "date:" plus its ISO form, and the
        // cell's number format matches the short date format set in initTestCase.
        QCOMPARE(cells[u"B4"][u"v"].toString(), QStringLiteral("date:2024-01-05"));
        QCOMPARE(cells[u"B4"][u"fmt"].toString(), QStringLiteral("dd-mmm-yy"));
        QVERIFY(!cells[u"B4"][u"bold"].toBool());
        QCOMPARE(cells[u"C4"][u"v"].toString(), QStringLiteral("101"));
        QCOMPARE(cells[u"D4"][u"v"].toString(), QStringLiteral("Title 1"));
        QCOMPARE(cells[u"N4"][u"v"].toDouble(), 250.5);
        QCOMPARE(cells[u"R4"][u"v"].toString(), QStringLiteral("kept"));
        QCOMPARE(cells[u"V4"][u"v"].toString(), QStringLiteral("101"));
        QCOMPARE(cells[u"X4"][u"v"].toString(), QStringLiteral("Science"));
        // Q is WithdrawlNo. An empty value leaves no cell at all, rather than an empty string
        // cell.
        QVERIFY2(!cells.contains(u"Q4"), "an empty column gives an empty cell");
        // A date text that cannot be read as a date is written as plain text.
        QCOMPARE(cells[u"B5"][u"v"].toString(), QStringLiteral("not a date"));
        QVERIFY2(!cells.contains(u"N5"), "an empty cost stays empty");
        QCOMPARE(cells[u"A6"][u"v"].toDouble(), 3.0);
        // Three heading rows plus three books end at row 6.
        QCOMPARE(sheet[u"max_row"].toInt(), 6);

        const QJsonObject widths = sheet[u"widths"].toObject();
        // The export sets B to 11; openpyxl reports 0.7109375 more when it reads the width back.
        QCOMPARE(widths[u"B"].toDouble(), 11.0 + 0.7109375); // openpyxl reads the padding back
        QVERIFY2(widths[u"D"].toDouble() > 30, "a column is as wide as its longest text");
        QVERIFY2(widths[u"I"].toDouble() < 10, "a column of short texts stays narrow");
    }

    void exportSkipsGoneBooksAndWritesEmptyLists()
    {
        booktest::BookFiles files;
        files.addBook(1, QStringLiteral("101"));
        files.addBook(3, QStringLiteral("103"));
        const QString gap = m_dir.filePath(QStringLiteral("gap.xlsx"));
        // Ids are written in the order given, so 103 comes first. Id 2 has no book and is skipped
        // without leaving a gap in the serial numbers, and write returns 2.
        QCOMPARE(BookSheetExport(files.company()).write(gap, QStringLiteral("C"), {3, 2, 1}), 2);
        const QJsonObject cells = describe(gap)[u"cells"].toObject();
        QCOMPARE(cells[u"A4"][u"v"].toDouble(), 1.0);
        QCOMPARE(cells[u"C4"][u"v"].toString(), QStringLiteral("103"));
        QCOMPARE(cells[u"A5"][u"v"].toDouble(), 2.0);
        QCOMPARE(cells[u"C5"][u"v"].toString(), QStringLiteral("101"));

        const QString empty = m_dir.filePath(QStringLiteral("empty.xlsx"));
        // An empty id list still writes the title and header rows, so max_row is 3 and the last
        // header, Stream, sits in X3.
        QCOMPARE(BookSheetExport(files.company()).write(empty, QStringLiteral("C"), {}), 0);
        const QJsonObject sheet = describe(empty);
        QCOMPARE(sheet[u"max_row"].toInt(), 3);
        QCOMPARE(sheet[u"cells"][u"X3"][u"v"].toString(), QStringLiteral("Stream"));
    }

    void exportFilesNeverOverwrite()
    {
        const QString folder = m_dir.filePath(QStringLiteral("Exports"));
        const QDateTime moment(QDate(2024, 1, 5), QTime(14, 30, 0));
        // The name is "Book List" plus the moment as yyyy-MM-dd HH.mm.ss, in a folder the test
        // never creates itself.
        const QString first = BookSheetExport::reserveExportFile(folder, moment);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("Book List 2024-01-05 14.30.00.xlsx"));
        QFile existing(first);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("earlier export");
        existing.close();
        // Once a file of that name exists, " (2)" is added. The second file exists as soon as its
        // name is returned, so the third call moves on to " (3)".
        const QString second = BookSheetExport::reserveExportFile(folder, moment);
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Book List 2024-01-05 14.30.00 (2).xlsx"));
        QVERIFY(QFileInfo(second).exists());
        QCOMPARE(BookSheetExport::reserveExportFile(folder, moment).right(9), QStringLiteral(" (3).xlsx"));
        // 14 is the length of "earlier export", so the earlier file was left untouched.
        QCOMPARE(QFileInfo(first).size(), qint64(14));
    }

    // One reading of the From and To boxes for the book and the card import.
    void importRange_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("onTo");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Each row holds the From and To texts, the expected refusal (empty when the range is
        // usable), whether that refusal points at the To box, and the expected first and last
        // rows.
        QTest::newRow("usable") << "4"
                                << "10"
                                << "" << false << 4 << 10;
        QTest::newRow("one row") << "7"
                                 << "7"
                                 << "" << false << 7 << 7;
        QTest::newRow("3.7 rounds up") << "3.7"
                                       << "10"
                                       << "" << false << 4 << 10;
        QTest::newRow("3.2 rounds down") << "3.2"
                                         << "9.6"
                                         << "" << false << 3 << 10;
        // Leading spaces and trailing words are tolerated. 4.5 rounds to the even 4 and 5.5 to the
        // even 6.
        QTest::newRow("a half goes to the even row") << " 4.5 rows"
                                                     << "5.5"
                                                     << "" << false << 4 << 6;
        // 40000 is past the largest 16-bit signed value (32767), so the rows must be held in wider
        // integers.
        QTest::newRow("past a 16-bit row") << "4"
                                           << "40000"
                                           << "" << false << 4 << 40000;
        QTest::newRow("empty From") << ""
                                    << "5"
                                    << "Enter From Row No. of Entries" << false << 0 << 0;
        QTest::newRow("empty To") << "4"
                                  << ""
                                  << "Enter To Row No. of Entries" << true << 0 << 0;
        QTest::newRow("From after To") << "7"
                                       << "5"
                                       << "From Row No. cannot be greater than To Row No." << false << 0 << 0;
        // 5.6 rounds to 6 and 5.4 to 5, so From only ends up after To once both are rounded.
        QTest::newRow("From after To once rounded")
            << "5.6"
            << "5.4"
            << "From Row No. cannot be greater than To Row No." << false << 0 << 0;
        QTest::newRow("From not a number")
            << "abc"
            << "5"
            << "From Row No. must be a row of the sheet (1 to 1048576)" << false << 0 << 0;
        QTest::newRow("From rounds to 0")
            << "0.4"
            << "5"
            << "From Row No. must be a row of the sheet (1 to 1048576)" << false << 0 << 0;
        // 1048576 is the last row of an xlsx sheet.
        QTest::newRow("To past the sheet") << "1"
                                           << "2000000"
                                           << "To Row No. must be a row of the sheet (1 to 1048576)" << true << 0 << 0;
    }

    void importRange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        // fromTexts returns either a refusal, with its text and the box it belongs to, or the
        // rounded From and To rows.
        const ImportRowRange range = ImportRowRange::fromTexts(from, to);
        QCOMPARE(range.refusal ? range.refusal->text : QString(), refusal);
        if (!refusal.isEmpty()) {
            // Which box is named is checked only when there is a refusal; the row numbers are
            // checked only when there is none.
            QTEST(range.refusal->field == ImportRowField::To, "onTo");
            return;
        }
        QTEST(range.from, "first");
        QTEST(range.to, "last");
    }

    void importsAnOpenpyxlSheet()
    {
        booktest::BookFiles files;
        files.addBook(1, QStringLiteral("OLD-1"));
        const QString path = m_dir.filePath(QStringLiteral("typed.xlsx"));
        pltest::runPython(QStringLiteral("tests/catalogue/sheets/write_import.py"), {path});
        // usedRowCount counts the rows from the first used row to the last, here rows 3 to 11,
        // which gives 9.
        QCOMPARE(BookSheetImport::usedRowCount(path), 9); // rows 3 to 11

        // Rows 4 to 10 are seven rows: three added, one blank, one without an accession number and
        // two whose accession number is already taken. That accounts for every row, the two
        // duplicates being checked against the books already stored and those added earlier in the
        // run.
        const BookImportResult result = BookSheetImport(files.company()).run(path, 4, 10);
        QCOMPARE(result.added, 3);
        QCOMPARE(result.blankRows, QList<int>{6});
        QCOMPARE(result.withoutAccession, QList<int>{7});
        QCOMPARE(result.duplicateAccession, (QList<int>{8, 9}));
        QCOMPARE(result.message(),
                 QStringLiteral("3 records sucessfully fetched"
                                "\r1 blank row skipped (row 6)"
                                "\r1 row without an accession number skipped (row 7)"
                                "\r2 rows whose accession number is already entered skipped (row 8, 9)"));

        // Book 1 is the fixture's OLD-1, so the imported books are those above it, and their keys
        // continue at 2, 3 and 4.
        pl::Recordset books = files.company().query(QStringLiteral(
            "SELECT BookID, Date, AccessionNo, title, Author, Year, Pages, Cost, Remarks, OT11, OT14, Status, IssueID, "
            "Name, RollNo, CardID, CardNo, IssueDate FROM Book WHERE BookID > 1 ORDER BY BookID"));
        QVERIFY(books.next());
        QCOMPARE(books.key(QStringLiteral("BookID")), 2);
        QCOMPARE(books.text(QStringLiteral("Date")), QStringLiteral("05-Jan-24"));
        QCOMPARE(books.text(QStringLiteral("AccessionNo")), QStringLiteral("501"));
        QCOMPARE(books.text(QStringLiteral("Year")), QStringLiteral("2019"));
        QCOMPARE(books.text(QStringLiteral("Pages")), QStringLiteral("320"));
        QCOMPARE(books.number(QStringLiteral("Cost")), 250.5);
        QCOMPARE(books.text(QStringLiteral("OT11")), QStringLiteral("Rack 4"));
        QCOMPARE(books.text(QStringLiteral("OT14")), QStringLiteral("B501"));
        // The import fills the issue columns itself: status Available, zero ids and numbers, and
        // an empty name and issue date rather than NULL.
        QCOMPARE(books.text(QStringLiteral("Status")), QStringLiteral("Available"));
        QCOMPARE(books.number(QStringLiteral("IssueID")), 0.0);
        QCOMPARE(books.text(QStringLiteral("Name")), QString());
        QVERIFY(!books.isNull(QStringLiteral("Name")));
        QCOMPARE(books.number(QStringLiteral("CardNo")), 0.0);
        QVERIFY(!books.isNull(QStringLiteral("IssueDate")));
        QVERIFY(books.next());
        QCOMPARE(books.key(QStringLiteral("BookID")), 3);
        QCOMPARE(books.text(QStringLiteral("Date")), QStringLiteral("12-Feb-24"));
        QCOMPARE(books.text(QStringLiteral("AccessionNo")), QStringLiteral("502A"));
        // A cost that is not a number, such as "Rs 40", is stored as 0.
        QCOMPARE(books.number(QStringLiteral("Cost")), 0.0); // "Rs 40"
        QCOMPARE(books.text(QStringLiteral("Remarks")), QStringLiteral("gift"));
        QCOMPARE(books.text(QStringLiteral("Author")), QString());
        QVERIFY(books.next());
        QCOMPARE(books.key(QStringLiteral("BookID")), 4);
        QCOMPARE(books.text(QStringLiteral("AccessionNo")), QStringLiteral("503"));
        QCOMPARE(books.number(QStringLiteral("Cost")), 12.5);
        QVERIFY(!books.next());
    }

    void exportedSheetImportsBack()
    {
        booktest::BookFiles files;
        files.addBook(1, QStringLiteral("101"));
        // Book 2 has a two-digit-year date and a fractional cost, and book 5 has a date given as
        // typed text; both must survive the round trip exactly.
        files.addBook(2, QStringLiteral("102"), QStringLiteral("31-Dec-99"), 0.75);
        files.addBook(5, QStringLiteral("A-105"), QStringLiteral("as typed"));
        const QString columns = QStringLiteral(
            "Date, AccessionNo, title, Author, Subject, Publisher, Edition, Year, Pages, VOL, Source, BillNo, Cost, "
            "Class, BookNo, WithdrawlNo, Remarks, OT11, OT12, OT13, OT14, OT15, OT16");
        // Reads the same columns of every book as text joined by '|', in BookID order, so the
        // books before the export and after the import can be compared as whole lists of strings.
        const auto rows = [&files, &columns] {
            QStringList out;
            pl::Recordset r = files.company().query(QStringLiteral("SELECT %1 FROM Book ORDER BY BookID").arg(columns));
            while (r.next()) {
                QStringList values;
                for (int i = 0; i < r.fieldCount(); ++i)
                    values << r.value(i).toString();
                out << values.join(u'|');
            }
            return out;
        };
        const QStringList before = rows();
        const QString path = m_dir.filePath(QStringLiteral("roundtrip.xlsx"));
        BookSheetExport(files.company()).write(path, QStringLiteral("C"), {1, 2, 5});
        files.company().execute(QStringLiteral("DELETE FROM Book"));

        const int used = BookSheetImport::usedRowCount(path);
        // Three heading rows plus three books, so the import runs from row 4 to row 6.
        QCOMPARE(used, 6);
        const BookImportResult result = BookSheetImport(files.company()).run(path, 4, used);
        QCOMPARE(result.added, 3);
        QCOMPARE(result.skipped(), 0);
        QCOMPARE(rows(), before);

        // Importing the same sheet again adds nothing: every accession is there already.
        const BookImportResult again = BookSheetImport(files.company()).run(path, 4, used);
        QCOMPARE(again.added, 0);
        // All three rows are reported by their sheet rows, 4 to 6, as already entered.
        QCOMPARE(again.duplicateAccession, (QList<int>{4, 5, 6}));
    }

    void failedImportAddsNothingAndNamesTheRow()
    {
        booktest::BookFiles files;
        // This trigger is not TEMP, so it refuses accession 503 for any connection that inserts
        // books into this file.
        files.company().execute(
            QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Book WHEN NEW.AccessionNo = '503' "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        const QString path = m_dir.filePath(QStringLiteral("failing.xlsx"));
        pltest::runPython(QStringLiteral("tests/catalogue/sheets/write_import.py"), {path});
        try {
            BookSheetImport(files.company()).run(path, 4, 11);
            QFAIL("the refused row must end the import");
        } catch (const pl::RuntimeError &error) {
            // The error names the sheet row that failed. The count of 0 afterwards shows the rows
            // imported before row 10 were rolled back.
            QVERIFY2(error.description().startsWith(QStringLiteral("Row 10: ")), qPrintable(error.description()));
        }
        QCOMPARE(files.count(files.company(), QStringLiteral("Book")), 0);
    }

    // What a stopped import says, the book and the card import alike: the error and that nothing was
    // imported; only when a row's own values stopped it, which row to mend before the same rows go again.
    void aFailedImportSaysNothingWasImported_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        // Each row holds the kind of record, the range asked for, which error the step throws and
        // the full message expected. A row is named only for errors from the row's own values: the
        // runtime errors and the constraint error. Busy, locked, password and full-disk errors
        // name no row.
        QTest::newRow("a card number refused at row 6") << "card" << 4 << 6 << "card number"
                                                        << "Error 13\r Row 6: Enter Card No.\rNo card was imported. "
                                                           "Once row 6 is mended, rows 4 to 6 can be imported again.";
        QTest::newRow("a value the table refuses, one row asked")
            << "book" << 6 << 6 << "refused value"
            << "Error 19\r Row 6: refused\rNo book was imported. Once row 6 is mended, row 6 can be imported again.";
        // No fault of the row: mending it would change nothing.
        QTest::newRow("the data file held by another program")
            << "book" << 4 << 6 << "busy"
            << "The data file is in use by another program, so no book was imported.\r"
               "Try again once that program is done with it.";
        QTest::newRow("the data file locked within this program")
            << "card" << 4 << 6 << "locked"
            << "The data file is in use by another program, so no card was imported.\r"
               "Try again once that program is done with it.";
        // The program's own error 5 is no busy file, a data error numbered 5 without the engine's code neither.
        QTest::newRow("error 5 of the program")
            << "book" << 4 << 6 << "procedure call"
            << "Error 5\r Row 6: Invalid procedure call\rNo book was imported. Once row 6 is mended, rows 4 to 6 "
               "can be imported again.";
        QTest::newRow("an empty data password setting")
            << "card" << 4 << 6 << "password"
            << "Error 5\r The data password setting is empty.\rNo card was imported.";
        QTest::newRow("a full disk") << "card" << 4 << 6 << "full"
                                     << "Error 13\r database or disk is full\rNo card was imported.";
    }
    void aFailedImportSaysNothingWasImported()
    {
        QFETCH(QString, record);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, failure);
        QFETCH(QString, message);
        // DbError's third argument puts the extended code in the second byte above the primary
        // code, as SQLite's extended result codes do; 19 | (7 << 8) is the constraint code with
        // the trigger variant.
        const auto fail = [&failure] {
            if (failure == QLatin1String("card number"))
                throw pl::RuntimeError(pl::ErrorNumber::TypeMismatch, QStringLiteral("Enter Card No."));
            if (failure == QLatin1String("refused value"))
                throw pl::DbError(19, QStringLiteral("refused"), 19 | (7 << 8)); // a trigger's abort
            if (failure == QLatin1String("busy"))
                throw pl::DbError(5, QStringLiteral("database is locked"), 5 | (2 << 8)); // busy: a snapshot gone stale
            if (failure == QLatin1String("locked"))
                throw pl::DbError(6, QStringLiteral("database table is locked"), 6);
            if (failure == QLatin1String("procedure call"))
                throw pl::RuntimeError(pl::ErrorNumber::InvalidProcedureCall, QStringLiteral("Invalid procedure call"));
            if (failure == QLatin1String("password"))
                throw pl::DbError(pl::ErrorNumber::InvalidProcedureCall,
                                  QStringLiteral("The data password setting is empty."));
            throw pl::DbError(13, QStringLiteral("database or disk is full"), 13);
        };
        try {
            // storeSheetRow runs the step for sheet row 6 and passes its error on.
            // importFailedMessage then builds the text from the record kind, the range and that
            // error.
            storeSheetRow(6, fail);
            QFAIL("the step must fail");
        } catch (const pl::RuntimeError &error) {
            QCOMPARE(importFailedMessage(record, from, to, error), message);
        }
    }

    void longCellsAreCutToTheBookWindowsBoxes()
    {
        booktest::BookFiles files;
        const QString path = m_dir.filePath(QStringLiteral("long.xlsx"));
        bool written = false;
        // writeRows calls the lambda for each data row until it returns false. Row indices follow
        // the header order from 0, so 2 is AccessionNo, 3 Title, 4 Author and 20 ISBN.
        BookSheetExport::writeRows(path, QStringLiteral("C"), [&written](BookSheetExport::Row &row) {
            if (written)
                return false;
            written = true;
            row[2] = QString(60, u'7');        // accession: the box takes 50
            row[3] = QString(300, u't');       // title: 255
            row[4] = QStringLiteral("Author"); // fits
            row[20] = QString(51, u'9');       // ISBN: 50
            return true;
        });
        const BookImportResult result = BookSheetImport(files.company()).run(path, 4, 4);
        QCOMPARE(result.added, 1);
        // The accession, title and ISBN were cut and Author was not, giving three cut cells, each
        // counted once.
        QCOMPARE(result.cutCells, 3);
        QCOMPARE(result.message(), QStringLiteral("1 records sucessfully fetched"
                                                  "\r3 cells were longer than their boxes take and were cut"));
        pl::Recordset book = files.company().query(QStringLiteral("SELECT AccessionNo, title, Author, OT13 FROM Book"));
        QVERIFY(book.next());
        QCOMPARE(book.text(QStringLiteral("AccessionNo")), QString(50, u'7'));
        QCOMPARE(book.text(QStringLiteral("title")), QString(255, u't'));
        QCOMPARE(book.text(QStringLiteral("Author")), QStringLiteral("Author"));
        // The ISBN column is stored in OT13.
        QCOMPARE(book.text(QStringLiteral("OT13")), QString(50, u'9'));
        // A count of one gives the singular wording.
        BookImportResult one;
        one.cutCells = 1;
        QVERIFY(one.message().endsWith(QStringLiteral("\r1 cell was longer than its box takes and was cut")));
    }

    void aCancelledImportAddsNothing()
    {
        booktest::BookFiles files;
        const QString path = m_dir.filePath(QStringLiteral("cancelled.xlsx"));
        int next = 0;
        // 5000 books go on rows 4 to 5003, enough for the import to report its progress several
        // times.
        BookSheetExport::writeRows(path, QStringLiteral("C"), [&next](BookSheetExport::Row &row) {
            if (next == 5000)
                return false;
            ++next;
            row[2] = QString::number(next);
            row[3] = QStringLiteral("Title %1").arg(next);
            return true;
        });
        QList<int> seen;
        // The callback gets a percentage and returns whether to go on. The third call sees a size
        // of 3 and returns false, which cancels the read.
        const auto cancelAtTheThird = [&seen](int percent) {
            seen << percent;
            return seen.size() < 3;
        };
        QVERIFY_THROWS_EXCEPTION(pl::sheets::SheetReadCancelled,
                                 BookSheetImport(files.company()).run(path, 4, 5003, cancelAtTheThird));
        QCOMPARE(seen.size(), 3);
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
        // The cancelled read throws SheetReadCancelled, and no book is left behind.
        QCOMPARE(files.count(files.company(), QStringLiteral("Book")), 0);

        seen.clear();
        const BookImportResult result = BookSheetImport(files.company()).run(path, 4, 5003, [&seen](int percent) {
            seen << percent;
            return true;
        });
        QCOMPARE(result.added, 5000);
        QVERIFY(seen.size() > 3);
        // All 5000 books are added. The last percentage reported is above 50 and at most 99, so
        // the callback is never called with 100.
        QVERIFY(seen.last() > 50 && seen.last() <= 99);
    }

private:
    // A single temporary folder for the whole test case, removed together with the test object.
    QTemporaryDir m_dir;
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestBookSheets)
#include "tst_booksheets.moc"

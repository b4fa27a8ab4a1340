// The book list's Export, Import panel, Print and Sticker buttons, driven through the window.

#include "catalogue/rules/BookSheetExport.h"
#include "catalogue/rules/LabelRows.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "core/windows/controls/PageLinkBar.h"
#include "core/windows/preview/frmPrint1.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Settings.h"
#include "platform/report/ReportPageView.h"
#include "platform/sheets/SheetReader.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/catalogue/BookFixture.h"
#include "tests/support/PythonScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

using namespace pagelark;
using namespace booktest;

namespace {

// Keeps a picture of the screen when PAGELARK_SCREENSHOTS names a folder (run under a real display).
void screenshot(QWidget *window, const QString &name)
{
    // An empty or unset variable returns at once, so ordinary test runs take no pictures.
    const QString folder = qEnvironmentVariable("PAGELARK_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    // Gives the window time to paint before the grab.
    QTest::qWait(300);
    // The offscreen platform has no screen to grab, so there the window draws itself; on a real
    // display the whole primary screen is taken.
    const bool realDisplay = QGuiApplication::platformName() != QLatin1String("offscreen");
    const QPixmap shot = realDisplay ? QGuiApplication::primaryScreen()->grabWindow(0) : window->grab();
    QVERIFY(shot.save(QDir(folder).filePath(name)));
}

// The print preview window registered under its class name; the refusal case checks it for null
// before use.
frmPrint1 *preview()
{
    return pl::WindowRegistry::instance().window<frmPrint1>(QStringLiteral("frmPrint1"));
}

// The label rows the last Sticker wrote, as "CakeID=FileName".
QStringList labelRows()
{
    QStringList rows;
    // Ordered by rowid, the rows come back in the order the Sticker button wrote them, which the
    // label lists in the tests compare exactly.
    pl::Recordset found = pl::required(program().LabelDb)
                              .query(QStringLiteral("SELECT CakeID, FileName FROM Cake ORDER BY rowid"));
    while (found.next())
        rows << found.text(QStringLiteral("CakeID")) + u'=' + found.text(QStringLiteral("FileName"));
    return rows;
}

// The BookIDs of the checked rows, top to bottom, so a test can see which ticks survive a reload,
// a page change or a deletion.
QStringList tickedKeys(const QTreeWidget *list)
{
    QStringList keys;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            keys << QString::number(frmBookList::bookKeyOf(list->topLevelItem(i)));
    }
    return keys;
}

// A double-click on the book's row, as a librarian opens it in the book entry window.
frmBook *openFromList(QTreeWidget *list, qint64 key)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        // Rows are matched by BookID, not position; when no row holds the key the function returns
        // nullptr.
        if (frmBookList::bookKeyOf(item) != key)
            continue;
        const QPoint where = list->visualItemRect(item).center();
        // The single click comes before the double-click, the order a real pointer sends, so the
        // row is selected when the double-click arrives.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
        return pl::WindowRegistry::instance().loaded<frmBook>();
    }
    return nullptr;
}

// A valid Code 39 text of 49 characters, "%" included: one more than a label takes.
const QString LongBarcode = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%0123456");

} // namespace

class TestBookListOutput : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts a fresh program on the template company with three books: 1 and 2 have
    // barcodes, one of them holding a "/", and 3 has none, so Sticker makes labels for at most two
    // of them.
    void init()
    {
        m_session = startWithCompany();
        // The company name is what the export writes in its first cell.
        db().execute(QStringLiteral(
            "INSERT INTO Company (CompanyName, Address, city) VALUES ('Test Library', 'Mall Road', 'Ludhiana')"));
        addBook(1, QStringLiteral("101"), QStringLiteral("Optics"), QStringLiteral("B101"));
        addBook(2, QStringLiteral("102"), QStringLiteral("Heat"), QStringLiteral("b/102"));
        addBook(3, QStringLiteral("103"), QStringLiteral("Sound"));
        m_list = showWindow<frmBookList>();
    }

    // The window pointer is dropped before the session ends, so no test sees a window from an
    // earlier test.
    void cleanup()
    {
        m_list = nullptr;
        m_session.reset();
    }

    void exportWritesEveryListedBookAndOpensTheFile()
    {
        // Book 2 is ticked only to show that the export ignores ticks.
        tick(m_list->Lv1, QStringLiteral("2"));
        m_list->cmdExport->click();
        auto &prompts = m_session->prompts();
        // The scripted prompts record the file the shell was asked to open instead of opening it.
        QCOMPARE(prompts.opened.size(), 1);
        const QString path = prompts.opened.first();
        QCOMPARE(QFileInfo(path).dir().absolutePath(),
                 QDir(m_session->home().file(QStringLiteral("Exports"))).absolutePath());
        QVERIFY(prompts.shown.empty());
        const pl::sheets::Sheet sheet = pl::sheets::SheetReader::readFirstSheet(path);
        QCOMPARE(sheet.text(1, 1), QStringLiteral("Test Library"));
        // Three title rows, then one row per book: the three books land on rows 4, 5 and 6, with
        // book 3's title on row 6.
        QCOMPARE(sheet.lastUsedRow(), 6); // all three books, ticked or not
        QCOMPARE(sheet.text(6, 4), QStringLiteral("Sound"));

        // A second export gets a new path and leaves the first file in place.
        m_list->cmdExport->click();
        QCOMPARE(prompts.opened.size(), 2);
        QVERIFY(prompts.opened.at(1) != path);
        QVERIFY(QFileInfo::exists(path));
    }

    void anExportNoProgramOpensSaysWhereItIs()
    {
        auto &prompts = m_session->prompts();
        // Makes the scripted shell report that no program opened the file, which makes the window
        // show the saved path.
        prompts.shellOpens = false;
        m_list->cmdExport->click();
        QCOMPARE(prompts.opened.size(), 1);
        const QString path = prompts.opened.first();
        // The file name carries the date and the time, with dots between hours, minutes and
        // seconds.
        static const QRegularExpression name(
            QStringLiteral("^Book List \\d{4}-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d\\.xlsx$"));
        QVERIFY2(name.match(QFileInfo(path).fileName()).hasMatch(), qPrintable(path));
        // "\r" splits the message box text into lines.
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("The book list has been saved as\r") + path);
        QCOMPARE(prompts.lastMessage().icon, pl::MessageIcon::Information);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void importPanelAddsTheRowsOfTheChosenWorkbook()
    {
        const QString path = m_session->home().file(QStringLiteral("typed.xlsx"));
        // A Python script writes the workbook, so the import reads a file the program did not
        // write itself.
        pltest::runPython(QStringLiteral("tests/catalogue/sheets/write_import.py"), {path});
        SheetImportPanel *panel = m_list->fraImport;
        m_list->cmdImport->click();
        QVERIFY(!panel->isHidden());

        auto &prompts = m_session->prompts();
        prompts.files.push_back(path);
        panel->cmdSelectExcelFile->click();
        // The file request is made once, with the dialog title the panel passes.
        QCOMPARE(prompts.fileRequests, QStringList{QStringLiteral("Select Only Excel File")});
        QCOMPARE(panel->txtPath->text(), path);
        // Choosing the file fills To with the workbook's used row count, 9 here.
        QCOMPARE(panel->txtToRow->text(), QStringLiteral("9"));
        screenshot(mainWindow(), QStringLiteral("booklist-import.png"));

        // From 7 against To 5 is refused before anything is read, and the panel stays open.
        panel->txtFromRow->setText(QStringLiteral("7"));
        panel->txtToRow->setText(QStringLiteral("5"));
        panel->cmdImportData->click();
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("From Row No. cannot be greater than To Row No."));
        QCOMPARE(prompts.lastMessage().icon, pl::MessageIcon::Information);
        QVERIFY(!panel->isHidden());

        panel->txtFromRow->setText(QStringLiteral("4"));
        panel->txtToRow->setText(QStringLiteral("11"));
        panel->cmdImportData->click();
        // Rows 4 to 11 give five books and one blank row; with the three books from init the
        // company then holds 8.
        QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("5 records sucessfully fetched\r1 blank row")),
                 qPrintable(prompts.lastMessage().text));
        // The success box carries the program's title; the failure below has an empty title
        // instead.
        QCOMPARE(prompts.lastMessage().shownTitle(), pl::ProgramTitle);
        QVERIFY(panel->isHidden());
        QCOMPARE(bookCount(), 8);
        // The first imported row takes BookID 4, and imported books are stored as Available.
        QCOMPARE(bookValue(4, QStringLiteral("AccessionNo")).toString(), QStringLiteral("501"));
        QCOMPARE(bookValue(4, QStringLiteral("Status")).toString(), QStringLiteral("Available"));

        // A cancelled dialog reads the same workbook again; a file that is no workbook fails the import.
        panel->txtToRow->setText(QStringLiteral("2"));
        panel->cmdSelectExcelFile->click();
        QCOMPARE(panel->txtToRow->text(), QStringLiteral("9"));
        // A text file with a workbook's extension: choosing it leaves To at 9, and the import then
        // fails with the spreadsheet error text and adds nothing.
        const QString notBook = m_session->home().file(QStringLiteral("notes.xlsx"));
        QFile file(notBook);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain text");
        file.close();
        prompts.files.push_back(notBook);
        panel->cmdSelectExcelFile->click();
        QCOMPARE(panel->txtToRow->text(), QStringLiteral("9"));
        m_list->cmdImport->click();
        panel->cmdImportData->click();
        QVERIFY2(prompts.lastMessage().text.startsWith(QStringLiteral("Error 1004\r ")),
                 qPrintable(prompts.lastMessage().text));
        QVERIFY2(prompts.lastMessage().text.endsWith(QStringLiteral("\rNo book was imported.")),
                 qPrintable(prompts.lastMessage().text));
        QCOMPARE(prompts.lastMessage().title, std::optional<QString>(QString()));
        QVERIFY(!panel->isHidden());
        QCOMPARE(bookCount(), 8);
    }

    // The import runs off the window's thread under a progress bar; Cancel leaves the company as it was.
    void aCancelledImportAddsNothing()
    {
        // 20000 data rows under the export's three title rows make a workbook slow enough to read
        // that the progress dialog is up when the queued click arrives.
        const QString path = m_session->home().file(QStringLiteral("many.xlsx"));
        int next = 0;
        BookSheetExport::writeRows(path, QStringLiteral("Library"), [&next](BookSheetExport::Row &row) {
            // Returning false ends the sheet; each earlier call fills columns 2 and 3 of one row.
            if (next == 20000)
                return false;
            ++next;
            row[2] = QStringLiteral("C%1").arg(next);
            row[3] = QStringLiteral("Title %1 of a sheet long enough to take a while to read").arg(next);
            return true;
        });
        SheetImportPanel *panel = m_list->fraImport;
        m_list->cmdImport->click();
        bool progressShown = false;
        // The zero-time timer fires inside the modal progress dialog's event loop, so it finds the
        // dialog as the active modal widget and clicks its push button, the Cancel.
        const auto cancelSoon = [&progressShown] {
            QTimer::singleShot(0, [&progressShown] {
                auto *progress = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
                progressShown = progress && progress->isVisible();
                if (auto *cancel = progress ? progress->findChild<QPushButton *>() : nullptr)
                    cancel->click();
            });
        };
        // The file choice counts the rows the same way, and a cancelled count leaves To as it was.
        panel->txtToRow->setText(QStringLiteral("2"));
        m_session->prompts().files.push_back(path);
        cancelSoon();
        panel->cmdSelectExcelFile->click();
        QVERIFY(progressShown);
        // The cancelled count keeps the 2 typed into To.
        QCOMPARE(panel->txtToRow->text(), QStringLiteral("2"));
        m_session->prompts().files.push_back(path);
        panel->cmdSelectExcelFile->click();
        // Counted to the end, To gets 20003: 3 title rows plus 20000 books.
        QCOMPARE(panel->txtToRow->text(), QStringLiteral("20003"));

        panel->txtFromRow->setText(QStringLiteral("4"));
        progressShown = false;
        cancelSoon();
        // Exactly one message is expected from the cancelled import, so the count of shown boxes
        // is taken before it.
        const std::size_t messages = m_session->prompts().shown.size();
        panel->cmdImportData->click();
        QVERIFY(progressShown);
        QCOMPARE(m_session->prompts().shown.size(), messages + 1);
        QCOMPARE(m_session->prompts().lastMessage().text,
                 QStringLiteral("The import was cancelled: no book was imported."));
        QCOMPARE(bookCount(), 3);
        QVERIFY(!panel->isHidden());
        // No modal widget is left behind after the cancel.
        QVERIFY(!QApplication::activeModalWidget());

        // Run to its end, the same import adds every row.
        panel->cmdImportData->click();
        QVERIFY2(
            m_session->prompts().lastMessage().text.startsWith(QStringLiteral("20000 records sucessfully fetched")),
            qPrintable(m_session->prompts().lastMessage().text));
        // 3 books from init plus 20000 imported gives 20003.
        QCOMPARE(bookCount(), 20003);
    }

    void emptyRowBoxesAreRefusedWithFocus()
    {
        SheetImportPanel *panel = m_list->fraImport;
        // Focus checks need the main window active; an inactive window reports no focus widget.
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        m_list->cmdImport->click();
        panel->cmdImportData->click();
        auto &prompts = m_session->prompts();
        // Each empty row box is refused in turn, From first, and focus moves to the box that needs
        // a value.
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Enter From Row No. of Entries"));
        QCOMPARE(QApplication::focusWidget(), panel->txtFromRow);
        panel->txtFromRow->setText(QStringLiteral("4"));
        panel->cmdImportData->click();
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Enter To Row No. of Entries"));
        QCOMPARE(QApplication::focusWidget(), panel->txtToRow);
    }

    void printPreviewsTheTickedBooks()
    {
        tick(m_list->Lv1, QStringLiteral("3"));
        // Book 3 is ticked before book 1, yet the report lists 101 before 103: the report follows
        // list order, not the order of the ticks.
        tick(m_list->Lv1, QStringLiteral("1"));
        m_list->cmdPrint->click();
        QVERIFY(m_session->prompts().shown.empty());
        frmPrint1 *window = preview();
        QVERIFY(window->isVisible());
        QVERIFY(window->lblRPTFileName->text().endsWith(QStringLiteral("BookList.rpt")));
        // The book list opens at 115 percent with its Print button; labels open at 100 percent
        // without one.
        QCOMPARE(window->CRViewer1->zoomPercent(), 115);
        QVERIFY(!window->cmdPrint->isHidden());
        screenshot(mainWindow(), QStringLiteral("booklist-print.png"));
        const pl::ReportData data = window->report()->data();
        QCOMPARE(data.rows.size(), 2);
        QCOMPARE(data.value(0, data.columnIndex(QStringLiteral("T3"))).toString(), QStringLiteral("101"));
        QCOMPARE(data.value(1, data.columnIndex(QStringLiteral("T3"))).toString(), QStringLiteral("103"));
    }

    void stickerPreviewsLabelsWithoutPrint()
    {
        tick(m_list->Lv1, QStringLiteral("1"));
        tick(m_list->Lv1, QStringLiteral("2"));
        // Book 3's row is ticked too, yet only two report rows and two picture files follow.
        tick(m_list->Lv1, QStringLiteral("3")); // no barcode: no label
        m_list->cmdSticker->click();
        QVERIFY(m_session->prompts().shown.empty());
        frmPrint1 *window = preview();
        QVERIFY(window->lblRPTFileName->text().endsWith(QStringLiteral("Catalogue.rpt")));
        QCOMPARE(window->CRViewer1->zoomPercent(), 100);
        QVERIFY(window->cmdPrint->isHidden());
        screenshot(mainWindow(), QStringLiteral("booklist-labels.png"));
        QCOMPARE(window->report()->data().rows.size(), 2);
        QVERIFY(QFileInfo::exists(m_session->home().file(QStringLiteral("Bar/B101.jpg"))));
        // The "/" of "b/102" becomes "%2F" in the picture's file name.
        QVERIFY(QFileInfo::exists(m_session->home().file(QStringLiteral("Bar/b%2F102.jpg"))));

        // Nothing ticked still opens the (empty) catalogue.
        for (int i = 0; i < m_list->Lv1->topLevelItemCount(); ++i)
            m_list->Lv1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        // With nothing ticked the preview still opens, empty and without a message.
        m_list->cmdSticker->click();
        QCOMPARE(preview()->report()->data().rows.size(), 0);
        QVERIFY(m_session->prompts().shown.empty());
    }

    // An ISBN-13 gets its label; a barcode longer than a label across the page gets none, and with
    // only such books ticked there is nothing to preview: the message names the book and the limit.
    void stickerNamesBarcodesTooLongForAnyLabel()
    {
        // Valid Code 39, "%" included: the message quotes it as it stands.
        const QString tooLong = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%0123456");
        // A 13-digit ISBN is within the limit and gets a label.
        addBook(4, QStringLiteral("104"), QStringLiteral("Light"), QStringLiteral("9780131103627"));
        addBook(5, QStringLiteral("105"), QStringLiteral("Waves"), tooLong);
        m_list->reloadList();
        tick(m_list->Lv1, QStringLiteral("4"));
        m_list->cmdSticker->click();
        QVERIFY(m_session->prompts().shown.empty());
        QCOMPARE(preview()->report()->data().rows.size(), 1);
        screenshot(mainWindow(), QStringLiteral("booklist-isbn-label.png"));
        preview()->close();

        for (int i = 0; i < m_list->Lv1->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = m_list->Lv1->topLevelItem(i);
            item->setCheckState(0, frmBookList::bookKeyOf(item) == 5 ? Qt::Checked : Qt::Unchecked);
        }
        // Only book 5, whose barcode is 49 characters, is ticked; the refusal quotes it, gives the
        // 48-character limit, and no preview opens.
        m_list->cmdSticker->click();
        const QStringList shown = m_session->prompts().shownTexts();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().contains(QStringLiteral("Acc. No. 105: ") + tooLong
                                        + QStringLiteral(" (49 characters)")),
                 qPrintable(shown.first()));
        QVERIFY2(shown.first().startsWith(QStringLiteral("This label cannot be printed")), qPrintable(shown.first()));
        QVERIFY2(shown.first().contains(QStringLiteral("Shorten this barcode to 48 characters or fewer")),
                 qPrintable(shown.first()));
        // With no other book ticked the message says nothing of other labels.
        QVERIFY2(!shown.first().contains(QStringLiteral("other labels")), qPrintable(shown.first()));
        QVERIFY2(!preview() || !preview()->isVisible(), "no empty catalogue");
    }

    // The labels take the list's texts, and the list follows what the book entry window stores and what
    // another program writes: the refusal's advice works as written, a changed barcode prints as stored,
    // a deleted book leaves the list. The ticks stay.
    void aLabelPrintsTheBarcodeStored_data()
    {
        QTest::addColumn<qint64>("book");
        // "keys" deletes the last character in the entry window; "typed" replaces the whole
        // barcode with the row's barcode.
        QTest::addColumn<QString>("change"); // "keys", a new barcode typed whole, "delete" or "other program"
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("refused"); // what the refusal quotes, "" when none is shown

        // Dropping the last of 49 characters leaves 48, the most a label takes; one "X" in front
        // of those 48 makes 49 again.
        const QString shortened = LongBarcode.left(48);
        const QString lengthened = u'X' + LongBarcode.left(48);
        // Book 5's label file name comes from labelFileName, as the Sticker button names it.
        QTest::newRow("shortened by one key, as the refusal advises")
            << qint64(5) << QStringLiteral("keys") << shortened
            << QStringList{"101=B101.jpg", "102=b%2F102.jpg", "105=" + labelFileName(shortened)} << QString();
        QTest::newRow("changed to another barcode")
            << qint64(1) << QStringLiteral("typed") << QStringLiteral("NEW-101")
            << QStringList{"101=NEW-101.jpg", "102=b%2F102.jpg"} << QStringLiteral("Acc. No. 105: ") + LongBarcode;
        QTest::newRow("lengthened past a label")
            << qint64(1) << QStringLiteral("typed") << lengthened << QStringList{"102=b%2F102.jpg"}
            << QStringLiteral("Acc. No. 101: ") + lengthened + QStringLiteral(" (49 characters)");
        // Book 2 deleted leaves only book 1's label, while book 5 is still refused.
        QTest::newRow("deleted") << qint64(2) << QStringLiteral("delete") << QString() << QStringList{"101=B101.jpg"}
                                 << QStringLiteral("Acc. No. 105: ") + LongBarcode;
        QTest::newRow("changed by another program")
            << qint64(1) << QStringLiteral("other program") << QStringLiteral("OTHER-101")
            << QStringList{"101=OTHER-101.jpg", "102=b%2F102.jpg"} << QStringLiteral("Acc. No. 105: ") + LongBarcode;
    }

    void aLabelPrintsTheBarcodeStored()
    {
        QFETCH(qint64, book);
        QFETCH(QString, change);
        QFETCH(QString, barcode);
        QFETCH(QStringList, labels);
        QFETCH(QString, refused);
        pltest::ScriptedPrompts &prompts = m_session->prompts();

        // Every case starts with book 5 refused for its 49 characters while books 1 and 2 still
        // get labels.
        addBook(5, QStringLiteral("105"), QStringLiteral("Waves"), LongBarcode);
        m_list->reloadList();
        QStringList ticked{"1", "2", "5"};
        for (const QString &key : std::as_const(ticked))
            tick(m_list->Lv1, key);
        m_list->cmdSticker->click();
        QCOMPARE(prompts.shownTexts().size(), 1);
        QVERIFY(prompts.lastMessage().text.contains(QStringLiteral("Acc. No. 105: ") + LongBarcode
                                                    + QStringLiteral(" (49 characters)")));
        // The refusal still writes the labels of the other ticked books.
        QCOMPARE(labelRows(), (QStringList{"101=B101.jpg", "102=b%2F102.jpg"}));
        preview()->close();
        // Clearing the recorded boxes lets the checks below see only messages from the change and
        // the second Sticker.
        prompts.shown.clear();

        if (change == QLatin1String("other program")) {
            // A second connection to the same file plays another program; the list hears nothing
            // of this change until Sticker reads the stored rows.
            const pl::DatabasePtr other = pl::Database::open(db().path(), pl::Settings::dataPassword());
            other->execute(QStringLiteral("UPDATE Book SET OT14 = ? WHERE BookID = ?"), {barcode, book});
        } else {
            frmBook *form = openFromList(m_list->Lv1, book);
            QVERIFY(form);
            // An existing book opens with the button reading "&Update", so the save below rewrites
            // BookID `book` and adds no book.
            QCOMPARE(form->cmdNew->text(), QStringLiteral("&Update"));
            if (change == QLatin1String("delete")) {
                form->cmdDelete->click();
                QCOMPARE(prompts.lastMessage().text, QStringLiteral("Book Deleted Sucessfully"));
                QVERIFY(!keysShown(m_list->Lv1).contains(QString::number(book)));
                // A deleted book's tick goes with its row, so the expected ticks drop its key.
                ticked.removeAll(QString::number(book));
            } else {
                if (change == QLatin1String("keys")) {
                    // End then Backspace deletes the last character, turning the 49-character
                    // barcode into the 48-character "shortened" row value.
                    QTest::keyClick(form->txtBarcode, Qt::Key_End);
                    QTest::keyClick(form->txtBarcode, Qt::Key_Backspace);
                } else {
                    // Selecting all first makes the typed text replace the old barcode.
                    form->txtBarcode->selectAll();
                    QTest::keyClicks(form->txtBarcode, barcode);
                }
                form->cmdNew->click();
                QCOMPARE(prompts.lastMessage().text, QStringLiteral("New Book has been Added"));
                QCOMPARE(bookValue(book, QStringLiteral("OT14")).toString(), barcode);
                // The list shows the stored barcode at once.
                const int row = int(keysShown(m_list->Lv1).indexOf(QString::number(book)));
                QVERIFY(row >= 0);
                // Column 13 of the row shows the barcode as stored.
                QCOMPARE(m_list->Lv1->topLevelItem(row)->text(13), barcode);
            }
            prompts.shown.clear();
        }
        // Ticks survive the window's save or delete and the list's refresh.
        QCOMPARE(tickedKeys(m_list->Lv1), ticked);

        m_list->cmdSticker->click();
        // The label rows show the barcode stored now, not the one the list showed when it was
        // ticked.
        QCOMPARE(labelRows(), labels);
        if (refused.isEmpty()) {
            // An empty "refused" expects no message; otherwise there is one box, which quotes the
            // book.
            QVERIFY2(prompts.shown.empty(), qPrintable(prompts.shownTexts().join(u'|')));
        } else {
            QCOMPARE(prompts.shownTexts().size(), 1);
            QVERIFY2(prompts.lastMessage().text.contains(refused), qPrintable(prompts.lastMessage().text));
        }
        QCOMPARE(tickedKeys(m_list->Lv1), ticked);
    }

    // A tick stays with its book: across pages, and when another program deletes a book before it on the
    // page. Sticker prints the ticked books wherever they now stand, in list order, and names a ticked
    // book that no longer exists.
    void aTickStaysWithItsBook_data()
    {
        // Each case runs once with the paged fast search and once with it switched off.
        QTest::addColumn<bool>("paged");
        QTest::newRow("pages of the fast search") << true;
        QTest::newRow("the whole list") << false;
    }
    void aTickStaysWithItsBook()
    {
        QFETCH(bool, paged);
        pltest::ScriptedPrompts &prompts = m_session->prompts();
        // Books 4 to 25, each with its own barcode, make 25 books; with paging, the second page
        // holds 22 to 25.
        for (int i = 4; i <= 25; ++i)
            addBook(i, QString::number(100 + i), QStringLiteral("Book %1").arg(i), QStringLiteral("B%1").arg(i));
        if (!paged)
            m_list->chkEnableFastSearch->click();
        m_list->cmdSearch1->click();
        tick(m_list->Lv1, QStringLiteral("2"));
        if (paged) {
            m_list->fraWindow->clickLink(1);
            QCOMPARE(keysShown(m_list->Lv1), (QStringList{"22", "23", "24", "25"}));
        }
        tick(m_list->Lv1, QStringLiteral("22"));

        const pl::DatabasePtr other = pl::Database::open(db().path(), pl::Settings::dataPassword());
        // Book 3 stands before both ticked books and has no tick itself, so deleting it names
        // nothing.
        other->execute(QStringLiteral("DELETE FROM Book WHERE BookID = 3"));
        m_list->cmdSticker->click();
        QVERIFY2(prompts.shown.empty(), qPrintable(prompts.shownTexts().join(u'|')));
        QCOMPARE(labelRows(), (QStringList{"102=b%2F102.jpg", "122=B22.jpg"}));
        // Only the shown rows can report a check, so on the second page only 22 shows ticked.
        QCOMPARE(tickedKeys(m_list->Lv1), (paged ? QStringList{"22"} : QStringList{"2", "22"}));
        preview()->close();

        // Back on the first page its tick is there; a ticked book deleted by another program is named.
        if (paged) {
            // With book 3 gone, book 22 moves onto the first page and brings its tick with it.
            m_list->fraWindow->clickLink(0);
            QCOMPARE(tickedKeys(m_list->Lv1), (QStringList{"2", "22"}));
        }
        other->execute(QStringLiteral("DELETE FROM Book WHERE BookID = 22"));
        m_list->cmdSticker->click();
        QCOMPARE(prompts.shownTexts(),
                 QStringList{"This ticked book is no longer in the data file and is left out:\rAcc. No. 122"});
        QCOMPARE(labelRows(), QStringList{"102=b%2F102.jpg"});
        QVERIFY(!keysShown(m_list->Lv1).contains(QStringLiteral("22")));
        prompts.shown.clear();
        preview()->close();
        // A second Sticker finds no message: the missing book's tick went with it.
        m_list->cmdSticker->click();
        QVERIFY2(prompts.shown.empty(), qPrintable(prompts.shownTexts().join(u'|')));
        QCOMPARE(labelRows(), QStringList{"102=b%2F102.jpg"});

        // A new search starts with nothing ticked.
        m_list->cmdSearch1->click();
        QCOMPARE(tickedKeys(m_list->Lv1), QStringList{});
    }

private:
    // Set in init and reset in cleanup, so each test runs its own program.
    std::unique_ptr<pltest::ProgramSession> m_session;
    frmBookList *m_list = nullptr;
};

// The widgets tests need a QApplication, which this macro creates before running the slots.
QTEST_MAIN(TestBookListOutput)
#include "tst_booklistoutput.moc"

/*
 * Drives the book entry window and the book list window through their widgets: clicks, typed keys
 * and focus moves. It then checks what they show and what reaches the Book table. Each slot runs
 * in a fresh program session made by init and torn down by cleanup. Messages go through scripted
 * prompts: every message shown is recorded, and the Yes/No answers a step needs must be queued
 * before the click that asks for them. Stored values are read back with the fixture's bookValue
 * and bookCount. Later windows are reached through the window registry, so a slot's calls depend
 * on which windows are loaded at that point.
 */
#include "catalogue/windows/DrawBar.h"
#include "catalogue/windows/PictureBox.h"
#include "catalogue/windows/SheetImportPanel.h"
#include "catalogue/windows/frmBook.h"
#include "catalogue/windows/frmBookList.h"
#include "core/windows/controls/FocusColours.h"
#include "core/windows/controls/PageLinkBar.h"
#include "core/windows/shell/MDIForm1.h"
#include "platform/data/Settings.h"
#include "platform/widgets/Geometry.h"
#include "platform/widgets/WindowRegistry.h"
#include "tests/catalogue/BookFixture.h"
#include "tests/support/WindowKeys.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

using namespace pagelark;
using namespace booktest;

namespace {

using pltest::focus;
using pltest::pressEnter;

// Shows the entry window through the fixture in its initial state. Slots that need the accession
// field numbered call startNewBook instead.
frmBook *bookWindow()
{
    return showWindow<frmBook>();
}

frmBookList *listWindow()
{
    return showWindow<frmBookList>();
}

// Adds an ordinary book with accession 500, then fills its status and issue columns directly. The
// window then sees a book out on loan to card 15 under issue 7 since 05-Jan-24, values that
// openAnIssuedBookAndChangeIt and deletingABook compare against.
void addIssuedBook(long long id)
{
    addBook(id, QStringLiteral("500"), QStringLiteral("Issued Title"));
    db().execute(QStringLiteral("UPDATE Book SET Status = 'Issue', IssueID = 7, Name = 'Member One', RollNo = 'R1', "
                                "CardID = 3, CardNo = 15, IssueDate = '05-Jan-24', Cost = 99.5 WHERE BookID = ?"),
                 {id});
}

// Whether anything dark is drawn: bars or their caption.
bool hasInk(const QImage &image)
{
    // Scans row by row and returns at the first pixel whose gray level is below 128. An empty
    // image, or one with only light pixels, gives false.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

} // namespace

// Holds one program session per slot. init creates it and cleanup releases it, so no window,
// prompt or setting carries from one slot into the next.
class BookWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    // Valid only between init and cleanup, because cleanup resets the session that owns the
    // prompts.
    pltest::ScriptedPrompts &prompts() { return m_session->prompts(); }

    // A fresh window in "&Save" mode with the focus in the accession field.
    frmBook *startNewBook()
    {
        frmBook *form = bookWindow();
        // Focus changes only take effect in the active window. A failed activation only warns, so
        // the checks that follow report the real problem.
        mainWindow()->activateWindow();
        if (!QTest::qWaitForWindowActive(mainWindow()))
            qWarning("main window not active");
        // The click switches the window into "&Save" mode. Focusing the title and then the
        // accession field afterwards gives the accession field a fresh focus-in in that mode,
        // which is when it proposes a number.
        form->cmdNew->click();
        focus(form->txtTitle);
        focus(form->txtAccessionNo);
        return form;
    }

    void openBook(qint64 key)
    {
        // The key must be set before the loader runs, since LoadBookForEdit reads it from the
        // program. The list's Enter key takes the same route, as enterInTheListOpensTheBook shows.
        program().EditRecordID = key;
        LoadBookForEdit();
    }

private slots:
    void init() { m_session = startWithCompany(); }
    // The order matters. Windows are unloaded first, their deferred deletes are flushed while the
    // session still exists, and only then is the session dropped.
    void cleanup()
    {
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    // Walks a whole new entry. The window starts disabled with Delete off and no barcode preview.
    // New proposes 105 after the stored 104, Enter copies the accession into the barcode, and the
    // save stores the row as Available.
    void enterAndSaveANewBook()
    {
        addBook(1, QStringLiteral("104"));
        frmBook *form = bookWindow();
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&New"));
        QVERIFY(!form->fraForm->isEnabled());
        QVERIFY(!form->cmdDelete->isEnabled());
        QVERIFY(form->Picture2->isHidden());

        form = startNewBook();
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Save"));
        QVERIFY(form->fraForm->isEnabled());
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("105"));
        pressEnter(form->txtAccessionNo);
        QCOMPARE(form->txtBarcode->text(), QStringLiteral("105"));
        QVERIFY(!form->Picture2->isHidden());
        // The expected width is built from code39NarrowWidth at the preview's own inner height, so
        // it holds whatever height the preview is laid out with.
        QCOMPARE(form->Picture2->innerWidth(), 13 * 5 * code39NarrowWidth(form->Picture2->innerHeight())
                                                   + 2 * code39NarrowWidth(form->Picture2->innerHeight()));
        QCOMPARE(QApplication::focusWidget(), form->txtBarcode);

        form->txtTitle->setText(QStringLiteral("Gitanjali"));
        pressEnter(form->txtTitle);
        // Enter moves from the title to the author box; enterWalksTheFixedOrder checks the rest of
        // the chain.
        QCOMPARE(QApplication::focusWidget(), form->cboAuthor);
        QTest::keyClicks(form->cboAuthor, QStringLiteral("Tagore"));
        QTest::keyClick(form->cboAuthor, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->cboPublisher);
        form->txtCost->setText(QStringLiteral("12.50"));
        form->cmdNew->click();

        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        // The message carries a title that is present but empty, which differs from a message with
        // no title at all.
        QCOMPARE(prompts().lastMessage().title, std::optional<QString>(QString()));
        QCOMPARE(prompts().lastMessage().icon, pl::MessageIcon::Information);
        QCOMPARE(bookValue(2, QStringLiteral("AccessionNo")).toString(), QStringLiteral("105"));
        QCOMPARE(bookValue(2, QStringLiteral("OT14")).toString(), QStringLiteral("105"));
        QCOMPARE(bookValue(2, QStringLiteral("Author")).toString(), QStringLiteral("Tagore"));
        // The cost typed as "12.50" is stored as the number 12.5.
        QCOMPARE(bookValue(2, QStringLiteral("Cost")).toDouble(), 12.5);
        QCOMPARE(bookValue(2, QStringLiteral("Status")).toString(), QStringLiteral("Available"));
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&New"));
        QVERIFY(!form->fraForm->isEnabled());
        QVERIFY(form->txtTitle->text().isEmpty());
        // After a save the preview is cleared along with the fields, so its image holds no colour.
        QVERIFY(form->Picture2->image().allGray());
    }

    // Clicks New without the title-then-accession focus step that startNewBook adds, to show that
    // numbering waits for a focus-in that comes after the mode change.
    void pressingNewOnlyOpensTheFields()
    {
        addBook(1, QStringLiteral("104"));
        frmBook *form = bookWindow();
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        form->cmdNew->click();
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        // The focus came before the mode: numbering waits for the field's next focus.
        QVERIFY(form->txtAccessionNo->text().isEmpty());
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Save"));
    }

    // Each row is a save the window refuses. The last one types "a-5" against the stored "A-5", so
    // the duplicate check ignores case and answers with a Critical icon.
    void refusedSaves_data()
    {
        QTest::addColumn<QString>("accession");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<pl::MessageIcon>("icon");
        QTest::newRow("no accession") << ""
                                      << "T"
                                      << "Enter Accession No." << pl::MessageIcon::Information;
        QTest::newRow("no title") << "77"
                                  << ""
                                  << "Enter Title" << pl::MessageIcon::Information;
        QTest::newRow("stored accession, other case") << "a-5"
                                                      << "T"
                                                      << "Accession No. Already Exits" << pl::MessageIcon::Critical;
    }
    // In every refused row nothing is stored, the count stays 1 and the button stays "&Save".
    // Where the focus lands depends on what was missing.
    void refusedSaves()
    {
        QFETCH(QString, accession);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(pl::MessageIcon, icon);
        addBook(1, QStringLiteral("A-5"));
        frmBook *form = startNewBook();
        form->txtAccessionNo->setText(accession);
        form->txtTitle->setText(title);
        // Clicking from the button means the refusal hands the focus back from another control,
        // which makes the accession field propose a number afresh.
        focus(form->cmdNew);
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, message);
        QCOMPARE(prompts().lastMessage().icon, icon);
        QCOMPARE(bookCount(), 1LL);
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Save"));
        if (title.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), form->txtTitle);
        } else {
            // The accession field takes the focus again and is numbered afresh.
            QApplication::processEvents();
            QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
            // With only "A-5" stored, the number proposed here is "1".
            QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("1"));
        }
    }

    // However the focus lands in the accession field of a new book, the proposed number is selected and the
    // number typed replaces it; leaving and coming back proposes afresh.
    void theAccessionNumberTypedIsTheOneStored_data()
    {
        // Each row is one way of reaching the accession field. "set by the window" adds nothing,
        // because startNewBook has already placed the focus there.
        QTest::addColumn<QString>("way");
        for (const char *way : {"set by the window", "Shift+Tab from Barcode", "click", "given back",
                                "a save refused for its number", "typed, left and come back to"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void theAccessionNumberTypedIsTheOneStored()
    {
        QFETCH(QString, way);
        addBook(1, QStringLiteral("104"));
        frmBook *form = startNewBook();
        if (way == QLatin1String("Shift+Tab from Barcode")) {
            focus(form->txtBarcode);
            QTest::keyClick(form->txtBarcode, Qt::Key_Tab, Qt::ShiftModifier);
        } else if (way == QLatin1String("click")) {
            focus(form->txtTitle);
            QTest::mouseClick(form->txtAccessionNo, Qt::LeftButton);
        } else if (way == QLatin1String("given back")) {
            focus(form->txtTitle);
            // Uses the window's own focusControl rather than a key or a click.
            form->focusControl(form->txtAccessionNo);
        } else if (way == QLatin1String("a save refused for its number")) {
            form->txtAccessionNo->clear();
            form->txtTitle->setText(QStringLiteral("Gitanjali"));
            focus(form->cmdNew);
            form->cmdNew->click();
            QCOMPARE(prompts().lastMessage().text, QStringLiteral("Enter Accession No."));
            // The refusal moves the focus back in a queued step, so events are processed before
            // checking where the focus is.
            QApplication::processEvents();
        }
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("105"));
        // The proposal 105 (after the stored 104) is selected, so the keys typed next replace it
        // rather than append to it.
        QCOMPARE(form->txtAccessionNo->selectedText(), QStringLiteral("105"));
        QTest::keyClicks(form->txtAccessionNo, QStringLiteral("501"));
        if (way == QLatin1String("typed, left and come back to")) {
            QTest::keyClick(form->txtAccessionNo, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), form->txtBarcode);
            // Shift+Tab back from the barcode is a focus-in from another control, so the proposal
            // of 105 replaces the typed 501 and has to be typed over again.
            QTest::keyClick(form->txtBarcode, Qt::Key_Tab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);
            // Come back from another control, the box proposes afresh and the number is typed again.
            QCOMPARE(form->txtAccessionNo->selectedText(), QStringLiteral("105"));
            QTest::keyClicks(form->txtAccessionNo, QStringLiteral("501"));
        }
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("501"));
        form->txtTitle->setText(QStringLiteral("Gitanjali"));
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(bookValue(2, QStringLiteral("AccessionNo")).toString(), QStringLiteral("501"));
    }

    // Typed text is the text itself: wildcard characters match only themselves.
    void typedAccessionsAreText_data()
    {
        QTest::addColumn<QString>("accession");
        QTest::newRow("star") << "1*";
        QTest::newRow("question mark") << "?";
        QTest::newRow("hash") << "#";
        QTest::newRow("brackets") << "[A]";
        QTest::newRow("open bracket") << "[";
    }
    // Stored accessions 12, A and 7 are each matched by one of the typed values if it is read as a
    // pattern. No prompt on Enter and a stored copy of the exact text show it is compared as plain
    // text.
    void typedAccessionsAreText()
    {
        QFETCH(QString, accession);
        addBook(1, QStringLiteral("12"), QStringLiteral("Twelve"));
        addBook(2, QStringLiteral("A"), QStringLiteral("Letter"));
        addBook(3, QStringLiteral("7"), QStringLiteral("Seven"));
        frmBook *form = startNewBook();
        // Clears the proposed number so that only the typed characters make up the accession.
        form->txtAccessionNo->clear();
        QTest::keyClicks(form->txtAccessionNo, accession);
        // Counts the messages shown so far, so the check after Enter can tell that no duplicate
        // warning was added.
        const auto shownBefore = prompts().shownTexts().size();
        pressEnter(form->txtAccessionNo);
        QCOMPARE(prompts().shownTexts().size(), shownBefore);
        QCOMPARE(QApplication::focusWidget(), form->txtBarcode);
        form->txtTitle->setText(QStringLiteral("Own title"));
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        // The new row is the fourth book, so it gets key 4 after the three added above.
        QCOMPARE(bookValue(4, QStringLiteral("AccessionNo")).toString(), accession);
    }

    // Covers what the Enter checks leave behind. A duplicate accession keeps the typed text and
    // the focus, and an empty barcode is still filled from it. A barcode already filled is left
    // alone, and a duplicate title is reported only on Enter.
    void enterChecksKeepTheTypedText()
    {
        addBook(1, QStringLiteral("A-5"), QStringLiteral("Gitanjali"));
        frmBook *form = startNewBook();
        form->txtAccessionNo->setText(QStringLiteral("a-5"));
        // Emptied so the refusal that follows can be seen to fill it anyway.
        form->txtBarcode->clear();
        pressEnter(form->txtAccessionNo);
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Accession No. Already Exits"));
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("a-5"));
        QCOMPARE(form->txtBarcode->text(), QStringLiteral("a-5"));
        QCOMPARE(QApplication::focusWidget(), form->txtAccessionNo);

        // A barcode that already holds text is not overwritten by the accession on Enter.
        form->txtBarcode->setText(QStringLiteral("XYZ"));
        form->txtAccessionNo->setText(QStringLiteral("9"));
        pressEnter(form->txtAccessionNo);
        QCOMPARE(form->txtBarcode->text(), QStringLiteral("XYZ"));

        form->txtTitle->setText(QStringLiteral("gitanjali"));
        pressEnter(form->txtTitle);
        // The title check ignores case: "gitanjali" matches the stored "Gitanjali".
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Book Title Already Exits"));
        QCOMPARE(QApplication::focusWidget(), form->txtTitle);
        // Moving on and saving stores the repeated title: only Enter checks titles.
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(bookCount(), 2LL);
    }

    // Enter from the barcode goes to the title. From the author on, each field hands the focus to
    // the next in the list below.
    void enterWalksTheFixedOrder()
    {
        frmBook *form = startNewBook();
        const QList<QWidget *> chain = {form->cboAuthor, form->cboPublisher,   form->cboSubject,  form->txtYear,
                                        form->txtPages,  form->cboEdition,     form->txtLocation, form->txtVol,
                                        form->txtISBN,   form->cboStream,      form->cboTopic,    form->cboCategory,
                                        form->cboSource, form->cboCourse,      form->txtBillNo,   form->txtDate,
                                        form->txtBookNo, form->txtWithdrawlNo, form->txtCost,     form->txtRemarks,
                                        form->cmdNew};
        pressEnter(form->txtBarcode);
        QCOMPARE(QApplication::focusWidget(), form->txtTitle);
        // Stops before pressing Enter on the last entry, so reaching the button never triggers a
        // save.
        for (int i = 0; i + 1 < chain.size(); ++i) {
            pressEnter(chain[i]);
            QCOMPARE(QApplication::focusWidget(), chain[i + 1]);
        }
    }

    // Only some entry fields take the focused colour. Title and author do; year and withdrawal
    // number keep the normal colour even while focused. The title returns to normal once it is
    // left.
    void focusColours()
    {
        frmBook *form = startNewBook();
        const QColor focused = pl::vbColor(FocusColours::EntryFocused);
        const QColor normal = pl::vbColor(FocusColours::EntryNormal);
        focus(form->txtTitle);
        QCOMPARE(FocusColours::backgroundOf(form->txtTitle), focused);
        focus(form->txtYear);
        QCOMPARE(FocusColours::backgroundOf(form->txtTitle), normal);
        QCOMPARE(FocusColours::backgroundOf(form->txtYear), normal);
        focus(form->txtWithdrawlNo);
        QCOMPARE(FocusColours::backgroundOf(form->txtWithdrawlNo), normal);
        focus(form->cboAuthor);
        QCOMPARE(FocusColours::backgroundOf(form->cboAuthor), focused);
    }

    // Opens the issued book in "&Update" mode with its stored values and issue line. It checks a
    // clash with book 4's accession, a change to a free number, a save that keeps its own number,
    // and the issue line clearing for an available book.
    void openAnIssuedBookAndChangeIt()
    {
        addIssuedBook(3);
        addBook(4, QStringLiteral("600"), QStringLiteral("Shelf Title"));
        openBook(3);
        // openBook loads the window itself, so it is looked up in the registry rather than shown
        // again.
        auto *form = pl::WindowRegistry::instance().window<frmBook>();
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Update"));
        QVERIFY(form->cmdDelete->isEnabled());
        QVERIFY(form->fraForm->isEnabled());
        QCOMPARE(form->txtTitle->text(), QStringLiteral("Issued Title"));
        QCOMPARE(form->txtCost->text(), QStringLiteral("99.5"));
        QCOMPARE(form->lblAvailable->text(), QStringLiteral("Issue"));
        // The stored issue date 05-Jan-24 is shown as 05-01-2024 next to the card number and
        // member name.
        QCOMPARE(form->lblIssueDetail->text(),
                 QStringLiteral("Issued to Card No : 15 , Name : Member One As On 05-01-2024"));

        // Another book's accession is refused in a modification as in a new entry.
        form->txtAccessionNo->setText(QStringLiteral("600"));
        form->cboAuthor->setText(QStringLiteral("New Author"));
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Accession No. Already Exits"));
        QCOMPARE(bookValue(3, QStringLiteral("AccessionNo")).toString(), QStringLiteral("500"));
        // A refused update stays in "&Update" mode, so the same window can be corrected and saved.
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Update"));

        // A free number is accepted; key and issue columns stay.
        form->txtAccessionNo->setText(QStringLiteral("601"));
        form->cmdNew->click();
        // An update reports the same message as a new entry, but the count staying at 2 shows that
        // no row was added.
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(bookCount(), 2LL);
        QCOMPARE(bookValue(3, QStringLiteral("AccessionNo")).toString(), QStringLiteral("601"));
        QCOMPARE(bookValue(3, QStringLiteral("Author")).toString(), QStringLiteral("New Author"));
        // The update rewrites the entry fields but leaves the status and issue columns as they
        // were stored.
        QCOMPARE(bookValue(3, QStringLiteral("Status")).toString(), QStringLiteral("Issue"));
        QCOMPARE(bookValue(3, QStringLiteral("IssueID")).toLongLong(), 7LL);
        QCOMPARE(bookValue(3, QStringLiteral("CardNo")).toLongLong(), 15LL);
        QCOMPARE(bookValue(3, QStringLiteral("IssueDate")).toString(), QStringLiteral("05-Jan-24"));
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&New"));

        // Keeping its own number is no duplicate.
        openBook(3);
        form->cboAuthor->setText(QStringLiteral("Third Author"));
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(bookValue(3, QStringLiteral("Author")).toString(), QStringLiteral("Third Author"));

        // An available book after the issued one clears the issue line.
        openBook(3);
        openBook(4);
        QCOMPARE(form->lblAvailable->text(), QStringLiteral("Available"));
        QVERIFY(form->lblIssueDetail->text().isEmpty());
    }

    // The loader fills the barcode box as typing does, so the preview is drawn the same way: also for the
    // first book opened in a fresh window, and for a book with the same barcode as the one before.
    void anOpenedBookShowsItsBarcodePreview()
    {
        // Books 3 and 4 share the barcode LIB-500 and book 5 has none. The drawing made by typing
        // LIB-500 is the reference for each opened book.
        addBook(3, QStringLiteral("500"), QStringLiteral("First"), QStringLiteral("LIB-500"));
        addBook(4, QStringLiteral("501"), QStringLiteral("Second"), QStringLiteral("LIB-500"));
        addBook(5, QStringLiteral("502"), QStringLiteral("No Barcode"));

        frmBook *typed = startNewBook();
        QTest::keyClicks(typed->txtBarcode, QStringLiteral("LIB-500"));
        const QImage drawn = typed->Picture2->image();
        QVERIFY(hasInk(drawn));
        // Unloads and flushes the typing window so the first openBook starts a fresh window.
        pl::WindowRegistry::instance().unload<frmBook>();
        pltest::ProgramSession::flushDeletes();

        // Opening book 4 after book 3 leaves the barcode text unchanged. The image must still
        // match, which shows that the preview is not skipped when the text stays the same.
        for (const qint64 key : {3, 4}) {
            openBook(key);
            auto *form = pl::WindowRegistry::instance().window<frmBook>();
            QVERIFY(form->isVisible());
            QCOMPARE(form->txtBarcode->text(), QStringLiteral("LIB-500"));
            QVERIFY(form->Picture2->isVisible());
            QCOMPARE(form->Picture2->image(), drawn);
        }
        openBook(5);
        auto *form = pl::WindowRegistry::instance().window<frmBook>();
        // A book without a barcode leaves the preview with no dark pixel.
        QVERIFY(!hasInk(form->Picture2->image()));
    }

    // Key 99 has no row. Opened into a blank window, it only reports "Record not found". Opened
    // after book 1, it keeps book 1's fields, mode and key.
    void aKeyWithoutABookChangesNothing()
    {
        addBook(1, QStringLiteral("1"));
        frmBook *form = bookWindow();
        openBook(99);
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Record not found"));
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&New"));
        QVERIFY(!form->cmdDelete->isEnabled());
        QVERIFY(!form->fraForm->isEnabled());
        openBook(1);
        openBook(99);
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Update"));
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("1"));
        // The key the window would delete is still the opened book's.
        QCOMPARE(form->bookId(), 1);
    }

    void rights_data()
    {
        // Each row pairs the stored rights with whether New shows at load and whether Save and
        // Delete show once a book is opened.
        QTest::addColumn<QStringList>("row"); // Add, Modify, Delete; empty: no row
        QTest::addColumn<bool>("newAtLoad");
        QTest::addColumn<bool>("saveWhenOpened");
        QTest::addColumn<bool>("deleteWhenOpened");
        QTest::newRow("no row: as designed") << QStringList{} << true << true << true;
        QTest::newRow("all granted") << QStringList{"Y", "Y", "Y"} << true << true << true;
        QTest::newRow("no adding hides the button for good") << QStringList{"N", "Y", "Y"} << false << false << true;
        QTest::newRow("no modifying") << QStringList{"Y", "N", "Y"} << true << false << true;
        QTest::newRow("no deleting") << QStringList{"Y", "Y", "N"} << true << true << false;
        // Lowercase "y" and "yes" count as refusals: only an exact "Y" grants a right.
        QTest::newRow("only an exact Y grants") << QStringList{"y", "Y", "yes"} << false << false << false;
    }
    // Gives the position "Clerk" the row's rights, opens book 1, and checks which buttons show.
    // The List button shows under every row.
    void rights()
    {
        QFETCH(QStringList, row);
        QFETCH(bool, newAtLoad);
        QFETCH(bool, saveWhenOpened);
        QFETCH(bool, deleteWhenOpened);
        program().CurrentUserPosition = QStringLiteral("Clerk");
        if (!row.isEmpty())
            addRights(QStringLiteral("Clerk"), row[0], row[1], row[2]);
        addBook(1, QStringLiteral("1"));
        frmBook *form = bookWindow();
        QCOMPARE(!form->cmdNew->isHidden(), newAtLoad);
        openBook(1);
        QCOMPARE(!form->cmdNew->isHidden(), saveWhenOpened);
        QCOMPARE(!form->cmdDelete->isHidden(), deleteWhenOpened);
        QVERIFY(!form->cmdList->isHidden());
        // A fresh window starts again from the rights row.
        form->Unload();
        pltest::ProgramSession::flushDeletes();
        QCOMPARE(!bookWindow()->cmdNew->isHidden(), newAtLoad);
    }

    // Matches the position against the stored "CLERK". Case is ignored, but "*" and "?" in the
    // position name are not treated as wildcards.
    void positionNamesAreNotPatterns_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("rowApplies");
        QTest::newRow("the same name") << "CLERK" << true;
        QTest::newRow("another case") << "clerk" << true;
        QTest::newRow("star") << "CL*" << false;
        QTest::newRow("question mark") << "CL?RK" << false;
    }
    void positionNamesAreNotPatterns()
    {
        QFETCH(QString, position);
        QFETCH(bool, rowApplies);
        // Stores a row that refuses all three rights, so a hidden New button shows that this row
        // was applied.
        addRights(QStringLiteral("CLERK"), QStringLiteral("N"), QStringLiteral("N"), QStringLiteral("N"));
        program().CurrentUserPosition = position;
        // Without a row of its own the position keeps the window as designed.
        QCOMPARE(bookWindow()->cmdNew->isHidden(), rowApplies);
    }

    // Book 3 is out on loan and refused outright. Book 4 has a voucher but can be deleted once the
    // user answers Yes. A No answer leaves the book and the "&Update" mode in place.
    void deletingABook()
    {
        addIssuedBook(3);
        addBook(4, QStringLiteral("4"));
        addVoucher(1, 4);
        frmBook *form = bookWindow();

        openBook(3);
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("This Master has been use in Transaction Can't be Deleted"));
        QCOMPARE(prompts().lastMessage().title, std::optional<QString>(QStringLiteral("Can't be Delete")));
        QCOMPARE(bookCount(), 2LL);

        openBook(4);
        // The answer is queued before the click because the prompt takes it from the queue while
        // the click is being handled.
        prompts().answers.push_back(pl::MessageAnswer::No);
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Are You Sure To Delete this Book"));
        QCOMPARE(bookCount(), 2LL);
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Update"));

        // Past vouchers do not stop this delete.
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Book Deleted Sucessfully"));
        QCOMPARE(bookCount(), 1LL);
        // A completed delete returns the window to "&New" with Delete turned off.
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&New"));
        QVERIFY(!form->cmdDelete->isEnabled());
    }

    // The open list follows what the entry window stores, on the page it shows, with its ticks: a book
    // added there shows, a deleted one leaves, and a page left empty gives way to the last one.
    void theOpenListFollowsTheEntryWindow_data()
    {
        QTest::addColumn<bool>("paged");
        QTest::newRow("page 2 of the fast search") << true;
        QTest::newRow("the whole list") << false;
    }
    // There are 22 books at 21 per page. The paged row moves to page 2, which shows only book 22.
    // The whole-list row unticks fast search, searches, and ticks book 5 as well. Both then tick
    // 22 and follow an add and two deletes.
    void theOpenListFollowsTheEntryWindow()
    {
        QFETCH(bool, paged);
        for (int i = 1; i <= 22; ++i)
            addBook(i, QString::number(i));
        frmBookList *list = listWindow();
        if (paged) {
            // Link index 1 is page "2"; with 22 books the links are "1" and "2".
            list->fraWindow->clickLink(1);
            // Unticked without a search: the list still shows its page.
            list->chkEnableFastSearch->click();
        } else {
            list->chkEnableFastSearch->click();
            list->cmdSearch1->click();
            tick(list->Lv1, QStringLiteral("5"));
        }
        tick(list->Lv1, QStringLiteral("22"));
        const QStringList ticked = paged ? QStringList{"22"} : QStringList{"5", "22"};
        // Collects the keys of the ticked rows in shown order, read through
        // frmBookList::bookKeyOf.
        const auto tickedNow = [list] {
            QStringList keys;
            for (int i = 0; i < list->Lv1->topLevelItemCount(); ++i) {
                if (list->Lv1->topLevelItem(i)->checkState(0) == Qt::Checked)
                    keys << QString::number(frmBookList::bookKeyOf(list->Lv1->topLevelItem(i)));
            }
            return keys;
        };
        // On the paged list only page two's keys show. On the whole list, keys 1 to 21 come first.
        const auto shownAfter = [paged](QStringList pageTwo) {
            QStringList keys;
            for (int i = 1; !paged && i <= 21; ++i)
                keys << QString::number(i);
            return keys + pageTwo;
        };

        frmBook *form = startNewBook();
        // The proposal follows the highest stored accession, 22, so it is 23.
        QCOMPARE(form->txtAccessionNo->text(), QStringLiteral("23"));
        form->txtTitle->setText(QStringLiteral("Added"));
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(keysShown(list->Lv1), shownAfter({"22", "23"}));
        QCOMPARE(tickedNow(), ticked);
        if (paged)
            QCOMPARE(list->fraWindow->T_Results->text(), QStringLiteral("23"));

        // Deleting 23 and then 22 empties page 2. The list falls back to page 1, showing 1 - 21
        // with a single link, and the tick on 22 goes with its row.
        for (const qint64 key : {23, 22}) {
            openBook(key);
            prompts().answers.push_back(pl::MessageAnswer::Yes);
            form->cmdDelete->click();
            QCOMPARE(prompts().lastMessage().text, QStringLiteral("Book Deleted Sucessfully"));
        }
        if (paged) {
            QCOMPARE(list->fraWindow->T_Showing_Records->text(), QStringLiteral("1 - 21"));
            QCOMPARE(list->fraWindow->linkCaptions(), QStringList{"1"});
            QCOMPARE(keysShown(list->Lv1).size(), 21);
            QCOMPARE(tickedNow(), QStringList{});
        } else {
            QCOMPARE(keysShown(list->Lv1), shownAfter({}));
            QCOMPARE(tickedNow(), QStringList{"5"});
        }
        // txtV1 holds the number of rows now shown, 21 in both rows of the data.
        QCOMPARE(list->txtV1->text(), QStringLiteral("21"));
    }

    // A save changes only the saved book's row: read by its key and put where the order and the search
    // put it, a deleted one removed. The rest of the list is not read again: a title another program
    // changed meanwhile still shows as read, and the other rows are the same rows. On a page, the book
    // shows when it falls within the page; the page stays otherwise.
    void theListFollowsTheBookSaved_data()
    {
        QTest::addColumn<bool>("paged");
        QTest::addColumn<QString>("search"); // the title searched, "" for none
        QTest::newRow("whole list") << false << "";
        QTest::newRow("first page") << true << "";
        QTest::newRow("whole list, searched") << false << "A";
        QTest::newRow("first page, searched") << true << "A";
    }
    // Sets up 30 books, with 21 on the first page, optionally filtered by "A", which every "A
    // Title" matches. A second connection renames book 2 behind the list's back; that row keeping
    // "A Title" afterwards shows the list was not read again.
    void theListFollowsTheBookSaved()
    {
        QFETCH(bool, paged);
        QFETCH(QString, search);
        for (int i = 1; i <= 30; ++i)
            addBook(i, QString::number(i));
        frmBookList *list = listWindow();
        if (!paged)
            list->chkEnableFastSearch->click();
        list->txtSearch1->setText(search);
        list->cmdSearch1->click();
        // Ticks book 6 so that its deletion at the end also takes the tick away.
        tick(list->Lv1, QStringLiteral("6"));
        QStringList shown;
        for (int i = 1; i <= (paged ? 21 : 30); ++i)
            shown << QString::number(i);
        QCOMPARE(keysShown(list->Lv1), shown);
        // Keeps the item pointers so the title change can be checked to replace nothing but book
        // 5's row.
        QList<QTreeWidgetItem *> rows;
        for (int i = 0; i < list->Lv1->topLevelItemCount(); ++i)
            rows << list->Lv1->topLevelItem(i);
        const auto titleOf = [list](const QString &key) {
            const int row = int(keysShown(list->Lv1).indexOf(key));
            return row < 0 ? QString() : list->Lv1->topLevelItem(row)->text(2);
        };
        // The paged list reports its count on the page bar, while the whole list reports it in
        // txtV1.
        const auto results = [list, paged] { return paged ? list->fraWindow->T_Results->text() : list->txtV1->text(); };
        const pl::DatabasePtr other = pl::Database::open(db().path(), pl::Settings::dataPassword());
        other->execute(QStringLiteral("UPDATE Book SET title = 'Changed Elsewhere' WHERE BookID = 2"));

        // A title changed: the row in place.
        openBook(5);
        auto *form = pl::WindowRegistry::instance().window<frmBook>();
        form->txtTitle->setText(QStringLiteral("Atlas"));
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        QCOMPARE(keysShown(list->Lv1), shown);
        QCOMPARE(titleOf(QStringLiteral("5")), QStringLiteral("Atlas"));
        QCOMPARE(titleOf(QStringLiteral("2")), QStringLiteral("A Title"));
        for (int i = 0; i < rows.size(); ++i) {
            // Index 4 holds book 5, the one saved; every other row must be the same item as before
            // the save.
            if (i != 4)
                QVERIFY(list->Lv1->topLevelItem(i) == rows[i]);
        }

        // A new book falls between 3 and 4; on the first page it pushes 21 onto the next page.
        form->cmdNew->click();
        form->txtAccessionNo->setText(QStringLiteral("3.5"));
        form->txtTitle->setText(QStringLiteral("Added"));
        form->cmdNew->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("New Book has been Added"));
        // Accession 3.5 sorts between 3 and 4, so the new key 31 goes in at position 3. On the
        // first page this pushes 21 off the end, and the total becomes 31.
        shown.insert(3, QStringLiteral("31"));
        if (paged)
            shown.removeLast();
        QCOMPARE(keysShown(list->Lv1), shown);
        QCOMPARE(results(), QStringLiteral("31"));

        // Moved past the page's end: off the page, still listed; on the whole list, to its place.
        openBook(5);
        // Accession 40 sorts after 30. The paged list drops book 5 from page 1, while the whole
        // list moves it to the end.
        form->txtAccessionNo->setText(QStringLiteral("40"));
        form->cmdNew->click();
        shown.removeAll(QStringLiteral("5"));
        if (!paged)
            shown << QStringLiteral("5");
        QCOMPARE(keysShown(list->Lv1), shown);

        // A title the search does not take: the row leaves, and the number listed follows.
        if (!search.isEmpty()) {
            openBook(7);
            form->txtTitle->setText(QStringLiteral("Zoology"));
            form->cmdNew->click();
            shown.removeAll(QStringLiteral("7"));
            QCOMPARE(keysShown(list->Lv1), shown);
            // "Zoology" does not match the search "A", so book 7 leaves the list and the count
            // drops from 31 to 30.
            QCOMPARE(results(), QStringLiteral("30"));
        }

        // Deleted: the row goes, its tick with it.
        openBook(6);
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        form->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Book Deleted Sucessfully"));
        shown.removeAll(QStringLiteral("6"));
        QCOMPARE(keysShown(list->Lv1), shown);
        QVERIFY(titleOf(QStringLiteral("2")) == QStringLiteral("A Title"));
        // Deleting book 6 gives 31 - 1 = 30 without a search, or 30 - 1 = 29 after Zoology has
        // already left.
        QCOMPARE(results(), QString::number(search.isEmpty() ? 30 : 29));
        if (!paged)
            QCOMPARE(results(), QString::number(shown.size()));
    }

    // The entry's List button loads the list. After the entry window is unloaded and flushed, the
    // list's New button loads a new entry window.
    void theEntryWindowAndTheListOpenEachOther()
    {
        frmBook *form = bookWindow();
        form->cmdList->click();
        auto *list = pl::WindowRegistry::instance().loaded<frmBookList>();
        QVERIFY(list && list->isVisible());
        pl::WindowRegistry::instance().unload<frmBook>();
        pltest::ProgramSession::flushDeletes();

        list->cmdNew->click();
        form = pl::WindowRegistry::instance().loaded<frmBook>();
        QVERIFY(form && form->isVisible());
    }

    void escClosesTheEntryWindow()
    {
        frmBook *form = startNewBook();
        // The guard becomes null once the window object is deleted, which happens only after the
        // deferred deletes are flushed.
        QPointer<frmBook> guard(form);
        QTest::keyClick(form->txtTitle, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!guard);
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmBook>());
    }

    // With 106 books at 21 per page there are 6 pages. The bar shows links 1 to 5 and "->>", page
    // 6 holds only book 106, and "<<-" returns to page 5, covering 85 - 105. The current page's
    // link uses the colour given by vbColor(0xFF).
    void listPages()
    {
        for (int i = 1; i <= 106; ++i)
            addBook(i, QString::number(i));
        frmBookList *list = listWindow();
        QCOMPARE(list->fraWindow->linkCaptions(), (QStringList{"1", "2", "3", "4", "5", "->>"}));
        QCOMPARE(list->fraWindow->T_Results->text(), QStringLiteral("106"));
        QCOMPARE(list->fraWindow->T_Showing_Records->text(), QStringLiteral("1 - 21"));
        QCOMPARE(list->txtV1->text(), QStringLiteral("21"));
        QCOMPARE(list->Lv1->topLevelItem(0)->text(1), QStringLiteral("1"));
        QCOMPARE(list->fraWindow->T_Page().first()->palette().color(QPalette::WindowText), pl::vbColor(0xFF));

        list->fraWindow->clickLink(5); // "->>"
        QCOMPARE(list->fraWindow->linkCaptions(), (QStringList{"<<-", "6"}));
        QCOMPARE(keysShown(list->Lv1), QStringList{"106"});
        QCOMPARE(list->txtV1->text(), QStringLiteral("1"));
        list->fraWindow->clickLink(0); // "<<-"
        QCOMPARE(list->fraWindow->T_Showing_Records->text(), QStringLiteral("85 - 105"));

        // Tab reaches the links; Enter or Space follows the focused one and the focus stays in the row.
        QLabel *first = list->fraWindow->T_Page().at(1);
        QVERIFY(first->focusPolicy() & Qt::TabFocus);
        first->setFocus(Qt::TabFocusReason);
        const QString caption = first->text();
        QTest::keyClick(first, Qt::Key_Return);
        // A link's caption is its page number p, covering p*21-20 to p*21; page 2, for example,
        // shows 22 - 42.
        QCOMPARE(list->fraWindow->T_Showing_Records->text(),
                 QStringLiteral("%1 - %2").arg(caption.toInt() * 21 - 20).arg(caption.toInt() * 21));
        auto *focused = qobject_cast<QLabel *>(list->window()->focusWidget());
        QVERIFY(list->fraWindow->T_Page().contains(focused));
        list->fraWindow->T_Page().first()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(list->fraWindow->T_Page().first(), Qt::Key_Space);
        QCOMPARE(list->fraWindow->T_Showing_Records->text(), QStringLiteral("1 - 21"));

        // Without fast search the whole result loads at once.
        list->chkEnableFastSearch->click();
        // Turning fast search off hides the page bar. The next search loads all 106 rows, and
        // turning it back on returns to 21.
        QVERIFY(list->fraWindow->isHidden());
        list->cmdSearch1->click();
        QCOMPARE(list->Lv1->topLevelItemCount(), 106);
        QCOMPARE(list->txtV1->text(), QStringLiteral("106"));
        list->chkEnableFastSearch->click();
        list->cmdSearch1->click();
        QCOMPARE(list->Lv1->topLevelItemCount(), 21);
    }

    // Each row holds a book count, the links expected at the first showing, and the range the last
    // link leads to. For 106 books the last link is "->>", which opens page 6 with only book 106.
    void pageLinksShowFromTheFirstShowing_data()
    {
        QTest::addColumn<int>("books");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("lastLinkShows");
        QTest::newRow("22 books") << 22 << QStringList{"1", "2"} << "22 - 22";
        QTest::newRow("106 books") << 106 << QStringList{"1", "2", "3", "4", "5", "->>"} << "106 - 106";
    }
    void pageLinksShowFromTheFirstShowing()
    {
        QFETCH(int, books);
        QFETCH(QStringList, links);
        QFETCH(QString, lastLinkShows);
        for (int i = 1; i <= books; ++i)
            addBook(i, QString::number(i));
        frmBookList *list = listWindow();
        QCOMPARE(list->fraWindow->linkCaptions(), links);
        // The links must be visible already at the window's first showing, not only after a later
        // page change.
        for (QLabel *link : list->fraWindow->T_Page())
            QVERIFY2(link->isVisible(), qPrintable(link->text()));
        QTest::mouseClick(list->fraWindow->T_Page().last(), Qt::LeftButton);
        QCOMPARE(list->fraWindow->T_Showing_Records->text(), lastLinkShows);
        for (QLabel *link : list->fraWindow->T_Page())
            QVERIFY2(link->isVisible(), qPrintable(link->text()));
    }

    void listSearchAndOrder()
    {
        // Book 3 has a null barcode and a null final argument. The default order follows accession
        // 1, 2, 10 as numbers, which gives keys 3, 1, 2.
        addBook(1, QStringLiteral("2"), QStringLiteral("O'Neill"), QStringLiteral("50"));
        addBook(2, QStringLiteral("10"), QStringLiteral("Other"), QStringLiteral("BC1"));
        addBook(3, QStringLiteral("1"), QStringLiteral("Plays"), QVariant(), QVariant());
        frmBookList *list = listWindow();
        QCOMPARE(keysShown(list->Lv1), (QStringList{"3", "1", "2"}));
        // The search ignores case and accepts a quote: "o'" finds O'Neill.
        list->txtSearch1->setText(QStringLiteral("o'"));
        list->cmdSearch1->click();
        QCOMPARE(keysShown(list->Lv1), QStringList{"1"});
        // Typed text is matched as text: "*" is a star, and a title holding one is found.
        list->txtSearch1->clear();
        QTest::keyClicks(list->txtSearch1, QStringLiteral("*"));
        list->cmdSearch1->click();
        QCOMPARE(keysShown(list->Lv1), QStringList{});
        // Book 4's title holds the characters that would be wildcards, so it is the only match for
        // "*" and for the lowercased longer text.
        addBook(4, QStringLiteral("4"), QStringLiteral("*Stars* [and] #tags?"), QStringLiteral("60"));
        list->cmdSearch1->click();
        QCOMPARE(keysShown(list->Lv1), QStringList{"4"});
        list->txtSearch1->setText(QStringLiteral("*stars* [and] #"));
        list->cmdSearch1->click();
        QCOMPARE(keysShown(list->Lv1), QStringList{"4"});
        // Removed without going through the list; clicking the barcode order rereads the list, and
        // book 4 is not among the rows shown.
        db().execute(QStringLiteral("DELETE FROM Book WHERE BookID = 4"));
        list->txtSearch1->clear();
        list->optBarcode->click();
        // Ordering by barcode gives 2, 3, 1 for the barcodes BC1, none and 50.
        QCOMPARE(keysShown(list->Lv1), (QStringList{"2", "3", "1"}));

        list->Lv1->setCurrentItem(list->Lv1->topLevelItem(0));
        // The click is emitted directly as a signal, because the status label follows the
        // itemClicked handler.
        emit list->Lv1->itemClicked(list->Lv1->topLevelItem(0), 0);
        QCOMPARE(list->lblStatus->text(), QStringLiteral("Available"));
    }

    // Deletes the ticked books after a Yes/No confirmation that counts them. Book 2 has an issue
    // voucher and stays. The ticks are cleared after the delete, and a later delete with nothing
    // ticked removes nothing.
    void bulkDelete()
    {
        for (int i = 1; i <= 4; ++i)
            addBook(i, QString::number(i));
        addVoucher(1, 2, QStringLiteral("Issue"));
        frmBookList *list = listWindow();

        prompts().answers.push_back(pl::MessageAnswer::No);
        list->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text,
                 QStringLiteral("You have selected to delete 0 Items\r\rAre you sure to Delete these Books?"));
        QCOMPARE(prompts().lastMessage().title, std::optional<QString>(QStringLiteral("Confirm Delete")));
        QCOMPARE(prompts().lastMessage().buttons, pl::MessageButtons::YesNo);

        tick(list->Lv1, QStringLiteral("1"));
        tick(list->Lv1, QStringLiteral("2"));
        tick(list->Lv1, QStringLiteral("3"));
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        list->cmdDelete->click();
        // The last two messages are the confirmation counting 3 books and the report that follows
        // it.
        QCOMPARE(prompts().shownTexts().mid(prompts().shownTexts().size() - 2),
                 (QStringList{"You have selected to delete 3 Items\r\rAre you sure to Delete these Books?",
                              "Delete Selected Books"}));
        QCOMPARE(keysShown(list->Lv1), (QStringList{"2", "4"}));
        for (int i = 0; i < list->Lv1->topLevelItemCount(); ++i)
            QCOMPARE(list->Lv1->topLevelItem(i)->checkState(0), Qt::Unchecked);

        prompts().answers.push_back(pl::MessageAnswer::Yes);
        list->cmdDelete->click();
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("Delete Selected Books"));
        QCOMPARE(bookCount(), 2LL);
    }

    // Each row pairs the stored book rights with whether the list's Delete button shows. Only the
    // third field, the delete right, matters here, and only an exact "Y" grants it.
    void bulkDeleteFollowsTheBookDeleteRight_data()
    {
        QTest::addColumn<QStringList>("row"); // Add, Modify, Delete; empty: no row
        QTest::addColumn<bool>("mayDelete");
        QTest::newRow("no row: as designed") << QStringList{} << true;
        QTest::newRow("delete granted") << QStringList{"N", "N", "Y"} << true;
        QTest::newRow("no deleting") << QStringList{"Y", "Y", "N"} << false;
        QTest::newRow("only an exact Y grants") << QStringList{"Y", "Y", "y"} << false;
    }
    void bulkDeleteFollowsTheBookDeleteRight()
    {
        QFETCH(QStringList, row);
        QFETCH(bool, mayDelete);
        program().CurrentUserPosition = QStringLiteral("Clerk");
        if (!row.isEmpty())
            addRights(QStringLiteral("Clerk"), row[0], row[1], row[2]);
        addBook(1, QStringLiteral("1"));
        addBook(2, QStringLiteral("2"));
        frmBookList *list = listWindow();
        QCOMPARE(!list->cmdDelete->isHidden(), mayDelete);
        // Without the right the button is hidden, so there is nothing further to click.
        if (!mayDelete)
            return;
        tick(list->Lv1, QStringLiteral("1"));
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        list->cmdDelete->click();
        QCOMPARE(bookCount(), 1LL);
    }

    // The right is withdrawn after the window loaded. The delete reads it again, so it shows no
    // prompt, deletes nothing, and hides the button.
    void aDeleteRightTakenAwayMeanwhileDeletesNothing()
    {
        program().CurrentUserPosition = QStringLiteral("Clerk");
        addRights(QStringLiteral("Clerk"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("Y"));
        addBook(1, QStringLiteral("1"));
        frmBookList *list = listWindow();
        QVERIFY(!list->cmdDelete->isHidden());
        // Delete is quoted because it is an SQL keyword used as a column name.
        db().execute(QStringLiteral("UPDATE UserProfile SET \"Delete\" = 'N' WHERE Position = 'Clerk'"));
        tick(list->Lv1, QStringLiteral("1"));
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        list->cmdDelete->click();
        QCOMPARE(prompts().shownTexts(), QStringList{});
        QCOMPARE(bookCount(), 1LL);
        QVERIFY(list->cmdDelete->isHidden());
    }

    // A temporary trigger aborts the delete of book 2. With all three ticked, none is deleted, the
    // list keeps all three rows, and the message includes the database's text "refused".
    void aBulkDeleteThatFailsPartWayDeletesNothing()
    {
        for (int i = 1; i <= 3; ++i)
            addBook(i, QString::number(i));
        db().execute(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Book WHEN OLD.BookID = 2 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        frmBookList *list = listWindow();
        list->chkSelectAll->click();
        prompts().answers.push_back(pl::MessageAnswer::Yes);
        list->cmdDelete->click();
        QVERIFY(prompts().lastMessage().text.contains(QStringLiteral("refused")));
        QCOMPARE(bookCount(), 3LL);
        QCOMPARE(keysShown(list->Lv1), (QStringList{"1", "2", "3"}));
    }

    // Select All ticks only the rows listed when it is clicked. A new search shows the rows
    // unticked while the box stays checked. Clicking it again unchecks it and unticks the rows,
    // including the one ticked by hand.
    void selectAllTicksTheRowsNowListed()
    {
        addBook(1, QStringLiteral("1"));
        addBook(2, QStringLiteral("2"));
        frmBookList *list = listWindow();
        list->chkSelectAll->click();
        QCOMPARE(list->Lv1->topLevelItem(1)->checkState(0), Qt::Checked);
        list->cmdSearch1->click();
        QVERIFY(list->chkSelectAll->isChecked());
        QCOMPARE(list->Lv1->topLevelItem(0)->checkState(0), Qt::Unchecked);
        tick(list->Lv1, QStringLiteral("2"));
        list->chkSelectAll->click();
        QCOMPARE(list->Lv1->topLevelItem(1)->checkState(0), Qt::Unchecked);
    }

    // Each Esc closes the top open panel: the import panel, then the search panel, and only then
    // the window itself.
    void escClosesPanelsFirst()
    {
        frmBookList *list = listWindow();
        QPointer<frmBookList> guard(list);
        list->cmdSearch->click();
        list->cmdImport->click();
        QTest::keyClick(list->Lv1, Qt::Key_Escape);
        QVERIFY(list->fraImport->isHidden());
        QVERIFY(!list->fraSearch->isHidden());
        QTest::keyClick(list->Lv1, Qt::Key_Escape);
        QVERIFY(list->fraSearch->isHidden());
        QTest::keyClick(list->Lv1, Qt::Key_Escape);
        pltest::ProgramSession::flushDeletes();
        QVERIFY(!guard);
    }

    // The import panel hides when its import ends; the keys then work at once in the list window.
    void theKeysWorkAtOnceAfterAnImport_data()
    {
        QTest::addColumn<bool>("searchFirst");
        QTest::newRow("Esc closes the window") << false;
        QTest::newRow("Alt+S, then Esc closes the search panel") << true;
    }

    void theKeysWorkAtOnceAfterAnImport()
    {
        QFETCH(bool, searchFirst);
        // The sample file is found under the directory named by PAGELARK_TEMPLATE_HOME, using the
        // file name the import panel gives.
        const QString sample = QDir(qEnvironmentVariable("PAGELARK_TEMPLATE_HOME"))
                                   .filePath(listWindow()->fraImport->sampleFileName());
        frmBookList *list = listWindow();
        QPointer<frmBookList> guard(list);
        mainWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow()));
        QTest::mouseClick(list->cmdImport, Qt::LeftButton);
        list->fraImport->txtPath->setText(sample);
        // Rows 4 to 6 of the sample make up the three records the message reports.
        list->fraImport->txtFromRow->setText(QStringLiteral("4"));
        list->fraImport->txtToRow->setText(QStringLiteral("6"));
        QTest::mouseClick(list->fraImport->cmdImportData, Qt::LeftButton);
        QCOMPARE(prompts().lastMessage().text, QStringLiteral("3 records sucessfully fetched"));
        QVERIFY(list->fraImport->isHidden());
        QCOMPARE(bookCount(), 3LL);
        // The list is not refilled by an import.
        QCOMPARE(list->Lv1->topLevelItemCount(), 0);
        // The focus comes back into the list window some time after the import, so the check waits
        // for it.
        QTRY_VERIFY(list->isAncestorOf(QApplication::focusWidget()));

        if (searchFirst) {
            // Alt+S triggers the search button's shortcut. The button is clicked a moment later,
            // which is why the panel's visibility is awaited.
            pltest::pressKey(Qt::Key_S, Qt::AltModifier);
            // A button's key clicks it a moment later.
            QTRY_VERIFY(list->fraSearch->isVisible());
            pltest::pressKey(Qt::Key_Escape);
            QVERIFY(list->fraSearch->isHidden());
            QVERIFY(guard);
        } else {
            pltest::pressKey(Qt::Key_Escape);
            pltest::ProgramSession::flushDeletes();
            QVERIFY(!guard);
        }
    }

    // Enter on an empty list opens nothing. Once book 8 is listed and current, Enter sets the
    // program's edit key to 8 and loads the entry window in "&Update" mode with that book's title.
    void enterInTheListOpensTheBook()
    {
        frmBookList *list = listWindow();
        focus(list->Lv1);
        QTest::keyClick(list->Lv1, Qt::Key_Return);
        QVERIFY(!pl::WindowRegistry::instance().isLoaded<frmBook>());

        addBook(8, QStringLiteral("8"), QStringLiteral("Found"));
        list->cmdSearch1->click();
        list->Lv1->setCurrentItem(list->Lv1->topLevelItem(0));
        focus(list->Lv1);
        QTest::keyClick(list->Lv1, Qt::Key_Return);
        auto *form = pl::WindowRegistry::instance().window<frmBook>();
        QCOMPARE(program().EditRecordID, 8);
        QCOMPARE(form->bookId(), 8);
        QCOMPARE(form->txtTitle->text(), QStringLiteral("Found"));
        QCOMPARE(form->cmdNew->text(), QStringLiteral("&Update"));
    }
};

// Creates the application and runs each private slot in turn, calling init before it and cleanup
// after it.
QTEST_MAIN(BookWindowsTest)
#include "tst_bookwindows.moc"

// Typed and stepped dates in the date boxes: however the focus arrives, the first key typed starts a new date,
// with or without separators, and a day or a day and month typed take the rest from the date shown; once the
// caret is placed with the keys, digits go over the part it reaches. A date the box can take is taken when
// the typing ends; anything else is refused where the librarian sees it (a message, the focus in the box, the
// typed text marked) and the box keeps its date underneath. Up, Down, PageUp, PageDown and the wheel step the
// day, or the part clicked, within the box's range.

#include "administration/windows/frmCreateCompany.h"
#include "app/Windows.h"
#include "catalogue/windows/frmLibraryCard.h"
#include "circulation/windows/frmBookIssue.h"
#include "circulation/windows/frmBookReceipt.h"
#include "core/rules/session/ProgramState.h"
#include "core/windows/controls/DatePicker.h"
#include "core/windows/controls/TypedDate.h"
#include "platform/widgets/WindowRegistry.h"
#include "registers/windows/frmBookIssueRegister.h"
#include "registers/windows/frmBookReceiptRegister.h"
#include "registers/windows/frmLedger.h"
#include "tests/support/DateBoxWays.h"
#include "tests/support/ProgramSession.h"
#include "tests/support/WindowKeys.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace pagelark;
using pltest::DatePart;
using pltest::Step;
using pltest::WayIn;

namespace {

// What the librarian does after the focus arrived, before typing.
enum class Caret { AsArrived, SelectAll, Home, End };
// Enter and Tab are pressed in whichever widget has the focus. ClickAway clicks the widget passed
// to typeInto as next.
enum class Ending { Enter, Tab, ClickAway };

// The picker's editable text is its first QLineEdit child. Every check of text and selection goes
// through it, and findChild gives null if there is none.
QLineEdit *textOf(DatePicker *box)
{
    return box->findChild<QLineEdit *>();
}

// Types the keys into the control that has the focus: "<" is Backspace, "\u2326" Delete, "^" Home, "\u2190" Left,
// "\u2192" Right and "\u2191" Up.
void typeKeys(const QString &keys)
{
    // The focused widget is looked up again for each key, because the focus can change between
    // keys. A failed QVERIFY returns only from this helper, so callers check currentTestFailed
    // themselves.
    for (const QChar key : keys) {
        QWidget *target = QApplication::focusWidget();
        QVERIFY(target);
        if (key == QLatin1Char('<'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (key == QLatin1Char('^'))
            QTest::keyClick(target, Qt::Key_Home);
        else if (key == QChar(0x2190))
            QTest::keyClick(target, Qt::Key_Left);
        else if (key == QChar(0x2192))
            QTest::keyClick(target, Qt::Key_Right);
        else if (key == QChar(0x2191))
            QTest::keyClick(target, Qt::Key_Up);
        else if (key == QChar(0x2326))
            QTest::keyClick(target, Qt::Key_Delete);
        else
            QTest::keyClick(target, key.toLatin1());
    }
}

// Clicks into the day, places the caret as a user would, types the keys and ends the typing.
void typeInto(DatePicker *box, Caret caret, const QString &keys, Ending ending, QWidget *next)
{
    // Every typing starts by arriving through WayIn::ClickDay; only what happens after arrival
    // varies.
    pltest::arriveIn(box, WayIn::ClickDay);
    switch (caret) {
    // Keeps whatever selection and caret the arrival left.
    case Caret::AsArrived:
        break;
    case Caret::SelectAll:
        pltest::pressKey(Qt::Key_A, Qt::ControlModifier);
        break;
    case Caret::Home:
        pltest::pressKey(Qt::Key_Home);
        break;
    case Caret::End:
        pltest::pressKey(Qt::Key_End);
        break;
    }
    typeKeys(keys);
    // The ending decides how the typed text is offered: by a key in the box or by moving the focus
    // elsewhere with the mouse.
    switch (ending) {
    case Ending::Enter:
        pltest::pressKey(Qt::Key_Return);
        break;
    case Ending::Tab:
        pltest::pressKey(Qt::Key_Tab);
        break;
    case Ending::ClickAway:
        QTest::mouseClick(next, Qt::LeftButton);
        break;
    }
    // Runs anything queued by the ending key or click before the caller checks the date, the focus
    // or the messages.
    QApplication::processEvents();
}

QString dateText(const QDate &date)
{
    // The form the boxes show, so 15 July 2026 gives "15-07-2026".
    return date.toString(QStringLiteral("dd-MM-yyyy"));
}

// A date box as its window opens it, and the field where Enter leads into it (none when no field does).
struct OpenedBox
{
    // The box under test, as its window left it after opening.
    DatePicker *box;
    // Null when no field leads into the box by Enter. In that case WayIn::Enter is not tried for
    // it.
    QWidget *enteredFrom = nullptr;
};

struct DateBox
{
    // Used in row names, and by isRegister to decide whether the financial year bounds the box.
    const char *name;
    // The window (or its panel) opens with the focus in the box.
    bool opensWithFocus;
    // Opens or shows the window afresh on each call and returns the box together with the field
    // that leads into it.
    std::function<OpenedBox()> open;
};

template<typename Window>
Window *opened()
{
    // Shows the window through the program's window registry and returns it.
    return showWindow<Window>();
}

// Every kind of date box of the program, as its window opens it.
const std::vector<DateBox> &dateBoxes()
{
    // Built once on first use. Data rows store an index into this table, so the order of entries
    // matters: index 0 is Date Of Issue and index 9 is cards expiring From.
    static const std::vector<DateBox> boxes{
        {"Date Of Issue", true, [] { return OpenedBox{opened<frmBookIssue>()->dtpDate}; }},
        {"Date Of Return", true, [] { return OpenedBox{opened<frmBookReceipt>()->dtpDate}; }},
        {"issue register From", true, [] { return OpenedBox{opened<frmBookIssueRegister>()->dtpFromDate}; }},
        {"issue register To", false,
         [] {
             auto *w = opened<frmBookIssueRegister>();
             // Enter in the From box leads into the To box of the same window.
             return OpenedBox{w->dtpToDate, w->dtpFromDate};
         }},
        {"return register From", true, [] { return OpenedBox{opened<frmBookReceiptRegister>()->dtpFromDate}; }},
        {"return register To", false,
         [] {
             auto *w = opened<frmBookReceiptRegister>();
             return OpenedBox{w->dtpToDate, w->dtpFromDate};
         }},
        // Enter in the card number leads into From only once a card is found.
        {"ledger From", false, [] { return OpenedBox{opened<frmLedger>()->dtpFromDate}; }},
        {"ledger To", false,
         [] {
             auto *w = opened<frmLedger>();
             return OpenedBox{w->dtpToDate, w->dtpFromDate};
         }},
        {"card Valid Upto", false,
         [] {
             auto *w = opened<frmLibraryCard>();
             // The remarks field is the one whose Enter leads into Valid Upto.
             return OpenedBox{w->dtpValidDate, w->txtRemarks};
         }},
        {"cards expiring From", true,
         [] {
             auto *card = opened<frmLibraryCard>();
             // The validity button is clicked first, and the box is taken as it stands after that
             // click.
             card->cmdValidity->click();
             return OpenedBox{card->dtpFromDate};
         }},
        {"cards expiring To", false,
         [] {
             auto *card = opened<frmLibraryCard>();
             card->cmdValidity->click();
             return OpenedBox{card->dtpToDate, card->dtpFromDate};
         }},
        {"financial year start", false,
         [] {
             auto *w = opened<frmCreateCompany>();
             // The field whose Enter leads into the starting date.
             return OpenedBox{w->DTPicker1, w->txtdealsin};
         }},
        // Enter in the starting date sets the closing date a year on: 15-07-2026.
        {"financial year close", false,
         [] {
             auto *w = opened<frmCreateCompany>();
             // A starting date is set so that WayIn::Enter passes through DTPicker1 with a known
             // date before it reaches the closing date.
             w->DTPicker1->setDate(QDate(2025, 7, 16));
             return OpenedBox{w->DTPicker2, w->DTPicker1};
         }},
    };
    return boxes;
}

bool isRegister(const QString &name)
{
    // Only the issue and return registers match, so the ledger boxes are expected to step over the
    // picker's whole range and not stop at the financial year.
    return name.contains(QLatin1String("register"));
}

} // namespace

// Each slot opens the template company with a single financial year, 01-04-2026 to 31-03-2027,
// which the register boxes are expected to be bounded by.
class DatePickersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<pltest::ProgramSession> m_session;

    // Texts of every prompt shown so far in the session. Comparing sizes before and after an
    // action counts the messages it showed.
    QStringList shown() const { return m_session->prompts().shownTexts(); }

    // The box refused what it shows: told, the focus in the box with the typed text marked, the old date kept.
    void verifyRefused(DatePicker *box, const QDate &kept, const QString &message, qsizetype toldBefore)
    {
        // Exactly one new message since the count taken before typing.
        QCOMPARE(shown().size(), toldBefore + 1);
        // Only the message's first line is compared. The hint after "\r\n" is checked against the
        // reader directly in typedTextReadsAsADate.
        QCOMPARE(shown().last().section(QStringLiteral("\r\n"), 0, 0), message);
        QVERIFY(box->hasFocus());
        // An invalid date quotes what was typed; a date out of range, the whole date read.
        QString typed = textOf(box)->text();
        // Blanks and dashes after the typed part are dropped, so a text "5a -" compares as "5a".
        while (typed.endsWith(QLatin1Char(' ')) || typed.endsWith(QLatin1Char('-')))
            typed.chop(1);
        // Only an invalid date quotes the typed text. An out-of-range message shows the date as
        // read, so its quote can differ from the text.
        if (message.startsWith(QLatin1String("Invalid Date")))
            QCOMPARE(typed, message.section(QStringLiteral(": "), 1));
        // The whole text is marked, so the next key replaces it.
        QCOMPARE(textOf(box)->selectedText(), textOf(box)->text());
        QCOMPARE(box->date(), kept);
        // The box itself reports that its text is a refused one.
        QVERIFY(box->holdsRefusedText());
    }

private slots:
    void init()
    {
        m_session = std::make_unique<pltest::ProgramSession>(registerProgramWindows);
        // Opens the program's template company, so the windows that read its FinancialYear rows
        // can open.
        m_session->openTemplateCompany();
        auto &db = *program().CompanyDb;
        db.execute(QStringLiteral("DELETE FROM FinancialYear"));
        // A single financial year, 01-04-2026 to 31-03-2027, the same fyStart and fyEnd the data
        // rows use for the register boxes.
        db.execute(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('01-Apr-26', '31-Mar-27')"));
    }
    void cleanup()
    {
        // Windows opened through dateBoxes are unloaded and their deletions run while the session
        // still exists, and only then is the session reset.
        pl::WindowRegistry::instance().reset();
        pltest::ProgramSession::flushDeletes();
        m_session.reset();
    }

    void aTypedDateIsTakenWithinTheRange_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<Caret>("caret");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<Ending>("ending");
        // An invalid date: refused with this message.
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QString>("refusal");
        // The ends of the picker's whole range. Rows below pin them as 01-01-1601 and 31-12-9999.
        const QDate first = DatePicker::firstPickable();
        const QDate last = DatePicker::lastPickable();
        const QDate nov14(2026, 11, 14);
        const QDate fyStart(2026, 4, 1), fyEnd(2027, 3, 31);
        // Default-constructed, so not a valid date.
        const QDate refused;
        QTest::newRow("all selected, with separators")
            << nov14 << first << last << Caret::SelectAll << "20-11-2026" << Ending::Enter << QDate(2026, 11, 20) << "";
        QTest::newRow("all selected, digits only")
            << nov14 << first << last << Caret::SelectAll << "20112026" << Ending::Enter << QDate(2026, 11, 20) << "";
        // With no caret key, typing still replaces the date shown.
        QTest::newRow("as the focus arrived")
            << nov14 << first << last << Caret::AsArrived << "20112026" << Ending::Tab << QDate(2026, 11, 20) << "";
        // A part marked with the keys is the part the steps change; typing still starts a new date.
        QTest::newRow("the day marked with Home, a day typed")
            << nov14 << first << last << Caret::Home << "25" << Ending::Enter << QDate(2026, 11, 25) << "";
        // Typing replaces the whole date even though the year was marked.
        QTest::newRow("the year marked with End, a whole date typed")
            << nov14 << first << last << Caret::End << "5-1-2027" << Ending::Tab << QDate(2027, 1, 5) << "";
        // Shown 14-11-2026: 25 March is about four months ahead in 2027 but about eight months
        // back in 2026, so 2027 is taken.
        QTest::newRow("the year marked with End, a day and month typed")
            << nov14 << first << last << Caret::End << "25 3" << Ending::Enter << QDate(2027, 3, 25) << "";
        QTest::newRow("single digits with separators")
            << nov14 << first << last << Caret::AsArrived << "5-1-2027" << Ending::Enter << QDate(2027, 1, 5) << "";
        // The day is typed before the month: 31 and 29 are not cut to the shown month's length.
        QTest::newRow("31st of a 30-day month shown")
            << nov14 << first << last << Caret::AsArrived << "31122026" << Ending::Enter << QDate(2026, 12, 31) << "";
        QTest::newRow("leap day") << nov14 << first << last << Caret::AsArrived << "29022024" << Ending::Enter
                                  << QDate(2024, 2, 29) << "";
        // The Backspace removes the last 7, and the 6 turns the text into 20112026.
        QTest::newRow("a typing error mended")
            << nov14 << first << last << Caret::AsArrived << "20112027<6" << Ending::Enter << QDate(2026, 11, 20) << "";
        // The date shown is 1650, so 1601 lies within a century of it and only the picker's own
        // first day is being tested.
        QTest::newRow("first day of the picker")
            << QDate(1650, 6, 1) << first << last << Caret::AsArrived << "01011601" << Ending::Enter << first << "";
        // The date shown is 9950, so 9999 lies within a century of it.
        QTest::newRow("last day of the picker")
            << QDate(9950, 6, 1) << first << last << Caret::AsArrived << "31129999" << Ending::Enter << last << "";
        // One day before the picker's first day.
        QTest::newRow("before the picker refused") << nov14 << first << last << Caret::AsArrived << "31121600"
                                                   << Ending::Enter << refused << "Date Out Of Range: 31-12-1600";
        // 2025 is not a leap year.
        QTest::newRow("no such day refused") << nov14 << first << last << Caret::AsArrived << "29022025"
                                             << Ending::Enter << refused << "Invalid Date: 29-02-2025";
        // A day, or a day and month, takes the rest from the date shown; a two-digit year its century.
        QTest::newRow("a day alone") << nov14 << first << last << Caret::AsArrived << "25" << Ending::Enter
                                     << QDate(2026, 11, 25) << "";
        QTest::newRow("a day of one digit")
            << nov14 << first << last << Caret::AsArrived << "5" << Ending::Tab << QDate(2026, 11, 5) << "";
        QTest::newRow("a day and month, digits only")
            << nov14 << first << last << Caret::AsArrived << "2511" << Ending::Tab << QDate(2026, 11, 25) << "";
        QTest::newRow("a day and month with a slash, a click elsewhere")
            << nov14 << first << last << Caret::AsArrived << "25/11" << Ending::ClickAway << QDate(2026, 11, 25) << "";
        // From 14-11-2026, 5 January 2027 is nearer than 5 January 2026.
        QTest::newRow("a day and month of one digit each, the nearest year")
            << nov14 << first << last << Caret::AsArrived << "5-1" << Ending::Enter << QDate(2027, 1, 5) << "";
        // From 15-12-2026, 25 March is three months ahead in 2027 but nine months back in 2026.
        QTest::newRow("a day and month apart by a space, the nearest year")
            << QDate(2026, 12, 15) << first << last << Caret::AsArrived << "25 3" << Ending::Tab << QDate(2027, 3, 25)
            << "";
        // From 02-01-2027, 28 December 2026 is five days back, which is nearer than a year ahead.
        QTest::newRow("a day and month across the year's end, back")
            << QDate(2027, 1, 2) << first << last << Caret::AsArrived << "28.12" << Ending::Enter << QDate(2026, 12, 28)
            << "";
        // Blanks between the parts serve as separators: 1 2 27 is 1 February 2027.
        QTest::newRow("a whole date apart by spaces")
            << nov14 << first << last << Caret::AsArrived << "1 2 27" << Ending::Enter << QDate(2027, 2, 1) << "";
        // A comma is not one of the separators taken.
        QTest::newRow("a comma refused") << nov14 << first << last << Caret::AsArrived << "1,2,27" << Ending::Tab
                                         << refused << "Invalid Date: 1,2,27";
        QTest::newRow("a letter refused")
            << nov14 << first << last << Caret::AsArrived << "5a" << Ending::Enter << refused << "Invalid Date: 5a";
        // A date has at most three parts.
        QTest::newRow("a fourth part refused") << nov14 << first << last << Caret::AsArrived << "1/2/3/4"
                                               << Ending::Enter << refused << "Invalid Date: 1/2/3/4";
        // 3026 is more than a century after the date shown.
        QTest::newRow("a year a thousand years on refused")
            << nov14 << first << last << Caret::AsArrived << "25-12-3026" << Ending::ClickAway << refused
            << "Date Out Of Range: 25-12-3026";
        QTest::newRow("a two-digit year")
            << nov14 << first << last << Caret::AsArrived << "10-12-26" << Ending::Enter << QDate(2026, 12, 10) << "";
        // Six digits are read as a day, a month and a two-digit year.
        QTest::newRow("a two-digit year, digits only")
            << nov14 << first << last << Caret::AsArrived << "101226" << Ending::Tab << QDate(2026, 12, 10) << "";
        QTest::newRow("single digits and a two-digit year")
            << nov14 << first << last << Caret::AsArrived << "5-1-27" << Ending::Enter << QDate(2027, 1, 5) << "";
        // A two-digit year takes the century of the date shown: from 1999, 26 gives 1926.
        QTest::newRow("a two-digit year in the century shown")
            << QDate(1999, 7, 15) << first << last << Caret::AsArrived << "101226" << Ending::Enter
            << QDate(1926, 12, 10) << "";
        // Nothing typed, nothing refused: the box keeps its date.
        QTest::newRow("erased and left with Tab")
            << nov14 << first << last << Caret::AsArrived << "<" << Ending::Tab << nov14 << "";
        // Four Backspaces erase all four typed digits, which leaves an empty text.
        QTest::newRow("erased to the start and left with Enter")
            << nov14 << first << last << Caret::SelectAll << "2011<<<<" << Ending::Enter << nov14 << "";
        // The month shown, November, has only 30 days.
        QTest::newRow("a day the month shown lacks refused")
            << nov14 << first << last << Caret::AsArrived << "31" << Ending::Enter << refused << "Invalid Date: 31";
        // Digits only, "3102" is quoted as "31-02" in the message.
        QTest::newRow("a day and month that do not exist refused on Tab")
            << nov14 << first << last << Caret::AsArrived << "3102" << Ending::Tab << refused << "Invalid Date: 31-02";
        QTest::newRow("a year of one digit refused on a click elsewhere")
            << nov14 << first << last << Caret::AsArrived << "25-11-2" << Ending::ClickAway << refused
            << "Invalid Date: 25-11-2";
        // A financial year: a date outside it is refused, also when its steps pass through dates inside.
        QTest::newRow("year: December") << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "01122026"
                                        << Ending::Enter << QDate(2026, 12, 1) << "";
        QTest::newRow("year: next January") << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "15012027"
                                            << Ending::Enter << QDate(2027, 1, 15) << "";
        // The shown date is the range's last day and the typed date its first, so a jump across
        // the whole range is taken.
        QTest::newRow("year: first day over the last")
            << fyEnd << fyStart << fyEnd << Caret::AsArrived << "01042026" << Ending::Enter << fyStart << "";
        // One day past the range's end.
        QTest::newRow("year: after the end refused") << fyEnd << fyStart << fyEnd << Caret::SelectAll << "01042027"
                                                     << Ending::Enter << refused << "Date Out Of Range: 01-04-2027";
        QTest::newRow("year: before the start refused on a click elsewhere")
            << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "31032026" << Ending::ClickAway << refused
            << "Date Out Of Range: 31-03-2026";
        // A day alone takes July 2026 from the date shown.
        QTest::newRow("year: a day alone") << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "3"
                                           << Ending::Enter << QDate(2026, 7, 3) << "";
        // The nearest year the range holds: 15-01-2026 is nearer, but before the range.
        QTest::newRow("year: a day and month in the year the range holds")
            << QDate(2026, 7, 15) << fyStart << fyEnd << Caret::AsArrived << "15-1" << Ending::Enter
            << QDate(2027, 1, 15) << "";
        // From 15-12-2026, January 2027 is the nearer January and also lies within the range.
        QTest::newRow("year: a day and month after the year's end, forward")
            << QDate(2026, 12, 15) << fyStart << fyEnd << Caret::AsArrived << "5/1" << Ending::Enter
            << QDate(2027, 1, 5) << "";
    }
    // Uses a bare window holding a box and a line edit below it. The line edit is the click target
    // for ClickAway and the next field that Tab reaches.
    void aTypedDateIsTakenWithinTheRange()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(Caret, caret);
        QFETCH(QString, keys);
        QFETCH(Ending, ending);
        QFETCH(QDate, expected);
        QFETCH(QString, refusal);
        QWidget window;
        auto *box = new DatePicker(&window);
        auto *next = new QLineEdit(&window);
        // Moved below the box, so it never lies under the box and a click on it never lands in the
        // box.
        next->move(0, 60);
        box->setDateRange(first, last);
        box->setDate(shown);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Message count before typing. The refused rows expect exactly one more.
        const qsizetype told = this->shown().size();
        typeInto(box, caret, keys, ending, next);
        // A failed check inside the helpers returns only from them, so the slot stops here instead
        // of running on into confusing checks.
        if (QTest::currentTestFailed())
            return;
        if (!expected.isValid()) {
            verifyRefused(box, shown, refusal, told);
            // The next date typed replaces the refused one.
            typeKeys(QStringLiteral("02012027"));
            pltest::pressKey(Qt::Key_Tab);
            // From here on, a refused row is expected to end as if 02-01-2027 had been typed.
            expected = QDate(2027, 1, 2);
            QVERIFY(next->hasFocus());
        }
        // Only a refused row adds a message, and only the one for the refusal.
        QCOMPARE(this->shown().size(), told + (refusal.isEmpty() ? 0 : 1));
        QCOMPARE(box->date(), expected);
        // The text is rewritten in dd-MM-yyyy form, so "5-1-27" ends as 05-01-2027.
        QCOMPARE(textOf(box)->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
        // No refused text is left behind, whether the row was taken at once or after a refusal.
        QVERIFY(!box->holdsRefusedText());
    }

    void theBoxKeepsItsDateWhenAnOfferLiesOutside()
    {
        DatePicker box;
        box.setDateRange(QDate(2026, 4, 1), QDate(2027, 3, 31));
        box.setDate(QDate(2026, 7, 15));
        // offer returns false for a date past the range's end and keeps the date unchanged.
        QVERIFY(!box.offer(QDate(2027, 4, 1)));
        // An invalid date is refused in the same way.
        QVERIFY(!box.offer(QDate()));
        QCOMPARE(box.date(), QDate(2026, 7, 15));
        // The range's last day is inside the range, so it is taken.
        QVERIFY(box.offer(QDate(2027, 3, 31)));
        QCOMPARE(box.date(), QDate(2027, 3, 31));
    }

    // The reader of typed dates: every form, against the date shown, the box's range and a refusal before.
    void typedTextReadsAsADate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("shown");
        // The financial year when true, else the picker's whole range.
        QTest::addColumn<bool>("ranged");
        // The text of an earlier refusal that the box still holds, or empty if there was none.
        QTest::addColumn<QString>("refusedBefore");
        QTest::addColumn<QDate>("read");
        // The whole message when refused.
        QTest::addColumn<QString>("refusal");
        const QDate nov14(2026, 11, 14), dec15(2026, 12, 15), jan2(2027, 1, 2), jul15(2026, 7, 15);
        // The hint appended to every "Invalid Date" message whose fault is the form of the text
        // rather than the day or the month.
        const QString forms = QStringLiteral("\r\nType the day, the day and month, or the whole date: 25, 25-11 or "
                                             "25-11-2026, the parts apart by -, /, . or a space, or none.");
        // A row that must read as the given date with no refusal text.
        const auto taken = [](const char *name, const char *text, const QDate &shown, const QDate &read,
                              bool ranged = false, const char *refusedBefore = "") {
            QTest::newRow(name) << QString::fromLatin1(text) << shown << ranged << QString::fromLatin1(refusedBefore)
                                << read << QString();
        };
        // A row with no earlier refusal that must be refused with the whole message given.
        const auto refused = [](const char *name, const char *text, const QDate &shown, const QString &refusal,
                                bool ranged = false) {
            QTest::newRow(name) << QString::fromLatin1(text) << shown << ranged << QString() << QDate() << refusal;
        };
        // The forms taken and their separators.
        taken("a day", "25", nov14, QDate(2026, 11, 25));
        taken("a day of one digit", "5", nov14, QDate(2026, 11, 5));
        // Blanks around the text are ignored.
        taken("a day, blanks around", " 5  ", nov14, QDate(2026, 11, 5));
        taken("a day and month, digits only", "2511", nov14, QDate(2026, 11, 25));
        taken("a day and month, dash", "25-11", nov14, QDate(2026, 11, 25));
        taken("a day and month, slash", "25/11", nov14, QDate(2026, 11, 25));
        taken("a day and month, dot", "25.11", nov14, QDate(2026, 11, 25));
        taken("a day and month, space", "25 11", nov14, QDate(2026, 11, 25));
        // A separator at the end is tolerated, unlike a separator at the start or two separators
        // together.
        taken("a day and month, a separator left at the end", "25-11-", nov14, QDate(2026, 11, 25));
        taken("a whole date, digits only", "20112026", nov14, QDate(2026, 11, 20));
        taken("a whole date, slashes", "5/1/2027", nov14, QDate(2027, 1, 5));
        taken("a whole date, dots", "5.1.2027", nov14, QDate(2027, 1, 5));
        taken("a whole date, spaces", "5 1 2027", nov14, QDate(2027, 1, 5));
        taken("a whole date, spaces around the dashes", "5 - 1 - 2027", nov14, QDate(2027, 1, 5));
        taken("a two-digit year", "10-12-26", nov14, QDate(2026, 12, 10));
        taken("a two-digit year, digits only", "101226", nov14, QDate(2026, 12, 10));
        // The shown 1999 gives the century 19, so 26 reads as 1926.
        taken("a two-digit year in the century shown", "101226", QDate(1999, 7, 15), QDate(1926, 12, 10));
        // From 09-01-2024, February 2024 is the nearest February, and 2024 is a leap year.
        taken("a leap day, a leap year shown", "29-02", QDate(2024, 1, 9), QDate(2024, 2, 29));
        // Separators alone do not count as blank; they are refused with the forms hint.
        refused("nothing but separators", "-", nov14, QStringLiteral("Invalid Date: -") + forms);
        // A day and month: the year nearest the date shown.
        taken("a day and month, the year before", "28-12", jan2, QDate(2026, 12, 28));
        taken("a day and month, the year after", "5-1", dec15, QDate(2027, 1, 5));
        taken("a day and month apart by a space, the year after", "25 3", dec15, QDate(2027, 3, 25));
        // From 01-06-2026, 2 May 2026 is a month back and therefore nearest.
        taken("a day and month, the year shown", "2 5", QDate(2026, 6, 1), QDate(2026, 5, 2));
        // From 15-07-2026, 15-01-2026 is 181 days back and 15-01-2027 is 184 days ahead, so the
        // year before wins.
        taken("a day and month, half a year back", "15-1", jul15, QDate(2026, 1, 15));
        // The range holds the date in one year only.
        taken("in the range: the year it holds", "15-1", jul15, QDate(2027, 1, 15), true);
        taken("in the range: the year after", "5-1", dec15, QDate(2027, 1, 5), true);
        // A four-digit year: within a century of the date shown, or in a range a window narrowed.
        taken("a year a century on", "25-12-2126", dec15, QDate(2126, 12, 25));
        taken("a year a century back", "01-01-1926", dec15, QDate(1926, 1, 1));
        refused("a year a thousand years on", "25-12-3026", dec15,
                QStringLiteral("Date Out Of Range: 25-12-3026\r\nType a year from 1926 to 2126."));
        // 1925 is one year beyond a century back.
        refused("a year just over a century back", "31121925", dec15,
                QStringLiteral("Date Out Of Range: 31-12-1925\r\nType a year from 1926 to 2126."));
        // When the century window around the shown date reaches past the picker's first day, the
        // message names the picker's own range.
        refused("before the picker", "31-12-1600", QDate(1650, 1, 1),
                QStringLiteral("Date Out Of Range: 31-12-1600\r\nType a date from 01-01-1601 to 31-12-9999."));
        // In a range, the message names the range instead of a century window.
        refused("in the range: after its end", "01042027", dec15,
                QStringLiteral("Date Out Of Range: 01-04-2027\r\nType a date from 01-04-2026 to 31-03-2027."), true);
        // The message quotes the text and gives in brackets the date it was read as.
        refused("in the range: a two-digit year before it", "31-3-26", dec15,
                QStringLiteral("Date Out Of Range: 31-3-26 (31-03-2026)\r\nType a date from 01-04-2026 to "
                               "31-03-2027."),
                true);
        // Anything else is refused with the forms, quoting what was typed.
        refused("a comma", "1,2,27", dec15, QStringLiteral("Invalid Date: 1,2,27") + forms);
        refused("a colon", "2:5", dec15, QStringLiteral("Invalid Date: 2:5") + forms);
        refused("a semicolon", "2;5", dec15, QStringLiteral("Invalid Date: 2;5") + forms);
        refused("an underscore", "2_5", dec15, QStringLiteral("Invalid Date: 2_5") + forms);
        refused("a backslash", "2\\5", dec15, QStringLiteral("Invalid Date: 2\\5") + forms);
        refused("a letter", "5 Jan", dec15, QStringLiteral("Invalid Date: 5 Jan") + forms);
        refused("a fourth part", "1-2-3-4", dec15, QStringLiteral("Invalid Date: 1-2-3-4") + forms);
        refused("a fourth part after slashes", "1/2/3/4", dec15, QStringLiteral("Invalid Date: 1/2/3/4") + forms);
        refused("a fourth part after a whole date", "1-2-27-4", dec15,
                QStringLiteral("Invalid Date: 1-2-27-4") + forms);
        refused("two separators together", "25--11", dec15, QStringLiteral("Invalid Date: 25--11") + forms);
        refused("a separator first", "/25", dec15, QStringLiteral("Invalid Date: /25") + forms);
        // Three digits alone are refused rather than split into a day and a month.
        refused("three digits alone", "511", dec15, QStringLiteral("Invalid Date: 511") + forms);
        refused("a year of three digits", "25-11-202", dec15, QStringLiteral("Invalid Date: 25-11-202") + forms);
        refused("a day of three digits", "251-1", dec15, QStringLiteral("Invalid Date: 251-1") + forms);
        // No such day or month: the month's length is named.
        refused("no 31st in November", "31", nov14,
                QStringLiteral("Invalid Date: 31\r\nType a day from 1 to 30: November 2026 has 30 days."));
        // From 15-12-2026, February falls in 2027, the nearer year, which has 28 days.
        refused("no 31 February", "31-02", dec15,
                QStringLiteral("Invalid Date: 31-02\r\nType a day from 1 to 28: February 2027 has 28 days."));
        refused("no leap day in 2027", "29022027", dec15,
                QStringLiteral("Invalid Date: 29-02-2027\r\nType a day from 1 to 28: February 2027 has 28 days."));
        // A day of 00 is refused by naming the month's days, not with the forms hint.
        refused("day zero", "00-11-2026", nov14,
                QStringLiteral("Invalid Date: 00-11-2026\r\nType a day from 1 to 30: November 2026 has 30 days."));
        // A bad month names the months, without a month's length.
        refused("no month 13", "25 13", nov14, QStringLiteral("Invalid Date: 25 13\r\nType a month from 1 to 12."));
        // After a refusal, a day or a day and month take the rest from the text refused where it can be read.
        taken("after a refusal: a day", "30", dec15, QDate(2026, 11, 30), false, "31-11-2026");
        // The year 2025 comes from the refused text, although 2026 is the nearer one.
        taken("after a refusal: a day, the refused year", "30", dec15, QDate(2025, 11, 30), false, "31-11-2025");
        // A day and month also take the refused year rather than the nearest one.
        taken("after a refusal: a day and month, the refused year", "5-1", dec15, QDate(2025, 1, 5), false,
              "31-11-2025");
        // The refused text gives the month. It names no year, so 2026 comes from the date shown.
        taken("after a refusal: a day, the refused month", "30", dec15, QDate(2026, 11, 30), false, "31-11");
        taken("after a refusal: a whole date", "1-2-2027", dec15, QDate(2027, 2, 1), false, "31-11-2025");
        // The refused text cannot be read as a date, so the date shown gives December 2026.
        taken("after a refusal with no month: the date held", "30", dec15, QDate(2026, 12, 30), false, "1,2,27");
        // Month 13 cannot be used, so the date shown gives the month and the year.
        taken("after a refusal of month 13: the date held", "30", dec15, QDate(2026, 12, 30), false, "31-13-2026");
        // The month 12 of the refused text is used, but its year 3026 is not; the year comes from
        // the date shown.
        taken("after a refusal of a far year: its month", "24", dec15, QDate(2026, 12, 24), false, "25-12-3026");
    }
    void typedTextReadsAsADate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, shown);
        QFETCH(bool, ranged);
        QFETCH(QString, refusedBefore);
        QFETCH(QDate, read);
        QFETCH(QString, refusal);
        // The reader is used directly, with no widget. Without a range, the box's first and last
        // keep their defaults.
        TypedDate::Box box;
        box.shown = shown;
        if (ranged) {
            box.first = QDate(2026, 4, 1);
            box.last = QDate(2027, 3, 31);
        }
        box.refused = refusedBefore;
        const TypedDate typed(text, box);
        QCOMPARE(typed.date(), read);
        QCOMPARE(typed.refusal(), refusal);
        QCOMPARE(typed.isRefused(), !refusal.isEmpty());
        // No row of this table is blank, the refused ones included.
        QVERIFY(!typed.isBlank());
    }

    void blanksAreNothingTyped()
    {
        TypedDate::Box box;
        box.shown = QDate(2026, 11, 14);
        // Both a null text and blanks only count as nothing typed.
        for (const QString &blank : {QString(), QStringLiteral("   ")}) {
            const TypedDate typed(blank, box);
            QVERIFY(typed.isBlank());
            // Nothing typed is neither a date nor a refusal, so leaving a box empty shows no
            // message.
            QVERIFY(!typed.isRefused());
            QCOMPARE(typed.date(), QDate());
        }
    }

    // After a refusal the text stays marked: a new date replaces it, the caret keys mend it, a step starts
    // from the date the box holds, and a key that would go on with the date refuses it again.
    void aRefusedTextIsReplacedMendedOrStepped_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("expected");
        // Every row starts from 31-02-2026 refused over the date held, 15-07-2026.
        QTest::newRow("a new date") << "10122026" << QDate(2026, 12, 10);
        // The month and year of the text refused, not of the date held.
        QTest::newRow("a new day") << "25" << QDate(2026, 2, 25);
        // Day and month are typed, and the year 2026 comes from the refused text.
        QTest::newRow("a new day and month") << "31-3" << QDate(2026, 3, 31);
        // Home puts the caret before the day, two Deletes remove "31", and "28" gives 28-02-2026.
        QTest::newRow("Home, then the day mended") << QStringLiteral("^\u2326\u232628") << QDate(2026, 2, 28);
        // Left brings the caret to the start just as Home does here, so the same keys give the
        // same date.
        QTest::newRow("Left, then the day mended") << QStringLiteral("\u2190\u2326\u232628") << QDate(2026, 2, 28);
        // From the start, three Rights pass "31-", two Deletes remove "02", and "03" gives
        // 31-03-2026.
        QTest::newRow("the caret on the month, then the month mended")
            << QStringLiteral("^\u2192\u2192\u2192\u2326\u232603") << QDate(2026, 3, 31);
        // The step starts from the date held, 15-07-2026, and not from the refused text.
        QTest::newRow("Up steps the day held") << QStringLiteral("\u2191") << QDate(2026, 7, 16);
        // The Backspace clears the marked text, so Tab leaves the held date without a new message.
        QTest::newRow("erased") << "<" << QDate(2026, 7, 15);
        // No keys: Tab at once offers the same text, which is refused again with a second message.
        QTest::newRow("Tab at once: refused again") << "" << QDate();
    }
    void aRefusedTextIsReplacedMendedOrStepped()
    {
        QFETCH(QString, keys);
        QFETCH(QDate, expected);
        QWidget window;
        auto *box = new DatePicker(&window);
        auto *next = new QLineEdit(&window);
        next->move(0, 60);
        const QDate kept(2026, 7, 15);
        box->setDate(kept);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const qsizetype told = shown().size();
        typeInto(box, Caret::AsArrived, QStringLiteral("31022026"), Ending::Enter, next);
        // The refusal that every row starts from, checked before its keys are typed.
        verifyRefused(box, kept, QStringLiteral("Invalid Date: 31-02-2026"), told);
        if (QTest::currentTestFailed())
            return;
        typeKeys(keys);
        pltest::pressKey(Qt::Key_Tab);
        QApplication::processEvents();
        if (!expected.isValid()) {
            // The first refusal has already been counted, so the new one is compared against told
            // + 1.
            verifyRefused(box, kept, QStringLiteral("Invalid Date: 31-02-2026"), told + 1);
            return;
        }
        // Only the first refusal's message was shown; the mended text adds none.
        QCOMPARE(shown().size(), told + 1);
        // Tab goes on to the next field once the text is taken.
        QVERIFY(next->hasFocus());
        QCOMPARE(box->date(), expected);
        QCOMPARE(textOf(box)->text(), dateText(expected));
    }

    // Every date box of the program, every way into it, every step: the day steps, or the part clicked.
    void everyWayInStepsTheDayOrThePartClicked_data()
    {
        QTest::addColumn<int>("box");
        // Up, Down and the wheel step by one; PageUp and PageDown step by ten.
        QTest::addColumn<Step>("step");
        // The date from 15-07-2026 with the day, the month or the year stepped.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("year");
        // In the registers the financial year, 01-04-2026 to 31-03-2027, stops the steps.
        const QDate fyStart(2026, 4, 1), fyEnd(2027, 3, 31);
        // Every box, every step: the expected dates are the same for all boxes except the
        // registers.
        for (int i = 0; i < int(dateBoxes().size()); ++i) {
            const char *name = dateBoxes()[std::size_t(i)].name;
            const bool ranged = isRegister(QString::fromLatin1(name));
            const auto add = [&](Step step, QDate day, QDate month, QDate year) {
                QTest::addRow("%s, %s", name, pltest::stepName(step)) << i << step << day << month << year;
            };
            // From 15-07-2026 one up gives 16-07, 15-08 or 15-07-2027. In a register the year step
            // stops at the range's end, 31-03-2027.
            for (const Step up : {Step::Up, Step::WheelUp})
                add(up, QDate(2026, 7, 16), QDate(2026, 8, 15), ranged ? fyEnd : QDate(2027, 7, 15));
            // One down gives 14-07, 15-06 or 15-07-2025. In a register the year step stops at
            // 01-04-2026.
            for (const Step down : {Step::Down, Step::WheelDown})
                add(down, QDate(2026, 7, 14), QDate(2026, 6, 15), ranged ? fyStart : QDate(2025, 7, 15));
            // Ten up gives 25-07-2026, 15-05-2027 or 15-07-2036. In a register both the month and
            // year steps pass 31-03-2027 and stop there.
            add(Step::PageUp, QDate(2026, 7, 25), ranged ? fyEnd : QDate(2027, 5, 15),
                ranged ? fyEnd : QDate(2036, 7, 15));
            // Ten down gives 05-07-2026, 15-09-2025 or 15-07-2016. In a register the month and
            // year steps stop at 01-04-2026.
            add(Step::PageDown, QDate(2026, 7, 5), ranged ? fyStart : QDate(2025, 9, 15),
                ranged ? fyStart : QDate(2016, 7, 15));
        }
    }
    void everyWayInStepsTheDayOrThePartClicked()
    {
        QFETCH(int, box);
        QFETCH(Step, step);
        QFETCH(QDate, day);
        QFETCH(QDate, month);
        QFETCH(QDate, year);
        const DateBox &kind = dateBoxes()[std::size_t(box)];
        const OpenedBox opened = kind.open();
        // The ways tried are as opened (only if the box opens with the focus), every common way,
        // and Enter from the leading field if there is one.
        std::vector<WayIn> ways;
        if (kind.opensWithFocus)
            ways.push_back(WayIn::AsOpened);
        ways.insert(ways.end(), pltest::allWaysIn().begin(), pltest::allWaysIn().end());
        if (opened.enteredFrom)
            ways.push_back(WayIn::Enter);
        const QDate start(2026, 7, 15);
        QStringList wrong;
        for (const WayIn way : ways) {
            // The date is reset before each way, so steps from earlier ways never add up.
            opened.box->setDate(start);
            pltest::arriveIn(opened.box, way, opened.enteredFrom);
            if (QTest::currentTestFailed())
                return;
            const QString text = textOf(opened.box)->text();
            // The mark left by the arrival must match the way, and the text must still show the
            // start date, before the step is taken.
            const bool markedOnArrival = textOf(opened.box)->selectedText() == pltest::markedText(text, way)
                                         && text == dateText(start);
            pltest::stepBox(opened.box, step);
            // The way in decides which part is stepped, and that part picks one of the three
            // expected dates.
            const DatePart part = pltest::partSteppedAfter(way);
            const QDate expected = part == DatePart::Day ? day : part == DatePart::Month ? month : year;
            const QString got = textOf(opened.box)->text();
            // Failures are collected rather than stopped at, so one row reports every way that
            // went wrong.
            if (opened.box->date() != expected || got != dateText(expected) || !markedOnArrival
                || textOf(opened.box)->selectedText() != pltest::markedText(got, way))
                wrong << QStringLiteral("%1: %2%3 (%4 expected)")
                             .arg(QString::fromLatin1(pltest::wayName(way)), got,
                                  markedOnArrival ? QString() : QStringLiteral(", not marked on arrival"),
                                  dateText(expected));
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
        // Neither arriving nor stepping may show any message.
        QCOMPARE(shown(), QStringList());
    }

    // Every date box: after the focus arrives, Left and Right move the mark between the day, month and year,
    // Home and End to the day and the year, and Up, Down and PageUp step the part marked; typing then still
    // starts a whole new date.
    void theCaretKeysChooseThePartStepped_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("expected");
        // The part left marked after the keys: "day", "month" or "year".
        QTest::addColumn<QString>("marked");
        // From 15-07-2026; in the registers the financial year, 01-04-2026 to 31-03-2027, stops the steps.
        const QDate fyStart(2026, 4, 1), fyEnd(2027, 3, 31);
        for (int i = 0; i < int(dateBoxes().size()); ++i) {
            const char *name = dateBoxes()[std::size_t(i)].name;
            const bool ranged = isRegister(QString::fromLatin1(name));
            const auto add = [&](const char *keys, const QDate &expected, const char *marked) {
                QTest::addRow("%s, %s", name, keys)
                    << i << QString::fromLatin1(keys) << expected << QString::fromLatin1(marked);
            };
            // A Tab arrival marks the day. Right moves the mark to the month, and Down gives
            // 15-06-2026.
            add("Right Down", QDate(2026, 6, 15), "month");
            // Two Rights reach the year. Up gives 15-07-2027, or the range's end in a register.
            add("Right Right Up", ranged ? fyEnd : QDate(2027, 7, 15), "year");
            add("End Down", ranged ? fyStart : QDate(2025, 7, 15), "year");
            // End marks the year and Left goes back to the month. Up gives 15-08-2026.
            add("End Left Up", QDate(2026, 8, 15), "month");
            // Home brings the mark back to the day from the month.
            add("Right Home Up", QDate(2026, 7, 16), "day");
            // Left on the day stays on the day, so Down steps the day to 14-07.
            add("Left Down", QDate(2026, 7, 14), "day");
            // A third Right stays on the year, and PageDown steps ten years back to 2016.
            add("Right Right Right PageDown", ranged ? fyStart : QDate(2016, 7, 15), "year");
        }
    }
    void theCaretKeysChooseThePartStepped()
    {
        QFETCH(int, box);
        QFETCH(QString, keys);
        QFETCH(QDate, expected);
        QFETCH(QString, marked);
        DatePicker *picker = dateBoxes()[std::size_t(box)].open().box;
        picker->setDate(QDate(2026, 7, 15));
        pltest::arriveIn(picker, WayIn::Tab);
        if (QTest::currentTestFailed())
            return;
        // A name missing from the table maps to the zero key, so a typo in the row's keys presses
        // nothing.
        const QHash<QString, Qt::Key> named{{"Left", Qt::Key_Left},
                                            {"Right", Qt::Key_Right},
                                            {"Home", Qt::Key_Home},
                                            {"End", Qt::Key_End},
                                            {"Up", Qt::Key_Up},
                                            {"Down", Qt::Key_Down},
                                            {"PageDown", Qt::Key_PageDown}};
        for (const QString &key : keys.split(QLatin1Char(' ')))
            pltest::pressKey(named.value(key));
        QCOMPARE(picker->date(), expected);
        const QString text = textOf(picker)->text();
        QCOMPARE(text, dateText(expected));
        // Cuts the marked part out of the dd-MM-yyyy text: characters 0 to 1 for the day, 3 to 4
        // for the month, 6 on for the year.
        const QString part = marked == QLatin1String("day")     ? text.left(2)
                             : marked == QLatin1String("month") ? text.mid(3, 2)
                                                                : text.mid(6);
        QCOMPARE(textOf(picker)->selectedText(), part);
        // Whatever part is marked, typing starts a whole new date. 05-01-2027 lies inside every
        // box's range, the registers' included.
        typeKeys(QStringLiteral("5-1-2027"));
        pltest::pressKey(Qt::Key_Tab);
        QCOMPARE(picker->date(), QDate(2027, 1, 5));
        QCOMPARE(shown(), QStringList());
    }

    // Every date box: F4 and Alt+Down drop the calendar down on the date held (a date typed is taken first),
    // and a day chosen there is the box's date.
    void theCalendarKeysOpenTheCalendar_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<QKeyCombination>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("opensOn");
        // Every box opens its calendar on the date held, 15-07-2026.
        for (int i = 0; i < int(dateBoxes().size()); ++i) {
            const char *name = dateBoxes()[std::size_t(i)].name;
            QTest::addRow("%s, F4", name) << i << QKeyCombination(Qt::Key_F4) << QString() << QDate(2026, 7, 15);
            QTest::addRow("%s, Alt+Down", name)
                << i << QKeyCombination(Qt::AltModifier, Qt::Key_Down) << QString() << QDate(2026, 7, 15);
        }
        // Box 0 is Date Of Issue. The typed day is taken before the calendar opens, so it opens on
        // 20-07-2026.
        QTest::addRow("a day typed, then F4") << 0 << QKeyCombination(Qt::Key_F4) << "20" << QDate(2026, 7, 20);
        // Box 9 is cards expiring From. "2 8" is taken as 02-08-2026, the nearest year to the date
        // held.
        QTest::addRow("a day and month typed, then Alt+Down")
            << 9 << QKeyCombination(Qt::AltModifier, Qt::Key_Down) << "2 8" << QDate(2026, 8, 2);
    }
    void theCalendarKeysOpenTheCalendar()
    {
        QFETCH(int, box);
        QFETCH(QKeyCombination, key);
        QFETCH(QString, typed);
        QFETCH(QDate, opensOn);
        DatePicker *picker = dateBoxes()[std::size_t(box)].open().box;
        picker->setDate(QDate(2026, 7, 15));
        pltest::arriveIn(picker, WayIn::Tab);
        if (QTest::currentTestFailed())
            return;
        typeKeys(typed);
        pltest::pressKey(key.key(), key.keyboardModifiers());
        // Waits, since the calendar drops down some time after the key.
        QTRY_VERIFY(picker->calendarWidget()->isVisible());
        QCOMPARE(picker->date(), opensOn);
        QCOMPARE(picker->calendarWidget()->selectedDate(), opensOn);
        // The next day, chosen in the calendar with the keys.
        QWidget *calendar = QApplication::focusWidget();
        QVERIFY(calendar && picker->calendarWidget()->isAncestorOf(calendar));
        // Right moves the calendar one day on and Return chooses that day, which closes the
        // calendar.
        QTest::keyClick(calendar, Qt::Key_Right);
        QTest::keyClick(calendar, Qt::Key_Return);
        QTRY_VERIFY(!picker->calendarWidget()->isVisible());
        QCOMPARE(picker->date(), opensOn.addDays(1));
        // The focus comes back to the box once the calendar has closed.
        QTRY_VERIFY(picker->hasFocus());
        QCOMPARE(shown(), QStringList());
    }

    // A step passes the end of a month or a year, stops at the ends of the range, and the first key typed
    // after it starts a new date, taking what it leaves out from the date stepped to.
    void aStepCrossesMonthsAndStopsAtTheRange_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<WayIn>("way");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QDate>("stepped");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("taken");
        const QDate first = DatePicker::firstPickable();
        const QDate last = DatePicker::lastPickable();
        const QDate fyStart(2026, 4, 1), fyEnd(2027, 3, 31);
        // The day after the 31st of July is 1 August.
        QTest::newRow("the day after the month's last")
            << QDate(2026, 7, 31) << first << last << WayIn::Tab << Step::Up << QDate(2026, 8, 1) << "" << QDate();
        QTest::newRow("the day before the month's first") << QDate(2026, 8, 1) << first << last << WayIn::ClickDay
                                                          << Step::Down << QDate(2026, 7, 31) << "" << QDate();
        // Ten days back from 05-01-2027 crosses into 2026 and gives 26-12-2026.
        QTest::newRow("ten days back over a year's start") << QDate(2027, 1, 5) << first << last << WayIn::ShiftTab
                                                           << Step::PageDown << QDate(2026, 12, 26) << "" << QDate();
        // A month on from 31 January lands on the last day of February, 28-02-2027, because
        // February is shorter.
        QTest::newRow("a month on from the 31st") << QDate(2027, 1, 31) << first << last << WayIn::ClickMonth
                                                  << Step::WheelUp << QDate(2027, 2, 28) << "" << QDate();
        // A year back from a leap day lands on 28-02-2023.
        QTest::newRow("a year back from a leap day") << QDate(2024, 2, 29) << first << last << WayIn::ClickYear
                                                     << Step::Down << QDate(2023, 2, 28) << "" << QDate();
        QTest::newRow("the first day of the range stays")
            << fyStart << fyStart << fyEnd << WayIn::Tab << Step::Down << fyStart << "" << QDate();
        QTest::newRow("the last day of the range stays")
            << fyEnd << fyStart << fyEnd << WayIn::ClickDay << Step::WheelUp << fyEnd << "" << QDate();
        // Ten days on from 25-03-2027 would be 04-04-2027, so the step stops at the range's end,
        // 31-03-2027.
        QTest::newRow("ten days on stop at the range's end")
            << QDate(2027, 3, 25) << fyStart << fyEnd << WayIn::Tab << Step::PageUp << fyEnd << "" << QDate();
        QTest::newRow("the last picked day stays")
            << last << first << last << WayIn::ClickYear << Step::PageUp << last << "" << QDate();
        // After the month step to 15-06-2026, a typed day takes June 2026 from the date stepped
        // to.
        QTest::newRow("a day typed after a month stepped")
            << QDate(2026, 7, 15) << first << last << WayIn::ClickMonth << Step::Down << QDate(2026, 6, 15) << "25"
            << QDate(2026, 6, 25);
        QTest::newRow("a whole date typed after a day stepped")
            << QDate(2026, 7, 15) << first << last << WayIn::Tab << Step::Up << QDate(2026, 7, 16) << "10122026"
            << QDate(2026, 12, 10);
    }
    void aStepCrossesMonthsAndStopsAtTheRange()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(WayIn, way);
        QFETCH(Step, step);
        QFETCH(QDate, stepped);
        QFETCH(QString, typed);
        QFETCH(QDate, taken);
        QWidget window;
        // Fields on both sides of the box, so Tab can leave it in either direction.
        auto *before = new QLineEdit(&window);
        auto *box = new DatePicker(&window);
        auto *after = new QLineEdit(&window);
        box->move(0, 30);
        after->move(0, 60);
        box->setDateRange(first, last);
        box->setDate(shown);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        pltest::arriveIn(box, way);
        if (QTest::currentTestFailed())
            return;
        pltest::stepBox(box, step);
        QCOMPARE(box->date(), stepped);
        // A step leaves the same part marked as the arrival did.
        QCOMPARE(textOf(box)->selectedText(), pltest::markedText(dateText(stepped), way));
        if (typed.isEmpty())
            return;
        typeKeys(typed);
        pltest::pressKey(Qt::Key_Tab);
        // Leaving the box by Tab is accepted towards either neighbour.
        QVERIFY(after->hasFocus() || before->hasFocus());
        QCOMPARE(box->date(), taken);
        QCOMPARE(this->shown(), QStringList());
    }

    // Every date box of the program, every way into it: a whole date typed is the date the box holds.
    void aWholeDateIsTakenHoweverTheFocusArrives_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<WayIn>("way");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<QString>("refusal");
        // The three forms are used in turn across all rows, so that each form meets different
        // boxes and ways while every box and way still gets one row.
        const std::vector<std::pair<QString, QDate>> typed{{QStringLiteral("10122026"), QDate(2026, 12, 10)},
                                                           {QStringLiteral("10-12-2026"), QDate(2026, 12, 10)},
                                                           {QStringLiteral("5-1-2027"), QDate(2027, 1, 5)}};
        const auto &ways = pltest::allWaysIn();
        std::size_t n = 0;
        for (int i = 0; i < int(dateBoxes().size()); ++i) {
            const QString name = QString::fromLatin1(dateBoxes()[std::size_t(i)].name);
            for (const WayIn way : ways) {
                const auto &[keys, date] = typed[n++ % typed.size()];
                QTest::addRow("%s, %s, %s", qPrintable(name), pltest::wayName(way), qPrintable(keys))
                    << i << way << keys << date << QString();
            }
            // One way per box for the invalid date, chosen by the box's index so the ways spread
            // over the boxes.
            const WayIn way = ways[std::size_t(i) % ways.size()];
            QTest::addRow("%s, %s: no such day", qPrintable(name), pltest::wayName(way))
                << i << way << "31022027" << QDate() << "Invalid Date: 31-02-2027";
            // Outside the financial year in the registers, a date like any other elsewhere.
            const WayIn other = ways[std::size_t(i + 3) % ways.size()];
            // 01-04-2027 is one day after the financial year's end, so only the registers refuse
            // it.
            if (isRegister(name))
                QTest::addRow("%s, %s: next year", qPrintable(name), pltest::wayName(other))
                    << i << other << "01042027" << QDate() << "Date Out Of Range: 01-04-2027";
            else
                QTest::addRow("%s, %s: next year", qPrintable(name), pltest::wayName(other))
                    << i << other << "01042027" << QDate(2027, 4, 1) << QString();
        }
    }
    void aWholeDateIsTakenHoweverTheFocusArrives()
    {
        QFETCH(int, box);
        QFETCH(WayIn, way);
        QFETCH(QString, keys);
        QFETCH(QDate, expected);
        QFETCH(QString, refusal);
        DatePicker *picker = dateBoxes()[std::size_t(box)].open().box;
        // Every row starts from the same date, which a refusal must leave in place.
        const QDate kept(2026, 7, 15);
        picker->setDate(kept);
        pltest::arriveIn(picker, way);
        if (QTest::currentTestFailed())
            return;
        const qsizetype told = shown().size();
        typeKeys(keys);
        // Every row ends with Return, so only the way in and the keys typed vary.
        pltest::pressKey(Qt::Key_Return);
        QApplication::processEvents();
        if (!expected.isValid()) {
            verifyRefused(picker, kept, refusal, told);
            return;
        }
        // A date that is taken shows no message.
        QCOMPARE(shown().size(), told);
        QCOMPARE(picker->date(), expected);
        // A taken date is rewritten in dd-MM-yyyy form, so "5-1-2027" shows as 05-01-2027.
        QCOMPARE(textOf(picker)->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
    }
};

// Builds the application object that the widgets need and runs every private slot. The moc include
// after it is needed because the QObject class is declared in this .cpp file.
QTEST_MAIN(DatePickersTest)
#include "tst_datepickers.moc"
